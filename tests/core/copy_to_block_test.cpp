// The copy-to-block algorithms on random data against a long-double
// oracle: block edges around NB in M, N and K, both loop orders, every
// transpose pair, the classes of alpha and beta, the product of an array
// with its own transpose. Nothing outside the M x N block of C changes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/block_kernel.h"
#include "core/split_copy.h"
#include "matrix/gescal.h"
#include "split_model.h"
#include "support/guarded.h"

namespace {

using namespace qmtest::core;
using qmtest::make;
using qmtest::real_t;

constexpr CBLAS_TRANSPOSE kN = CblasNoTrans, kT = CblasTrans, kC = CblasConjTrans;

struct Case {
  CBLAS_TRANSPOSE ta, tb;
  int M, N, K;
  double ar, ai, br, bi;
  bool same = false;  // B is A (same array, same leading dimension)
};

std::ostream &operator<<(std::ostream &o, const Case &c) {
  return o << "TA=" << c.ta << " TB=" << c.tb << " M=" << c.M << " N=" << c.N << " K=" << c.K << " alpha=("
           << c.ar << "," << c.ai << ") beta=(" << c.br << "," << c.bi << ")" << (c.same ? " same array" : "");
}

// Runs one case; C holds NaN and infinities when beta is zero, so a read
// of the old C shows. Returns the algorithm's result.
template <class T>
int run(TVX_mmalg_t<T> *alg, const Case &c, unsigned seed) {
  using R = real_t<T>;
  const int ar = c.ta == kN ? c.M : c.K, ac = c.ta == kN ? c.K : c.M;
  const int br = c.tb == kN ? c.K : c.N, bc = c.tb == kN ? c.N : c.K;
  Mat<T> A(ar, ac, ar + 1, seed), Bown(br, bc, br + 2, seed + 1);
  const Mat<T> &B = c.same ? A : Bown;
  const int ldc = c.M + 2;
  Mat<T> C0(c.M, c.N, ldc, seed + 2);
  const T alpha = make<T>(c.ar, c.ai), beta = make<T>(c.br, c.bi);
  const bool beta_zero = c.br == 0 && c.bi == 0;
  if (beta_zero) {
    const R nan = std::numeric_limits<R>::quiet_NaN(), inf = std::numeric_limits<R>::infinity();
    for (int j = 0; j < c.N; ++j)
      for (int i = 0; i < c.M; ++i) C0.at(i, j) = (i + j) % 3 ? T{nan, nan} : T{inf, -inf};
  }
  qmtest::Guarded<T> C(C0.v.size());
  for (std::size_t t = 0; t < C0.v.size(); ++t) C.set(t, C0.v[t]);
  C.snapshot();

  const int r = alg(c.ta, c.tb, c.M, c.N, c.K, &alpha, A.v.data(), A.ld, B.v.data(), B.ld, &beta, C.data(), ldc);
  if (r != 0) return r;

  const GemmOracle oracle(c.ta, c.tb, c.M, c.N, c.K, alpha, A, B, beta);
  std::set<std::size_t> inside;
  for (int j = 0; j < c.N; ++j)
    for (int i = 0; i < c.M; ++i) {
      const std::size_t t = i + std::size_t(j) * ldc;
      inside.insert(t);
      const auto e = oracle.at(i, j, C0.v[t]);
      const T got = C.get(t);
      EXPECT_TRUE(qmtest::close(got, e.want, e.mag, c.K))
          << c << " at (" << i << ", " << j << "): " << got.real << "," << got.imag << " want " << e.want;
      if (::testing::Test::HasFailure()) return r;
    }
  EXPECT_TRUE(C.only_changed(inside)) << c;
  return r;
}

template <class T>
void run_both(const Case &c, unsigned seed) {
  EXPECT_EQ(run<T>(Algs<T>::jik, c, seed), 0) << "JIK " << c;
  EXPECT_EQ(run<T>(Algs<T>::ijk, c, seed + 10), 0) << "IJK " << c;
}

template <class T>
class CopyToBlock : public ::testing::Test {};
using Precisions = ::testing::Types<qm::ccomplex, qm::zcomplex>;
TYPED_TEST_SUITE(CopyToBlock, Precisions);

// Full, bottom, right-hand and corner blocks; K below, at and above one
// and two blocks.
TYPED_TEST(CopyToBlock, BlockEdgesInEveryDimension) {
  using T = TypeParam;
  constexpr int NB = kNB<T>;
  for (int M : {NB - 1, NB, NB + 1})
    for (int N : {NB - 1, NB, NB + 1})
      for (int K : {1, 17, NB - 1, NB, NB + 1, 2 * NB, 2 * NB + 1}) {
        run_both<T>({kN, kN, M, N, K, 0.6, -1.1, 0.4, 0}, unsigned(M + 7 * N + 31 * K));
        if (::testing::Test::HasFailure()) return;
      }
}

// Every transpose and conjugation pair, on a shape with every kind of
// block and a K remainder after two full depth blocks.
TYPED_TEST(CopyToBlock, EveryTransposePair) {
  using T = TypeParam;
  constexpr int NB = kNB<T>;
  for (CBLAS_TRANSPOSE ta : {kN, kT, kC})
    for (CBLAS_TRANSPOSE tb : {kN, kT, kC}) {
      run_both<T>({ta, tb, 2 * NB + 1, NB + 3, 2 * NB + 5, -0.3, 0.9, 0.7, -0.2}, unsigned(ta * 3 + tb));
      run_both<T>({ta, tb, NB - 9, NB + 1, NB - 2, 1, 0, 0, 0}, unsigned(ta * 5 + tb));
    }
}

// Alpha one, real and complex (the copy folding it in) against beta zero,
// one, minus one, real and complex (the pre-scaling path).
TYPED_TEST(CopyToBlock, AlphaAndBetaClasses) {
  using T = TypeParam;
  constexpr int NB = kNB<T>;
  const double alphas[][2] = {{1, 0}, {-0.5, 0}, {0.6, -1.1}};
  const double betas[][2] = {{0, 0}, {-0.0, 0}, {1, 0}, {-1, 0}, {0.4, 0}, {0.3, 0.8}, {0, 1}};
  for (auto &a : alphas)
    for (auto &b : betas) run_both<T>({kN, kT, NB + 1, NB + 2, NB + 3, a[0], a[1], b[0], b[1]}, 5);
}

// A zero beta over C full of NaN and infinities: none reaches the result,
// whichever product comes first for a block.
TYPED_TEST(CopyToBlock, ZeroBetaNeverReadsC) {
  using T = TypeParam;
  constexpr int NB = kNB<T>;
  const int shapes[][3] = {{10, 10, 30}, {NB, NB, 30}, {NB, NB, NB}, {NB + 1, NB + 1, NB + 5}, {2 * NB, NB - 1, 1}};
  for (auto &s : shapes)
    for (CBLAS_TRANSPOSE ta : {kN, kC}) run_both<T>({ta, kT, s[0], s[1], s[2], 0.5, 0.5, 0, 0}, 9);
}

// A·Aᵀ and Aᵀ·A from one array: alpha one at any size walks one copy as
// both operands; another alpha with M <= NB forms a work block (C itself
// for a zero beta) and puts it back by beta's class; larger M with another
// alpha, and the near misses, take the general path. All give the product.
TYPED_TEST(CopyToBlock, ProductOfAnArrayWithItsOwnTranspose) {
  using T = TypeParam;
  constexpr int NB = kNB<T>;
  const double betas[][2] = {{0, 0}, {1, 0}, {-1, 0}, {2, 0}, {0.3, 0.8}};
  for (auto [ta, tb] : {std::pair{kN, kT}, std::pair{kT, kN}}) {
    for (int M : {NB + 1, 2 * NB + 3}) run_both<T>({ta, tb, M, M, NB + 7, 1, 0, 0.5, 0, true}, 3);
    for (int M : {NB - 7, NB})
      for (auto &b : betas) {
        run_both<T>({ta, tb, M, M, NB + 7, 2, 0, b[0], b[1], true}, 4);
        run_both<T>({ta, tb, M, M, 30, 0.5, 1.5, b[0], b[1], true}, 4);
      }
    run_both<T>({ta, tb, NB + 1, NB + 1, 40, 2, 0, 1, 0, true}, 6);
  }
  // Equal transposes and a conjugate: one array, two roles, general path.
  run_both<T>({kT, kT, 40, 40, 40, 2, 0, 1, 0, true}, 7);
  run_both<T>({kN, kC, 40, 40, 40, 1, 0, 1, 0, true}, 7);
}

// The block loops alone over two whole copies, as a caller that copied
// both operands itself runs them: B null in mmJIK2, A null in mmIJK2.
TYPED_TEST(CopyToBlock, LoopsOverTwoWholeCopies) {
  using T = TypeParam;
  using R = real_t<T>;
  constexpr int NB = kNB<T>;
  const int M = 2 * NB + 3, N = NB + 5, K = NB + 7;
  Mat<T> A(M, K, M + 1, 41), B(K, N, K + 1, 42);
  const T alpha = make<T>(0.5, 2);
  std::vector<R> pA(2 * std::size_t(M) * K), pB(2 * std::size_t(K) * N);
  qm::core::row_whole<T, false, qm::core::aX>(M, K, A.v.data(), A.ld, pA.data(), &alpha);
  qm::core::col_whole<T, false, qm::core::a1>(K, N, B.v.data(), B.ld, pB.data(), nullptr);
  struct Beta {
    T beta;
    qm::core::gescal_fn<T> *gescal;
    TVX_mmkern_t<R> *NBmm;
  };
  const Beta betas[] = {{make<T>(0.3, -0.6), qm::matrix::gescal_bX<T>, qm::core::CNBmm<R, NB, qm::core::BlockBeta::B1>},
                        {make<T>(-1.5, 0), nullptr, qm::core::CNBmm<R, NB, qm::core::BlockBeta::BX>}};
  for (const Beta &b : betas)
    for (bool jik : {true, false}) {
      Mat<T> C(M, N, M, 43);
      const Mat<T> C0 = C;
      if (jik)
        qm::core::mmJIK2<T>(K, M / NB, N / NB, K / NB, M % NB, N % NB, K % NB, &alpha, pA.data(), nullptr, 0,
                            pB.data(), 0, nullptr, &b.beta, C.v.data(), M, b.gescal, b.NBmm);
      else
        qm::core::mmIJK2<T>(K, M / NB, N / NB, K / NB, M % NB, N % NB, K % NB, &alpha, nullptr, 0, pA.data(), 0,
                            nullptr, pB.data(), &b.beta, C.v.data(), M, b.gescal, b.NBmm);
      const GemmOracle oracle(kN, kN, M, N, K, alpha, A, B, b.beta);
      for (int j = 0; j < N; ++j)
        for (int i = 0; i < M; ++i) {
          const auto e = oracle.at(i, j, C0.at(i, j));
          ASSERT_TRUE(qmtest::close(C.at(i, j), e.want, e.mag, K)) << (jik ? "JIK2" : "IJK2") << " (" << i << ", "
                                                                   << j << ")";
        }
    }
}

// K of 0 leaves beta·C; an empty C is left alone.
TYPED_TEST(CopyToBlock, EmptyDepthScalesByBeta) {
  using T = TypeParam;
  for (auto *alg : {Algs<T>::jik, Algs<T>::ijk}) {
    std::vector<T> C = {make<T>(1, 2), make<T>(3, -4)};
    const T alpha = make<T>(5, 0), beta = make<T>(0, 1), A = make<T>(1, 1);
    EXPECT_EQ(alg(kN, kN, 2, 1, 0, &alpha, &A, 2, &A, 1, &beta, C.data(), 2), 0);
    EXPECT_EQ(C[0].real, -2);
    EXPECT_EQ(C[0].imag, 1);
    EXPECT_EQ(C[1].real, 4);
    EXPECT_EQ(C[1].imag, 3);
    EXPECT_EQ(alg(kN, kN, 0, 1, 3, &alpha, &A, 1, &A, 3, &beta, C.data(), 1), 0);
    EXPECT_EQ(C[0].real, -2);
  }
}

}  // namespace
