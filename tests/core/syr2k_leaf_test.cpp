// The SYR2K and HER2K put routines bit for bit against a scalar model of
// their order of operations, and the leaves: the product against the
// oracle for every kind of beta, their size cap, and their declines.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/core_util.h"
#include "core/l3_oracle.h"
#include "core/syr2k_leaf.h"
#include "core/syr2k_put.h"
#include "support/alloc_fail.h"
#include "support/recorder.h"
#include "support/refusals.h"

namespace coretest {
namespace {

using qm::core::PutBeta;

template <Uplo U>
bool in_tri(int i, int j) {
  return U == Uplo::U ? i <= j : i >= j;
}

// ---- Put routines ----

// The model: one element from the old c, w = W(i,j) and m = W(j,i), each
// operation rounded in T's real type as the member's formula reads.
template <class T, bool Herm, Uplo U, PutBeta Bk>
T model(T c, T w, T m, T beta, bool diag) {
  using R = qmtest::real_t<T>;
  const R b = beta.real;
  auto add = [](T x, T y) { return T{x.real + y.real, x.imag + y.imag}; };
  auto mul = [](T x, T y) { return T{x.real * y.real - x.imag * y.imag, y.imag * x.real + y.real * x.imag}; };
  auto rs = [&](T x) { return T{b * x.real, b * x.imag}; };
  if (Herm) {
    if (diag) {
      const R two = w.real + w.real;
      if (Bk == PutBeta::B0) return {two, 0};
      if (Bk == PutBeta::B1) return {c.real + two, 0};
      return {b * c.real + two, 0};
    }
    m.imag = -m.imag;
  }
  switch (Bk) {
    case PutBeta::B0: return add(w, m);
    case PutBeta::B1: return add(c, add(w, m));
    case PutBeta::Bn1: return add(T{w.real - c.real, w.imag - c.imag}, m);
    case PutBeta::BXi0: return add(add(rs(c), w), m);
    case PutBeta::BX:
      if (diag && U == Uplo::U) {
        if constexpr (sizeof(T) == 8) {  // in double, one rounding at the end
          const double pr = double(beta.real) * c.real - double(beta.imag) * c.imag;
          const double pi = double(c.imag) * beta.real + double(c.real) * beta.imag;
          return {float((double(w.real) + w.real) + pr), float((double(w.imag) + w.imag) + pi)};
        }
        return add(add(w, w), mul(beta, c));
      }
      return add(add(mul(beta, c), w), m);
  }
  return c;
}

template <class T, bool Herm, Uplo U, PutBeta Bk>
void check_put(int n, T beta, unsigned seed) {
  Mat<T> W(n, n, 0), C(n, n);
  W.fill_random(seed), C.fill_random(seed + 1);
  if (Bk == PutBeta::B0) C.fill(mk<T>(kNaN, kNaN));
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
      if (!in_tri<U>(i, j)) C(i, j) = mk<T>(kNaN, kNaN);
  W.snapshot(), C.snapshot();
  qm::core::syr2k_put<T, Herm, U, Bk>(n, W.data(), &beta, C.data(), C.ld());
  EXPECT_TRUE(W.unchanged());
  EXPECT_TRUE(C.only_changed(in_tri<U>));
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      if (!in_tri<U>(i, j)) continue;
      const T want = model<T, Herm, U, Bk>(C.saved(i, j), W(i, j), W(j, i), beta, i == j);
      EXPECT_TRUE(qmtest::same_bits(C(i, j), want)) << i << "," << j;
      if (Herm && i == j) EXPECT_FALSE(std::signbit(C(i, j).imag));
    }
}

template <class T>
void check_puts(unsigned &seed) {
  const T bx = mk<T>(-0.7, 0.3), bxi0 = mk<T>(1.7, 0), none = mk<T>(kNaN, kNaN);
  auto both = [&]<Uplo U>() {
    for (int n : {0, 1, 6}) {
      SCOPED_TRACE(::testing::Message() << qm::core::letter(U) << " N " << n);
      // Members that must not read beta get a NaN one.
      check_put<T, false, U, PutBeta::B0>(n, none, seed++);
      check_put<T, false, U, PutBeta::B1>(n, none, seed++);
      check_put<T, false, U, PutBeta::Bn1>(n, none, seed++);
      check_put<T, false, U, PutBeta::BXi0>(n, bxi0, seed++);
      check_put<T, false, U, PutBeta::BX>(n, bx, seed++);
      check_put<T, true, U, PutBeta::B0>(n, none, seed++);
      check_put<T, true, U, PutBeta::B1>(n, none, seed++);
      check_put<T, true, U, PutBeta::BXi0>(n, bxi0, seed++);
    }
  };
  both.template operator()<Uplo::L>();
  both.template operator()<Uplo::U>();
}

TEST(CoreSyr2kPut, EveryMemberInItsOrderOfOperations) {
  unsigned seed = 1;
  check_puts<ccomplex>(seed);
  check_puts<zcomplex>(seed);
}

// The single-complex upper general-beta diagonal is formed in double: here
// beta·C rounds in float to exactly −(W + W), while in double 2^-46 is
// left. Its lower twin rounds in float.
TEST(CoreSyr2kPut, SingleUpperGeneralDiagonalInDouble) {
  const float u = std::ldexp(1.0f, -23);
  const ccomplex beta{1 + u, 0.5f}, w{-(0.5f + u), 0};
  for (bool upper : {true, false}) {
    ccomplex c{1 + u, 0};
    (upper ? TVX_csyr2k_putU_bX : TVX_csyr2k_putL_bX)(1, &w, &beta, &c, 1);
    EXPECT_EQ(c.real, upper ? std::ldexp(1.0f, -46) : 0.0f) << upper;
  }
}

TEST(CoreSyr2kPut, TheLeafChoosesTheMemberByBeta) {
  using qm::core::put_kind;
  const double nan = kNaN;
  struct Case {
    double br, bi;
    PutBeta sym, her;
  };
  const Case cases[] = {
      {1, 0, PutBeta::B1, PutBeta::B1},        {0, 0, PutBeta::B0, PutBeta::B0},
      {-0.0, 0, PutBeta::B0, PutBeta::B0},     {-1, 0, PutBeta::Bn1, PutBeta::BXi0},
      {0.5, 0, PutBeta::BXi0, PutBeta::BXi0},  {nan, 0, PutBeta::BXi0, PutBeta::BXi0},
      {1, nan, PutBeta::BX, PutBeta::B1},      {0, 1, PutBeta::BX, PutBeta::B0},
      {0.5, -0.0, PutBeta::BXi0, PutBeta::BXi0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ((put_kind<zcomplex, false>(zcomplex{c.br, c.bi})), c.sym) << c.br << "," << c.bi;
    EXPECT_EQ((put_kind<ccomplex, true>(mk<ccomplex>(c.br, c.bi))), c.her) << c.br << "," << c.bi;
  }
}

// ---- Leaves ----

template <class T, bool Herm, Uplo U, bool Tr>
struct R2kProblem {
  int N, K;
  T alpha, beta;
  Mat<T> A, B, C;
  LMat want;

  R2kProblem(int N_, int K_, T alpha_, T beta_, unsigned seed)
      : N(N_), K(K_), alpha(alpha_), beta(beta_), A(Tr ? K : N, Tr ? N : K), B(Tr ? K : N, Tr ? N : K), C(N, N), want(N, N) {
    A.fill_random(seed), B.fill_random(seed + 1), C.fill_random(seed + 2);
    const bool b0 = Herm ? beta.real == 0 : qm::is_zero(beta);
    for (int j = 0; j < N; ++j)
      for (int i = 0; i < N; ++i)
        if (!in_tri<U>(i, j) || b0) C(i, j) = mk<T>(kNaN, kNaN);
    A.snapshot(), B.snapshot(), C.snapshot();
    want = r2k_want(A, B, C, N, Tr, Herm, U == Uplo::U, alpha, beta);
  }
  int run() {
    return qm::core::syr2k_leaf<T, Herm, U, Tr>(N, K, &alpha, A.data(), A.ld(), B.data(), B.ld(), &beta, C.data(),
                                                C.ld());
  }
  void expect_done() {
    EXPECT_TRUE(close_to(C, want, 2 * K, in_tri<U>));
    EXPECT_TRUE(C.only_changed(in_tri<U>));
    EXPECT_TRUE(A.unchanged() && B.unchanged());
    if (Herm) EXPECT_TRUE(real_diagonal(C, N));
  }
};

template <class F>
void for_each_r2k_leaf(F &&f) {
  [&]<int... I>(std::integer_sequence<int, I...>) {
    (f.template operator()<bool(I / 4), Uplo(I / 2 % 2), bool(I % 2)>(), ...);
  }(std::make_integer_sequence<int, 8>{});
}

TEST(CoreSyr2kLeaf, EveryLeafAndKindOfBetaMatchesTheOracle) {
  unsigned seed = 1;
  const double nan = kNaN;
  // (1, 0), (0, 0), (−0, 0), (−1, 0), real, complex, NaN imaginary part.
  const double betas[][2] = {{1, 0}, {0, 0}, {-0.0, 0}, {-1, 0}, {0.5, 0}, {-0.7, 0.3}};
  for_each_r2k_leaf([&]<bool Herm, Uplo U, bool Tr>() {
    for (int N : {1, 5, 33, 80})
      for (int K : {1, 7})
        for (const auto &b : betas) {
          SCOPED_TRACE(::testing::Message() << (Herm ? "her2k" : "syr2k") << qm::core::letter(U) << Tr << " N "
                                            << N << " K " << K << " beta " << b[0] << "," << b[1]);
          R2kProblem<ccomplex, Herm, U, Tr> c(N, K, mk<ccomplex>(0.8, -0.6), mk<ccomplex>(b[0], b[1]), seed++);
          EXPECT_EQ(c.run(), 0);
          c.expect_done();
          R2kProblem<zcomplex, Herm, U, Tr> z(N, K, mk<zcomplex>(0.8, -0.6), mk<zcomplex>(b[0], b[1]), seed++);
          EXPECT_EQ(z.run(), 0);
          z.expect_done();
        }
    // A NaN imaginary part in beta: SYR2K's general member turns the
    // triangle to NaN; HER2K never reads it.
    R2kProblem<zcomplex, Herm, U, Tr> p(4, 3, mk<zcomplex>(1, 1), mk<zcomplex>(0.5, nan), seed++);
    EXPECT_EQ(p.run(), 0);
    if (Herm) p.expect_done();
    else EXPECT_TRUE(std::isnan(p.C(2, 2).imag));
  });
}

// N·N·e up to 64 MiB is taken (2896 single, 2048 double complex), one
// more is declined without any allocation or report and C untouched.
template <class T>
void check_cap(int accepted) {
  for (int N : {accepted, accepted + 1}) {
    const int K = 1;
    std::vector<T> A(N, T{0.5, 0.25}), B(N, T{-1, 0.5}), C(static_cast<std::size_t>(N) * N, T{2, 3});
    const T alpha{1, 0}, beta{1, 0};
    qmtest::ErrorRecorder rec;
    int st = -1;
    const long allocs = qmtest::count_allocations([&] {
      st = qm::core::syr2k_leaf<T, false, Uplo::U, false>(N, K, &alpha, A.data(), N, B.data(), N, &beta, C.data(),
                                                          N);
    });
    EXPECT_TRUE(rec.calls().empty());
    const qm::idx last = static_cast<qm::idx>(N) * N - 1;
    if (N == accepted) {
      EXPECT_EQ(st, 0);
      EXPECT_GE(allocs, 1);
      // 2 + 2·Re(a·b) = 2 + 2·(−0.5 − 0.125) on the whole upper triangle.
      EXPECT_EQ(C[last].real, 0.75);
      EXPECT_EQ(C[N - 1].real, 2);  // below the diagonal: untouched
    } else {
      EXPECT_EQ(st, 1);
      EXPECT_EQ(allocs, 0);
      EXPECT_EQ(C[last].real, 2);
      EXPECT_EQ(C[0].real, 2);
    }
  }
}

TEST(CoreSyr2kLeaf, DeclinesAboveSixtyFourMebibytes) {
  check_cap<ccomplex>(2896);
  check_cap<zcomplex>(2048);
}

// No workspace, or a GEMM into W that gives up: the leaf declines with C
// exactly as it was; the only reports are the GEMM's own.
template <class T, bool Herm, Uplo U, bool Tr>
void check_declines() {
  R2kProblem<T, Herm, U, Tr> p(60, 40, mk<T>(0.8, -0.6), mk<T>(0.5, 0), 9);
  Mat<T> &C = p.C;
  int st = -1;
  qmtest::for_each_refusal(
      [&] {
        for (int j = 0; j < p.N; ++j)
          for (int i = 0; i < p.N; ++i) C(i, j) = C.saved(i, j);
      },
      [&] { st = p.run(); },
      [&](const qmtest::Refusal &r, const std::vector<qmtest::ErrorCall> &calls) {
        // Refusing W itself: a silent decline.
        if (r.k == 0) EXPECT_TRUE(calls.empty() && st == 1);
        for (const auto &c : calls) EXPECT_EQ(c.position, 0);
        if (st != 0) {
          EXPECT_EQ(st, 1);
          EXPECT_TRUE(C.unchanged());
        } else {
          p.expect_done();
        }
      });
  qmtest::FailAllocations refuse;
  EXPECT_EQ(p.run(), 1);
  EXPECT_TRUE(C.unchanged());
}

TEST(CoreSyr2kLeaf, ARefusedAllocationIsADeclineWithCUntouched) {
  check_declines<ccomplex, false, Uplo::L, true>();
  check_declines<zcomplex, true, Uplo::U, false>();
  check_declines<zcomplex, false, Uplo::U, true>();
  check_declines<ccomplex, true, Uplo::L, true>();
}

}  // namespace
}  // namespace coretest
