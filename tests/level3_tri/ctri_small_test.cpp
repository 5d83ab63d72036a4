// The small path of cblas_?trsm (M, N <= 15): bit for bit the scalar model
// of the solvers (terms in solve order from +0, t = alpha*b - sum, Smith's
// division afresh per element), column by column, for the 24 cases.
#include <gtest/gtest.h>

#include <cstring>

#include "level3_tri/ctri_util.h"

namespace {

using namespace qmtest;

template <class T>
using Rl = decltype(T{}.real);

template <class T>
T cmul(T a, T x, bool conj) {
  if (conj) return {a.real * x.real + a.imag * x.imag, a.real * x.imag - a.imag * x.real};
  return {a.real * x.real - a.imag * x.imag, a.real * x.imag + a.imag * x.real};
}

template <class T>
T smith_div(T t, T q) {
  if (std::fabs(q.real) > std::fabs(q.imag)) {
    const Rl<T> r = q.imag / q.real, den = q.real + q.imag * r;
    return {(t.real + t.imag * r) / den, (t.imag - t.real * r) / den};
  }
  const Rl<T> r = q.real / q.imag, den = q.imag + q.real * r;
  return {(t.real * r + t.imag) / den, (t.imag * r - t.real) / den};
}

// One right-hand side at a time, in column-major storage.
template <class T>
void model(const CTriCase &c, int M, int N, T al, const T *A, int lda, T *B, int ldb) {
  const bool conj = c.trans == CblasConjTrans, tr = c.trans != CblasNoTrans;
  const int n = c.left() ? M : N, F = c.left() ? N : M;
  // Upper op(A) on the Left, lower on the Right, solves from the last index.
  const bool op_upper = (c.uplo == CblasUpper) != tr;
  const bool backward = c.left() ? op_upper : !op_upper;
  auto a_at = [&](int i, int j) { return A[i + static_cast<std::size_t>(j) * lda]; };
  // Coefficient of unknown k in equation u.
  auto coef = [&](int u, int k) {
    const int r = c.left() ? u : k, cc = c.left() ? k : u;  // op(A)(r, cc)
    return tr ? a_at(cc, r) : a_at(r, cc);
  };
  for (int f = 0; f < F; ++f) {
    auto X = [&](int u) -> T & {
      return c.left() ? B[u + static_cast<std::size_t>(f) * ldb] : B[f + static_cast<std::size_t>(u) * ldb];
    };
    for (int s = 0; s < n; ++s) {
      const int u = backward ? n - 1 - s : s;
      T sum{0, 0};
      for (int t = 0; t < s; ++t) {
        const int k = backward ? n - 1 - t : t;
        const T p = cmul(coef(u, k), X(k), conj);
        sum.real = sum.real + p.real, sum.imag = sum.imag + p.imag;
      }
      const T b = X(u);
      T t{(b.real * al.real - b.imag * al.imag) - sum.real,
          (b.real * al.imag + b.imag * al.real) - sum.imag};
      if (c.diag != CblasUnit) {
        T q = a_at(u, u);
        if (conj) q.imag = -q.imag;
        t = smith_div(t, q);
      }
      X(u) = t;
    }
  }
}

template <class T>
void check_small(const CTriCase &c, int M, int N, std::uint32_t seed) {
  const int n = c.left() ? M : N, lda = n + 1, ldb = M + 2;
  std::vector<T> A(static_cast<std::size_t>(lda) * n), B(static_cast<std::size_t>(ldb) * N);
  fill_tri<T>({A.data(), lda, false}, n, c, seed);
  // One diagonal element with |re| = |im| takes Smith's second branch.
  if (c.diag == CblasNonUnit) A[0] = make<T>(2, -2);
  std::mt19937 g(seed + 1);
  std::uniform_real_distribution<double> d(-1, 1);
  for (auto &x : B) x = make<T>(d(g), d(g));
  std::vector<T> want = B;
  const T al = make<T>(0.75, -1.25);
  model<T>(c, M, N, al, A.data(), lda, want.data(), ldb);
  if constexpr (sizeof(T) == 16)
    cblas_ztrsm(CblasColMajor, CBLAS_SIDE(c.side), CBLAS_UPLO(c.uplo), CBLAS_TRANSPOSE(c.trans),
                CBLAS_DIAG(c.diag), M, N, &al, A.data(), lda, B.data(), ldb);
  else
    cblas_ctrsm(CblasColMajor, CBLAS_SIDE(c.side), CBLAS_UPLO(c.uplo), CBLAS_TRANSPOSE(c.trans),
                CBLAS_DIAG(c.diag), M, N, &al, A.data(), lda, B.data(), ldb);
  EXPECT_EQ(0, std::memcmp(B.data(), want.data(), B.size() * sizeof(T)))
      << c.name() << " M=" << M << " N=" << N;
}

TEST(CtrsmSmall, BitForBitTheScalarModel) {
  std::uint32_t seed = 1;
  for (const CTriCase &c : all_ccases())
    for (auto [M, N] : {std::pair{1, 1}, {1, 7}, {7, 1}, {2, 3}, {5, 4}, {15, 15}, {15, 14}, {14, 15}}) {
      check_small<Z>(c, M, N, seed);
      check_small<Cf>(c, M, N, seed++);
    }
}

// alpha = 1 is multiplied in: an infinite imaginary part gives NaN reals.
TEST(CtrsmSmall, AlphaOneIsMultipliedIn) {
  Z A{1, 0}, B{1, INFINITY};
  const Z one{1, 0};
  cblas_ztrsm(CblasColMajor, CblasLeft, CblasUpper, CblasNoTrans, CblasUnit, 1, 1, &one, &A, 1, &B, 1);
  EXPECT_TRUE(std::isnan(B.real));
  EXPECT_TRUE(std::isinf(B.imag));
}

}  // namespace
