// The reference SYMM and HEMM loops against a long-double oracle, and the
// dispatchers' quick returns and option reading.
#include <gtest/gtest.h>

#include "core/ref_symm.h"
#include "core/core_util.h"

namespace coretest {
namespace {

// Runs the reference SYMM and HEMM routines on small matrices and judges what they leave in C. One
// table drives full products, where the expected result is built from the inputs in wider
// arithmetic before the call overwrites C. A second table drives calls with empty or negative
// sizes or a zero alpha, where C is compared with its snapshot or with a beta multiple of it. A
// last test shows that a NaN alpha does not take the zero-alpha path.
struct SymmCase {
  int side, uplo, M, N;
  double ar, ai, br, bi;
};

// Side values other than CblasLeft act as Right, Uplo values other than
// CblasUpper as Lower.
const SymmCase kSymmCases[] = {
    {CblasLeft, CblasUpper, 1, 1, 1, 0, 0, 0},       {CblasLeft, CblasLower, 1, 4, 0.5, -1.5, 1, 0},
    {CblasLeft, CblasUpper, 5, 3, 2, 1, -0.5, 0.25}, {CblasLeft, CblasLower, 8, 6, 2, 1, 0, 0},
    {CblasLeft, 0, 7, 2, 0.5, -1.5, -0.5, 0.25},     {CblasRight, CblasUpper, 4, 1, 1, 0, 1, 0},
    {CblasRight, CblasLower, 3, 5, 2, 1, -0.5, 0.25}, {CblasRight, CblasUpper, 6, 8, 0.5, -1.5, 0, 0},
    {0, CblasUpper, 2, 7, 2, 1, -0.5, 0.25},          {0, 0, 5, 5, 1, 0, -0.5, 0.25},
};

template <class T, bool He>
void check(const SymmCase &c, unsigned seed) {
  const bool left = c.side == CblasLeft, upper = c.uplo == CblasUpper;
  // The order of A follows the side it stands on: M = 6, N = 8 on the right needs an 8 by 8 A, on
  // the left a 6 by 6 one. It is also the number of products summed into each element of C, hence
  // its use as the scale for close_to.
  const int K = left ? c.M : c.N;
  const T alpha = mk<T>(c.ar, c.ai), beta = mk<T>(c.br, c.bi);
  const bool beta0 = c.br == 0 && c.bi == 0;
  Mat<T> A(K, K), B(c.M, c.N), C(c.M, c.N);
  fill_sym(A, K, upper, He, seed);
  B.fill_random(seed + 1);
  C.fill_random(seed + 2);
  if (beta0) C.fill(mk<T>(kNaN, kNaN));  // beta 0 never lets C through
  A.snapshot(), B.snapshot(), C.snapshot();

  const LMat S = sym_full(A, K, upper, He), Bl = LMat::of(B);
  LMat want = scaled(wide(alpha), left ? S * Bl : Bl * S);
  // With beta 0, C holds NaN here, and adding even a zero multiple of it would turn the whole
  // expected result into NaN.
  if (!beta0) want = want + scaled(wide(beta), LMat::of(C));

  qm::core::refsymm<T, He>(c.side, c.uplo, c.M, c.N, &alpha, A.data(), A.ld(), B.data(), B.ld(),
                           &beta, C.data(), C.ld());
  EXPECT_TRUE(close_to(C, want, K));
  EXPECT_TRUE(C.only_changed([](int, int) { return true; }));
  EXPECT_TRUE(A.unchanged() && B.unchanged());
}

TEST(CoreRefSymm, MatchesTheOracleForEverySideAndTriangle) {
  unsigned seed = 1;
  for (const SymmCase &c : kSymmCases) {
    SCOPED_TRACE(::testing::Message() << "side " << c.side << " uplo " << c.uplo << " M " << c.M
                                      << " N " << c.N);
    check<ccomplex, false>(c, seed++);
    check<ccomplex, true>(c, seed++);
    check<zcomplex, false>(c, seed++);
    check<zcomplex, true>(c, seed++);
  }
}

// The calls that never reach the loops: A and B are passed as null, so a
// read would fault.
struct QuickCase {
  const char *what;
  int M, N;
  double ar, ai, br, bi;
  enum { Untouched, Zeroed, BetaScaled } effect;
};
// The size rows pair with scalars that would otherwise have an effect: negative M comes with beta
// 0, yet C must stay as it was rather than be cleared.
const QuickCase kQuick[] = {
    {"M = 0", 0, 3, kNaN, 0, kNaN, 0, QuickCase::Untouched},
    {"N = 0", 3, 0, 1, 0, 0, 0, QuickCase::Untouched},
    {"alpha 0, beta 1", 3, 4, 0, 0, 1, 0, QuickCase::Untouched},
    {"alpha 0, negative M", -2, 4, 0, 0, 0, 0, QuickCase::Untouched},
    {"alpha -0, beta -0", 3, 4, -0.0, 0, -0.0, 0, QuickCase::Zeroed},
    {"alpha 0, beta complex", 3, 4, 0, -0.0, 2, 1, QuickCase::BetaScaled},
    {"alpha 0, beta NaN", 2, 2, 0, 0, kNaN, 0, QuickCase::BetaScaled},
};

template <class T>
void check_quick(const QuickCase &q, bool herm) {
  const T alpha = mk<T>(q.ar, q.ai), beta = mk<T>(q.br, q.bi);
  Mat<T> C(3, 4);
  C.fill_random(7);
  // Tells clearing from multiplying: 0 times NaN is NaN, so a Zeroed case passes only if C is
  // overwritten.
  C(1, 1) = mk<T>(kNaN, kNaN);
  C.snapshot();
  (herm ? qm::core::refsymm<T, true> : qm::core::refsymm<T, false>)(
      CblasLeft, CblasUpper, q.M, q.N, &alpha, nullptr, 3, nullptr, 3, &beta, C.data(), C.ld());
  if (q.effect == QuickCase::Untouched) {
    EXPECT_TRUE(C.unchanged());
    return;
  }
  // C is always 3 by 4, so the 2 by 2 case also proves that row 2 and columns 2 and 3 are left
  // alone.
  EXPECT_TRUE(C.only_changed([&](int i, int j) { return i < q.M && j < q.N; }));
  for (int j = 0; j < q.N; ++j)
    for (int i = 0; i < q.M; ++i) {
      const T c = C.saved(i, j);
      // Zeroed expects +0 though that row's alpha and beta are -0. For beta (2, 1), an element (x,
      // y) becomes (2x - y, 2y + x).
      const T want = q.effect == QuickCase::Zeroed
                         ? mk<T>(0, 0)
                         : T{beta.real * c.real - beta.imag * c.imag, beta.real * c.imag + beta.imag * c.real};
      EXPECT_TRUE(qmtest::same_bits(C(i, j), want)) << i << "," << j;
    }
}

TEST(CoreRefSymm, QuickReturnsAndAlphaZeroNeverReadAOrB) {
  for (const QuickCase &q : kQuick) {
    SCOPED_TRACE(q.what);
    for (bool herm : {false, true}) {
      check_quick<ccomplex>(q, herm);
      check_quick<zcomplex>(q, herm);
    }
  }
}

TEST(CoreRefSymm, ANaNInAlphaRunsTheLoops) {
  // Beta 0 discards the old C, so a NaN in the result can't come from there; the zero-alpha path
  // would have left zeros.
  const zcomplex alpha{kNaN, 0}, beta{0, 0};
  Mat<zcomplex> A(2, 2), B(2, 3), C(2, 3);
  A.fill_random(1), B.fill_random(2), C.fill_random(3);
  TVX_zrefhemm(CblasLeft, CblasLower, 2, 3, &alpha, A.data(), A.ld(), B.data(), B.ld(), &beta,
               C.data(), C.ld());
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(std::isnan(C(i, j).real)) << i << "," << j;
}

}  // namespace
}  // namespace coretest
