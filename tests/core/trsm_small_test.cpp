// The small-count TRSM kernels: bit for bit against a scalar model of
// their order of operations for K = 1 to 4, through the reference solver
// for K ≥ 5, what they read and allocate, and the refused workspace.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "core/ref_trsm.h"
#include "core/trsm_small.h"
#include "core/core_util.h"
#include "matrix/cvector.h"
#include "support/alloc_fail.h"
#include "support/default_exit.h"
#include "support/recorder.h"

namespace coretest {
namespace {

// The kernel's arithmetic, one rounded step at a time.
template <class T>
struct Model {
  // Each product and sum has to round on its own; fusing them into one multiply-add would change
  // the last bits that the tests compare.
  static T mul(T u, T v) { return {u.real * v.real - u.imag * v.imag, u.real * v.imag + u.imag * v.real}; }
  static T sub(T a, T b) { return {a.real - b.real, a.imag - b.imag}; }
  static T conj(T a) { return {a.real, -a.imag}; }
  // The reciprocal of the inversion helper.
  static T inv(T x) {
    using R = qmtest::real_t<T>;
    // Dividing by the larger component keeps |r| at most 1 and avoids squaring either part. For
    // (3, 4), r = 0.75 and d = -1/6.25 = -0.16, which gives (0.12, -0.16).
    if (std::fabs(x.real) >= std::fabs(x.imag)) {
      const R r = x.imag / x.real, d = R(1) / (x.imag * r + x.real);
      return {d, -d * r};
    }
    const R r = x.real / x.imag, d = R(-1) / (x.real * r + x.imag);
    return {-r * d, d};
  }
};

struct KCase {
  int uplo, trans, diag;
};

// The solution of one kernel call, formed as the kernel documents it:
// W = ρ·op(A) strictly, alpha/d (or alpha) on the diagonal, then the sweep
// (K ≤ 4) or the reference solver on W (K ≥ 5). B is M×N with ld M.
template <class T>
std::vector<T> model(bool left, const KCase &c, int M, int N, T alpha, const Mat<T> &A,
                     std::vector<T> B) {
  using Md = Model<T>;
  const int K = left ? M : N;
  const bool lower = c.uplo == CblasLower, notrans = c.trans == CblasNoTrans,
             cj = c.trans == CblasConjTrans, unit = c.diag == CblasUnit;
  auto bat = [&](int i, int j) -> T & { return B[i + static_cast<std::size_t>(j) * M]; };
  // Order 1 needs no sweep and no W: every element is scaled once by alpha/op(a), or by alpha
  // alone for a unit diagonal.
  if (K == 1) {
    const T a = cj ? Md::conj(A(0, 0)) : A(0, 0);
    const T s = unit ? alpha : Md::mul(alpha, Md::inv(a));
    for (auto &b : B) b = Md::mul(b, s);
    return B;
  }
  // Transposing swaps the triangles, so op(A) is upper for a plain upper A or a transposed lower
  // one.
  const bool up = notrans ? !lower : lower;  // the solve triangle
  // Dividing the system by alpha leaves B unscaled: (op(A)/alpha)·X = B. With alpha = 2, op(A) =
  // [4 0; 6 2] and b = (8, 15), W holds 0.5 and 1 on the diagonal and 3 below it, so x0 = 0.5·8 =
  // 4 and x1 = 1·(15 - 3·4) = 3.
  const T rho = Md::inv(alpha);
  // The triangle that is not solved with stays NaN, so a sweep that read it by mistake would spoil
  // the result.
  std::vector<T> W(static_cast<std::size_t>(K) * K, mk<T>(kNaN, kNaN));
  auto w = [&](int i, int k) -> T & { return W[i + static_cast<std::size_t>(k) * K]; };
  for (int k = 0; k < K; ++k)
    for (int i = 0; i < K; ++i) {
      if (i == k) {
        const T d = cj ? Md::conj(A(i, i)) : A(i, i);
        w(i, i) = unit ? alpha : Md::mul(Md::inv(d), alpha);
      } else if (up ? i < k : i > k) {
        T a = notrans ? A(i, k) : A(k, i);
        if (cj) a = Md::conj(a);
        w(i, k) = qm::is_one(rho) ? a : Md::mul(rho, a);
      }
    }
  if (K >= 5) {
    // W holds alpha/d, but the reference solver expects the diagonal itself, so it is inverted
    // back. This second inversion rounds too and has to be kept for the bits to match.
    for (int i = 0; i < K; ++i) w(i, i) = Md::inv(w(i, i));
    const T one{1, 0};
    // Alpha is already inside W, so the solver gets one. The diagonal of W may be skipped only if
    // A is unit and alpha is one; for any other alpha it is 1/alpha and must be read.
    const int flag = unit && qm::is_one(alpha) ? CblasUnit : CblasNonUnit;
    qm::core::reftrsm<T>(left ? CblasLeft : CblasRight, up ? CblasUpper : CblasLower, CblasNoTrans,
                         flag, M, N, &one, W.data(), K, B.data(), M);
    return B;
  }
  T x[4];
  if (left) {
    for (int j = 0; j < N; ++j) {
      for (int i = 0; i < K; ++i) x[i] = bat(i, j);
      for (int s = 0; s < K; ++s) {
        // An upper triangle is solved from the last row up, a lower one from the first row down.
        // For K = 3 and upper, the order is 2, 1, 0.
        const int i = up ? K - 1 - s : s;
        T t = x[i];
        for (int q = 0; q < s; ++q) {
          // Solved unknowns are subtracted one by one in the order they were found; another order
          // would give the same value in exact arithmetic but could round differently.
          const int k = up ? K - 1 - q : q;
          t = Md::sub(t, Md::mul(w(i, k), x[k]));
        }
        x[i] = Md::mul(w(i, i), t);
      }
      for (int i = 0; i < K; ++i) bat(i, j) = x[i];
    }
  } else {
    for (int i = 0; i < M; ++i) {
      for (int j = 0; j < K; ++j) x[j] = bat(i, j);
      for (int s = 0; s < K; ++s) {
        // On the right the directions are reversed: in X·W, column j of an upper W involves
        // columns 0 to j of X, so the sweep runs forward.
        const int j = up ? s : K - 1 - s;
        T t = x[j];
        for (int q = 0; q < s; ++q) {
          const int k = up ? q : K - 1 - q;
          t = Md::sub(t, Md::mul(x[k], w(k, j)));
        }
        x[j] = Md::mul(t, w(j, j));
      }
      for (int j = 0; j < K; ++j) bat(i, j) = x[j];
    }
  }
  return B;
}

template <class T>
void check_kernel(bool left, const KCase &c, int K, int count, T alpha, unsigned seed) {
  const int M = left ? K : count, N = left ? count : K;
  const bool lower = c.uplo == CblasLower, unit = c.diag == CblasUnit;
  Mat<T> A(K, K), B(M, N);
  fill_tri(A, K, !lower, unit, seed);
  B.fill_random(seed + 1);
  A.snapshot(), B.snapshot();
  // B is copied out before the kernel overwrites it; both the model and the oracle start from this
  // copy, stored with leading dimension M.
  std::vector<T> b0(static_cast<std::size_t>(M) * N);
  for (int j = 0; j < N; ++j)
    for (int i = 0; i < M; ++i) b0[i + static_cast<std::size_t>(j) * M] = B(i, j);
  const std::vector<T> want = model(left, c, M, N, alpha, A, b0);

  auto *kernel = left ? qm::core::ctrsmk<T, Side::L> : qm::core::ctrsmk<T, Side::R>;
  const long allocs = qmtest::count_allocations([&] {
    kernel(c.uplo, c.trans, c.diag, M, N, &alpha, A.data(), A.ld(), B.data(), B.ld());
  });
  // Order 1 must run without a workspace, and larger orders must allocate exactly once, also where
  // the reference solver does the sweep.
  EXPECT_EQ(allocs, K == 1 ? 0 : 1);
  for (int j = 0; j < N; ++j)
    for (int i = 0; i < M; ++i)
      ASSERT_TRUE(qmtest::same_bits(B(i, j), want[i + static_cast<std::size_t>(j) * M]))
          << "(" << i << "," << j << ")";
  // The predicate admits each element of B, so this checks the storage around the M×N block.
  EXPECT_TRUE(B.only_changed([](int, int) { return true; }));
  EXPECT_TRUE(A.unchanged());

  // And the solution it is meant to be.
  const Trans t = c.trans == CblasNoTrans ? Trans::N : c.trans == CblasConjTrans ? Trans::C : Trans::T;
  Mat<T> B0(M, N);
  for (int j = 0; j < N; ++j)
    for (int i = 0; i < M; ++i) B0(i, j) = b0[i + static_cast<std::size_t>(j) * M];
  // Matching bits show only that kernel and model agree. Comparing with the oracle, within a
  // tolerance, also catches an error they share.
  const LMat op = tri_op(A, K, !lower, t, unit), rhs = scaled(wide(alpha), LMat::of(B0));
  EXPECT_TRUE(close_to(B, left ? solve(op, rhs) : solve(op.t(false), rhs.t(false)).t(false), K));
}

TEST(CoreSmallTrsm, BitForBitAgainstTheModelOfItsOrder) {
  unsigned seed = 1;
  // The orders reach each path: 1 scales, 2 to 4 sweep, 5 and 7 use the reference solver. The
  // alphas cover the unscaled copy, a real factor and a complex one.
  for (bool left : {true, false})
    for (int uplo : {CblasLower, CblasUpper})
      for (int trans : {CblasNoTrans, CblasTrans, CblasConjTrans})
        for (int diag : {CblasNonUnit, CblasUnit})
          for (int K : {1, 2, 3, 4, 5, 7})
            for (int count : {1, 6})
              for (const auto &al : {std::pair{1.0, 0.0}, {2.0, 0.0}, {0.6, -1.3}}) {
                SCOPED_TRACE(::testing::Message()
                             << (left ? "KL" : "KR") << " uplo " << uplo << " trans " << trans
                             << " diag " << diag << " K " << K << " count " << count << " alpha "
                             << al.first << "," << al.second);
                const KCase c{uplo, trans, diag};
                check_kernel<ccomplex>(left, c, K, count, mk<ccomplex>(al.first, al.second), seed++);
                check_kernel<zcomplex>(left, c, K, count, mk<zcomplex>(al.first, al.second), seed++);
              }
}

// alpha = (1, 0) inverts to (1, -0), which the copy-scale takes as one:
// the strict triangle is copied, not multiplied (a product would turn
// (inf, 0) into (inf, NaN)).
TEST(CoreSmallTrsm, UnitAlphaCopiesTheTriangleUnscaled) {
  zcomplex rho{1, 0};
  TVX_zcplxinvert(1, &rho, 2, &rho, 2);
  EXPECT_TRUE(qmtest::same_bits(rho, zcomplex{1, -0.0}));
  const zcomplex x{INFINITY, 0};
  zcomplex y{7, 7};
  TVX_zcpsc(1, &rho, &x, 1, &y, 1);
  EXPECT_TRUE(qmtest::same_bits(y, x));
}

// Nothing to solve: nothing read, written or allocated.
TEST(CoreSmallTrsm, EmptyCallsTouchNothing) {
  const zcomplex alpha{1, 0};
  for (auto [l, mm, nn] : {std::tuple{true, 3, 0}, {true, 0, 5}, {true, -1, 5}, {false, 0, 3},
                           {false, 5, 0}, {false, 5, -2}}) {
    const bool left = l;
    const int m = mm, n = nn;
    // A and B are null, so touching either would crash the test; negative counts must behave like
    // zero.
    const long allocs = qmtest::count_allocations([&] {
      (left ? TVX_zCtrsmKL : TVX_zCtrsmKR)(CblasUpper, CblasNoTrans, CblasNonUnit, m, n, &alpha,
                                            nullptr, 1, nullptr, 1);
    });
    EXPECT_EQ(allocs, 0) << left << " " << m << "x" << n;
  }
}

TEST(CoreSmallTrsm, WorkspaceSizeIsFormedIn64Bits) {
  EXPECT_EQ(qm::core::ctrsmk_bytes<zcomplex>(4), 256u);
  EXPECT_EQ(qm::core::ctrsmk_bytes<ccomplex>(4), 128u);
  // The size is K·K elements: 11586² · 16 = 2147766336, just above 2^31 = 2147483648. For K =
  // 2^30, 8-byte elements need 2^63 bytes, which still fits, while 16-byte ones need 2^64.
  EXPECT_EQ(qm::core::ctrsmk_bytes<zcomplex>(11586), 2147766336u);  // past 2^31
  EXPECT_EQ(qm::core::ctrsmk_bytes<ccomplex>(1 << 30), std::size_t{1} << 63);
  EXPECT_EQ(qm::core::ctrsmk_bytes<zcomplex>(1 << 30), SIZE_MAX);  // 2^64 does not fit: refused
  EXPECT_EQ(qm::core::ctrsmk_bytes<ccomplex>(INT_MAX), SIZE_MAX);
}

// A refused workspace is reported (position 0, the kernel's path); a
// callback that returns still gets the solution, from the reference solver
// on A itself, and nothing outside B changes.
template <class T, Side S>
void check_refused(const char *path) {
  constexpr bool left = S == Side::L;
  // The order must be above 1, since a kernel call of order 1 allocates nothing that could be
  // refused.
  const int K = 3, M = left ? K : 14, N = left ? 14 : K;
  const T alpha = mk<T>(0.5, 1.5);
  for (auto [uplo, trans, diag] : {std::tuple{CblasLower, CblasConjTrans, CblasNonUnit},
                                   {CblasUpper, CblasTrans, CblasUnit}}) {
    Mat<T> A(K, K), B(M, N), R(M, N);
    fill_tri(A, K, uplo == CblasUpper, diag == CblasUnit, 11);
    B.fill_random(12), R.fill_random(12);
    B.snapshot();
    // The expected solution is formed before allocations start to fail.
    qm::core::reftrsm<T>(left ? CblasLeft : CblasRight, uplo, trans, diag, M, N, &alpha, A.data(),
                         A.ld(), R.data(), R.ld());
    // The recorder stands in for the default handler and returns, which lets the kernel go on to
    // its fallback.
    qmtest::ErrorRecorder rec;
    {
      // The inner block ends the refusal before the checks below, which allocate themselves.
      qmtest::FailAllocations refuse;
      qm::core::ctrsmk<T, S>(uplo, trans, diag, M, N, &alpha, A.data(), A.ld(), B.data(), B.ld());
    }
    EXPECT_EQ(rec.calls(), std::vector<qmtest::ErrorCall>{qmtest::positional(path, 0)});
    // Equal bits show that the fallback worked from A and alpha directly; going through the scaled
    // W would round differently.
    EXPECT_TRUE(same_bits(B, R));
    EXPECT_TRUE(B.only_changed([](int, int) { return true; }));
  }
}

TEST(CoreSmallTrsm, RefusedWorkspaceIsReportedAndTheReferenceSolves) {
  check_refused<ccomplex, Side::L>("BLAS/Tuned/Level 3/Single Complex/Intel/TVX_CtrsmKL");
  check_refused<ccomplex, Side::R>("BLAS/Tuned/Level 3/Single Complex/Intel/TVX_CtrsmKR");
  check_refused<zcomplex, Side::L>("BLAS/Tuned/Level 3/Double Complex/Intel/TVX_CtrsmKL");
  check_refused<zcomplex, Side::R>("BLAS/Tuned/Level 3/Double Complex/Intel/TVX_CtrsmKR");
}

// No recorder is installed here, so the default handler gets the report and must end the process
// before the return.
QM_CHILD_SCENARIO(ctrsmk_refused) {
  zcomplex A[4] = {{1, 0}, {0, 0}, {0, 0}, {1, 0}}, B[20] = {}, alpha{1, 0};
  qmtest::FailAllocations refuse;
  TVX_zCtrsmKR(CblasLower, CblasNoTrans, CblasNonUnit, 10, 2, &alpha, A, 2, B, 10);
  return 0;  // not reached
}

TEST(CoreSmallTrsm, RefusedWorkspaceEndsTheProcessUnderTheDefaultHandler) {
  // The first string must match the scenario's name above; the second is the full message, with
  // position 0 for the workspace.
  qmtest::expect_default_exit(
      "ctrsmk_refused",
      "BLAS error: Parameter number 0 passed to BLAS/Tuned/Level 3/Double Complex/Intel/TVX_CtrsmKR "
      "had an invalid value\n");
}

}  // namespace
}  // namespace coretest
