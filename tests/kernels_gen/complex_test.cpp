// Complex K-, M- and N-cleanup products on split blocks and their real
// kernels on one part of an interleaved C.
#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

#include "gen.h"
#include "kernels/sse3/gen_complex/cz_kclean.h"
#include "kernels/sse3/gen_complex/cz_mnclean.h"

namespace qmtest::gen {
namespace {

namespace ks = qm::sse3;

template <class Family, class T, std::size_t... I>
bool table_holds_members(std::index_sequence<I...>) {
  return ((Family::mmfunc[I] == &ks::chain<T, ks::kFixedK<Family::kLo + int(I), 2>>) && ...);
}

TEST(ComplexKClean, EveryTableEntryIsTheMemberOfItsK) {
  EXPECT_EQ(ks::cpk::mmfunc.size(), 64u);
  EXPECT_EQ(ks::zpk::mmfunc.size(), 19u);
  EXPECT_TRUE((table_holds_members<ks::cpk, float>(std::make_index_sequence<64>{})));
  EXPECT_TRUE((table_holds_members<ks::zpk, double>(std::make_index_sequence<19>{})));
}

// One split product: planes of M (N) panels of K, lda = ldb = K unless
// `pad` widens the panels the generic kernel reads (the fixed-K members
// still read K apart; the real planes lie lda*M and ldb*N on either way).
template <class T>
void split_case(Kernel<T> *kern, Start first, int M, int N, int K, int lda_pad, bool fixedK, T beta,
                std::uint64_t seed, const char *what) {
  const int lda = K + lda_pad;
  Case<T> r;
  const idx stride = fixedK ? K : lda;
  r.l = {M, N, K, stride, stride, M + 2, 2};
  r.offA = idx{lda} * M;
  r.offB = idx{lda} * N;
  r.beta = beta;
  r.exact_end = true;
  r.seed = seed;
  r.passed = {.lda = lda, .ldb = lda, .alpha = T(7)};
  const Split s{M, N, K, stride, stride, r.offA, r.offB, M + 2};
  r.check(kern, [first, s](const Layout &, const T *A, const T *B, T b, T *C) { split_oracle<T>(first, s, A, B, b, C); },
          what);
}

template <class T>
void k_clean(Kernel<T> *kern, int hi, int nb) {
  const T betas[] = {T(-0.5), T(0), T(1), T(0.75)};
  for (int K = 1; K <= hi; ++K)
    for (int M : m_sizes(nb))
      for (int N : n_sizes(nb))
        split_case<T>(kern, Start::Beta, M, N, K, 0, true, betas[(K + M + N) % 4],
                      std::uint64_t(K * 10000 + M * 100 + N), "K cleanup");
}

TEST(ComplexKClean, SingleEveryK) { k_clean<float>(&TVX_cpKBmm, 80, 80); }
TEST(ComplexKClean, DoubleEveryK) { k_clean<double>(&TVX_zpKBmm, 52, 52); }

// Padded panels show which kernel ran: the generic kernel follows lda, a
// member reads K apart. A K past the table goes to the generic kernel.
TEST(ComplexKClean, DispatchBoundaries) {
  for (int K : {1, 16, 17, 31, 32, 57, 58, 80, 81, 100}) {
    const bool generic = K <= 16 || K > 80;
    split_case<float>(&TVX_cpKBmm, Start::Beta, 9, 5, K, 3, !generic, -1.0f, std::uint64_t(K), "c dispatch");
  }
  for (int K : {1, 33, 34, 52, 53, 70}) {
    const bool generic = K <= 33 || K > 52;
    split_case<double>(&TVX_zpKBmm, Start::Beta, 9, 5, K, 3, !generic, 0.5, std::uint64_t(K), "z dispatch");
  }
}

// Where a b0 member's sums start: +0 in single complex, the first product
// in double complex.
template <class T>
constexpr Start b0_start() {
  return std::is_same_v<T, float> ? Start::Zero : Start::First;
}

template <class T>
void mn_clean(Kernel<T> *b0, Kernel<T> *b1, Kernel<T> *bX, int nb, bool rows) {
  const std::pair<Kernel<T> *, T> variants[] = {{b1, T(1)}, {bX, T(-0.5)}, {bX, T(0)}};
  for (int s : rows ? m_sizes(nb) : n_sizes(nb)) {
    const int M = rows ? s : nb, N = rows ? nb : s;
    for (const auto &[kern, beta] : variants)
      split_case<T>(kern, Start::Beta, M, N, nb, 0, true, beta, std::uint64_t(s), "M/N cleanup");
    split_case<T>(b0, b0_start<T>(), M, N, nb, 0, true, T(0), std::uint64_t(s), "M/N cleanup b0");
  }
}

TEST(ComplexMNClean, SingleRows) { mn_clean<float>(&TVX_cpMBmm_b0, &TVX_cpMBmm_b1, &TVX_cpMBmm_bX, 80, true); }
TEST(ComplexMNClean, SingleColumns) { mn_clean<float>(&TVX_cpNBmm_b0, &TVX_cpNBmm_b1, &TVX_cpNBmm_bX, 80, false); }
TEST(ComplexMNClean, DoubleRows) { mn_clean<double>(&TVX_zpMBmm_b0, &TVX_zpMBmm_b1, &TVX_zpMBmm_bX, 52, true); }
TEST(ComplexMNClean, DoubleColumns) { mn_clean<double>(&TVX_zpNBmm_b0, &TVX_zpNBmm_b1, &TVX_zpNBmm_bX, 52, false); }

TEST(ComplexMNClean, BetaOneIsTheGeneralProduct) {
  EXPECT_EQ(&TVX_cpMBmm_b1, &TVX_cpMBmm_bX);
  EXPECT_EQ(&TVX_zpNBmm_b1, &TVX_zpNBmm_bX);
}

// The b0 products never read C: NaN left in C does not reach the result.
TEST(ComplexMNClean, B0IgnoresC) {
  std::vector<float> A(2 * 3 * 80, 0.5f), B(2 * 80 * 80, 0.25f), C(2 * 3 * 80, std::nanf(""));
  TVX_cpMBmm_b0(3, 80, 80, 1.0f, A.data(), 80, B.data(), 80, 0.0f, C.data(), 3);
  for (float c : C) ASSERT_FALSE(std::isnan(c));
}

// The worked example of the four calls, through every wrapper shape:
// beta = -0.5, C = 2 + 4i, the one product term i*i gives -2 - 2i.
template <class T>
void worked_example(Kernel<T> *kern, int M, int N, int K) {
  std::vector<T> A(std::size_t(2 * M * K), T(0)), B(std::size_t(2 * N * K), T(0)), C(std::size_t(2 * M * N));
  for (std::size_t e = 0; e < C.size(); e += 2) C[e] = T(2), C[e + 1] = T(4);
  const int i = M - 1, j = N - 1, k = K / 2;
  A[std::size_t(i * K + k)] = T(1);  // Aim
  B[std::size_t(j * K + k)] = T(1);  // Bim
  kern(M, N, K, T(1), A.data(), K, B.data(), K, T(-0.5), C.data(), M);
  EXPECT_EQ(C[std::size_t(2 * (i + j * M))], T(-2));
  EXPECT_EQ(C[std::size_t(2 * (i + j * M) + 1)], T(-2));
  EXPECT_EQ(C[0], T(-1));  // -(1 + 0) + 0: untouched by the term
}

TEST(SplitProduct, WorkedExample) {
  worked_example<float>(&TVX_cpKBmm, 3, 2, 1);
  worked_example<float>(&TVX_cpKBmm, 3, 2, 40);
  worked_example<double>(&TVX_zpKBmm, 5, 3, 45);
  worked_example<float>(&TVX_cpMBmm_bX, 7, 80, 80);
  worked_example<float>(&TVX_cpNBmm_bX, 80, 3, 80);
  worked_example<double>(&TVX_zpMBmm_bX, 5, 52, 52);
  worked_example<double>(&TVX_zpNBmm_bX, 52, 1, 52);
}

// beta = 0 gives call 1 the multiplier -0: with every product -0 the real
// part runs -0 + -0 = -0, times -1 is +0, plus -0 stays +0 (a +0 multiplier
// would end at -0).
TEST(SplitProduct, BetaZeroFlipsToMinusZero) {
  for (int K : {5, 20}) {
    std::vector<float> A(2 * 4 * K, -0.0f), B(2 * 2 * K, 1.0f), C(2 * 4 * 2, 1.0f);
    TVX_cpKBmm(4, 2, K, 1.0f, A.data(), K, B.data(), K, 0.0f, C.data(), 4);
    for (std::size_t e = 0; e < C.size(); e += 2) ASSERT_TRUE(C[e] == 0 && !std::signbit(C[e])) << K;
  }
  std::vector<double> A(2 * 4 * 40, -0.0), B(2 * 2 * 40, 1.0), C(2 * 4 * 2, 1.0);
  TVX_zpKBmm(4, 2, 40, 1.0, A.data(), 40, B.data(), 40, 0.0, C.data(), 4);
  for (std::size_t e = 0; e < C.size(); e += 2) ASSERT_TRUE(C[e] == 0 && !std::signbit(C[e]));
}

// A real kernel of the family updates one part: the other part and the
// rows past M keep their bits.
TEST(ComplexKernels, OnePartOfC) {
  for (int M : {1, 5, 79}) {
    Case<float> r;
    r.l = {M, 80, 80, 80, 80, M + 1, 2};
    r.beta = -1.0f;
    r.check(&ks::mclean<float, 80, Start::Beta>, chain_of<float>(Start::Beta), "c M cleanup bX");
    r.check(&ks::mclean<float, 80, Start::Zero>, chain_of<float>(Start::Zero), "c M cleanup b0");
    r.check(ks::cpk::mmfunc[63], chain_of<float>(Start::Beta), "c K 80");
  }
  for (int N : {1, 2, 51}) {
    Case<double> r;
    r.l = {52, N, 52, 52, 52, 53, 2};
    r.check(&ks::nclean<double, 52, Start::First>, chain_of<double>(Start::First), "z N cleanup b0");
    r.check(&ks::nclean<double, 52, Start::C>, chain_of<double>(Start::C), "z N cleanup b1");
  }
}

// The single-complex b0 kernels start at +0: all products -0 store +0.
TEST(ComplexKernels, SingleB0StartsAtPlusZero) {
  std::vector<float> A(80 * 80, -0.0f), B(80 * 80, 1.0f), C(2 * 80 * 80, std::nanf(""));
  ks::nclean<float, 80, Start::Zero>(80, 3, 80, 1.0f, A.data(), 80, B.data(), 80, 0.0f, C.data(), 80);
  EXPECT_TRUE(C[0] == 0 && !std::signbit(C[0]));
  EXPECT_TRUE(std::isnan(C[1]));  // the other part
}

}  // namespace
}  // namespace qmtest::gen
