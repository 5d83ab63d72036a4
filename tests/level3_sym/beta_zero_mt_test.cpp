// The real GEMM, SYMM, SYRK and SYR2K with a zero beta over a C of NaN and
// Inf, on every kernel set this processor runs: the drivers on one and on
// four threads and the public routines in both orders store the product
// (nothing of the old C reaches it) and write only their output (the
// triangle for the rank updates), with workspace granted or refused.
#include <gtest/gtest.h>
#include <quelmor/level3.h>

#include <cmath>
#include <limits>
#include <string>

#include "kernels/contract.h"
#include "level3/gemm/gemm_mt.h"
#include "level3/symm/symm_tile.h"
#include "level3/syrk/rank_update.h"
#include "support/alloc_fail.h"
#include "support/recorder.h"
#include "sym_util.h"

namespace qmtest {
namespace {

// The order must match the array in name(), which is indexed by the enumerator's value.
enum class Op { gemm, symm, syrk, syr2k };
const char *name(Op op) {
  const char *names[] = {"gemm", "symm", "syrk", "syr2k"};
  return names[static_cast<int>(op)];
}

// GEMM: opt1, opt2 = TransA, TransB. SYMM: Side, Uplo (m x n). Rank
// updates: Uplo, Trans (n the order, m unused).
struct Case {
  Op op;
  int m, n, k, opt1, opt2;
  bool refuse;  // every workspace request refused (the report returns)
};

// Plain ints, as the drivers take them; call() casts them to the CBLAS enums for the public
// routines.
const int N = CblasNoTrans, Tr = CblasTrans, L = CblasLeft, R = CblasRight, U = CblasUpper,
          Lo = CblasLower;
// Small no-copy products (odd edges through the vector routine), one tile,
// several k-blocks, threaded grids and recursions, the element loops of
// refused workspace, and a depth of 0 (zeros).
const Case kCases[] = {
    {Op::gemm, 7, 5, 9, N, N, false},     {Op::gemm, 13, 11, 6, Tr, Tr, false},
    {Op::gemm, 9, 7, 5, Tr, N, false},    {Op::gemm, 31, 3, 31, N, Tr, false},
    {Op::gemm, 70, 45, 40, N, Tr, false}, {Op::gemm, 40, 33, 700, Tr, N, false},
    {Op::gemm, 300, 200, 64, N, N, false}, {Op::gemm, 80, 37, 45, N, N, true},
    {Op::gemm, 6, 5, 0, N, N, false},     {Op::symm, 20, 17, 0, L, U, false},
    {Op::symm, 90, 70, 0, R, Lo, false},  {Op::symm, 200, 150, 0, L, Lo, false},
    {Op::symm, 60, 40, 0, R, U, true},    {Op::syrk, 0, 30, 20, U, N, false},
    {Op::syrk, 0, 150, 60, Lo, Tr, false}, {Op::syrk, 0, 70, 40, U, Tr, true},
    {Op::syrk, 0, 9, 0, Lo, N, false},    {Op::syr2k, 0, 25, 10, Lo, N, false},
    {Op::syr2k, 0, 140, 90, U, N, false}, {Op::syr2k, 0, 50, 30, Lo, Tr, true},
};

// A run: a driver on `threads` threads (column-major), or (threads 0) the
// public routine in `order` on the library's own count.
struct Run {
  int threads;
  CBLAS_ORDER order;
};
// The drivers take no order, so their runs are column-major; row-major is reached through the
// public routine alone.
const Run kRuns[] = {{1, CblasColMajor}, {4, CblasColMajor}, {0, CblasColMajor}, {0, CblasRowMajor}};

template <class T>
struct Problem {
  Case c;
  bool col;
  // Declared ahead of the matrices because members are initialised in declaration order, and C's
  // constructor arguments use these values.
  int rows, cols;  // of C as the caller sees it
  Mat<T> A, B, C;
  // Exact in both precisions, so widening it in the oracle adds no error.
  T alpha = T(-0.75);

  // A caller's r x c matrix in the run's storage.
  static Mat<T> stored(bool col, int r, int c, std::uint32_t seed) {
    // Row-major data is kept as the column-major transpose, with one row of padding in the leading
    // dimension.
    Mat<T> X(col ? r : c, col ? c : r, (col ? r : c) + 1);
    fill_random(X, seed);
    return X;
  }
  // The number of terms in an element's sum. SYMM's K is unused: its depth is the order of A,
  // which is M on the left and N on the right, so the 90 x 70 case with Side = R has depth 70.
  static int depth(const Case &c) { return c.op == Op::symm ? (c.opt1 == L ? c.m : c.n) : c.k; }
  static bool rank(const Case &c) { return c.op == Op::syrk || c.op == Op::syr2k; }
  // The shape helpers are static and take the case as an argument because the constructor calls
  // them while it is still initialising members. GEMM with M = 40, N = 33, K = 700 and A
  // transposed needs a 700 x 40 A.
  static int a_rows(const Case &c) {
    if (c.op == Op::gemm) return c.opt1 == N ? c.m : c.k;
    if (c.op == Op::symm) return depth(c);
    return c.opt2 == N ? c.n : c.k;
  }
  static int a_cols(const Case &c) {
    if (c.op == Op::gemm) return c.opt1 == N ? c.k : c.m;
    if (c.op == Op::symm) return depth(c);
    return c.opt2 == N ? c.k : c.n;
  }
  // SYRK gets a B of A's shape too, though call() never passes it on.
  static int b_rows(const Case &c) {
    if (c.op == Op::gemm) return c.opt2 == N ? c.k : c.n;
    return c.op == Op::symm ? c.m : a_rows(c);
  }
  static int b_cols(const Case &c) {
    if (c.op == Op::gemm) return c.opt2 == N ? c.n : c.k;
    return c.op == Op::symm ? c.n : a_cols(c);
  }

  Problem(const Case &cs, bool col_major)
      : c(cs), col(col_major), rows(rank(cs) ? cs.n : cs.m), cols(cs.n),
        A(stored(col, a_rows(cs), a_cols(cs), 3 + cs.m + cs.n)),
        B(stored(col, b_rows(cs), b_cols(cs), 7 + cs.k)),
        C(col ? rows : cols, col ? cols : rows, (col ? rows : cols) + 3) {
    const T nan = std::numeric_limits<T>::quiet_NaN(), inf = std::numeric_limits<T>::infinity();
    // Element 2 becomes -Inf, element 7 +Inf, and elements 0, 1, 3 and 4 NaN. Any old value that
    // reaches a sum leaves it non-finite.
    for (std::size_t i = 0; i < C.buf.size(); ++i) C.buf.set(i, i % 5 == 2 ? (i % 2 ? inf : -inf) : nan);
    // Follows the fill, so that check() measures changes against the NaN and Inf pattern.
    C.buf.snapshot();
  }

  long double el(const Mat<T> &X, int i, int j) const { return col ? X.get(i, j) : X.get(j, i); }
  std::size_t at(int i, int j) const { return col ? C.index(i, j) : C.index(j, i); }
  // GEMM and SYMM own all of C; a rank update owns just the triangle named by opt1.
  bool in_output(int i, int j) const { return !rank(c) || (c.opt1 == U ? i <= j : i >= j); }
  // op(X)(i, q) of the rank updates.
  long double row(const Mat<T> &X, int i, int q) const { return c.opt2 == N ? el(X, i, q) : el(X, q, i); }
  // A is filled with random values in both triangles and is not symmetric, so a routine that reads
  // the wrong one gives a wrong product. With Uplo = U, element (3, 1) is taken from A(1, 3).
  long double sym(int r, int q) const {
    const bool stored = c.opt2 == U ? r <= q : r >= q;
    return stored ? el(A, r, q) : el(A, q, r);
  }

  // Beta is zero, so the old C has no term here. A depth of 0 leaves want and mag at zero.
  void oracle(int i, int j, long double &want, long double &mag) const {
    want = 0, mag = 0;
    auto add = [&](long double t) { want += t, mag += std::fabs(t); };
    for (int q = 0; q < depth(c); ++q) switch (c.op) {
        case Op::gemm:
          add((c.opt1 == N ? el(A, i, q) : el(A, q, i)) * (c.opt2 == N ? el(B, q, j) : el(B, j, q)));
          break;
        case Op::symm: add(c.opt1 == L ? sym(i, q) * el(B, q, j) : el(B, i, q) * sym(q, j)); break;
        case Op::syrk: add(row(A, i, q) * row(A, j, q)); break;
        case Op::syr2k:
          add(row(A, i, q) * row(B, j, q));
          add(row(B, i, q) * row(A, j, q));
          break;
      }
    // Alpha multiplies the finished sum once; mag takes its absolute value so that it stays a
    // bound.
    want *= static_cast<long double>(alpha), mag *= std::fabs(static_cast<long double>(alpha));
  }

  void call(const Run &r) {
    const int m = c.m, n = c.n, k = c.k, o1 = c.opt1, o2 = c.opt2;
    const T zero = T(0);
    T *Cp = C.data();
    const T *Ap = A.data(), *Bp = B.data();
    // r.order is not used on this path.
    if (r.threads > 0) {
      switch (c.op) {
        case Op::gemm: qm::l3::gemm_mt<T>(o1, o2, m, n, k, alpha, Ap, A.ld, Bp, B.ld, zero, Cp, C.ld, r.threads); break;
        case Op::symm: qm::l3::symm_mt<T>(o1, o2, m, n, alpha, Ap, A.ld, Bp, B.ld, zero, Cp, C.ld, r.threads); break;
        case Op::syrk: qm::l3::syrk_mt<T>(o1, o2, n, k, alpha, Ap, A.ld, zero, Cp, C.ld, r.threads); break;
        case Op::syr2k:
          qm::l3::syr2k_mt<T>(o1, o2, n, k, alpha, Ap, A.ld, Bp, B.ld, zero, Cp, C.ld, r.threads);
          break;
      }
      return;
    }
    // The routine of T's precision.
    auto pick = [](auto dfn, auto sfn) {
      // The two routines have different types, so the choice must be made at compile time: with a
      // plain if, the lambda's two return types would conflict.
      if constexpr (sizeof(T) == sizeof(double)) return dfn;
      else return sfn;
    };
    const auto o = r.order;
    const auto t1 = static_cast<CBLAS_TRANSPOSE>(o1), t2 = static_cast<CBLAS_TRANSPOSE>(o2);
    const auto side = static_cast<CBLAS_SIDE>(o1);
    const auto up1 = static_cast<CBLAS_UPLO>(o1), up2 = static_cast<CBLAS_UPLO>(o2);
    switch (c.op) {
      case Op::gemm: pick(cblas_dgemm, cblas_sgemm)(o, t1, t2, m, n, k, alpha, Ap, A.ld, Bp, B.ld, zero, Cp, C.ld); break;
      case Op::symm: pick(cblas_dsymm, cblas_ssymm)(o, side, up2, m, n, alpha, Ap, A.ld, Bp, B.ld, zero, Cp, C.ld); break;
      case Op::syrk: pick(cblas_dsyrk, cblas_ssyrk)(o, up1, t2, n, k, alpha, Ap, A.ld, zero, Cp, C.ld); break;
      case Op::syr2k: pick(cblas_dsyr2k, cblas_ssyr2k)(o, up1, t2, n, k, alpha, Ap, A.ld, Bp, B.ld, zero, Cp, C.ld); break;
    }
  }

  ::testing::AssertionResult check() const {
    std::set<std::size_t> out;
    const long double eps = std::numeric_limits<T>::epsilon();
    // SYR2K adds two products per step, and the rest allows for alpha and rounding; a depth of 20
    // gives 42. The same bound serves the operations with one product per step.
    const int terms = 2 * depth(c) + 2;
    for (int j = 0; j < cols; ++j)
      for (int i = 0; i < rows; ++i) {
        if (!in_output(i, j)) continue;
        out.insert(at(i, j));
        long double want, mag;
        oracle(i, j, want, mag);
        const T got = C.buf.get(at(i, j));
        // The finite test is needed by itself, because a comparison with NaN is false and would
        // let a NaN through. At depth 0 the tolerance is zero, so the element must equal zero
        // exactly.
        if (!std::isfinite(got) || std::fabs(got - want) > 2 * eps * terms * mag)
          return ::testing::AssertionFailure() << "C(" << i << ", " << j << ") = " << got << ", want " << want;
      }
    // only_changed() permits changes in the output without requiring them; an output element left
    // unwritten has already failed the finite test above.
    if (!C.buf.only_changed(out)) return ::testing::AssertionFailure() << "wrote outside the output";
    return ::testing::AssertionSuccess();
  }
};

template <class T>
void every_case_on(const char *isa) {
  for (const Case &c : kCases)
    for (const Run &r : kRuns) {
      // Built afresh for each run, since a call overwrites the NaN and Inf in C.
      Problem<T> p(c, r.order == CblasColMajor);
      ErrorRecorder rec;
      {
        // The argument is how many workspace requests succeed first: 0 refuses from the start, and
        // -1 is for cases that expect no refusal. The scope ends before the checks, so it covers
        // the call alone.
        FailAllocations refuse(c.refuse ? 0 : -1);
        p.call(r);
      }
      // A refused case must report and still pass check() below, so the fallback has to compute
      // the whole product.
      if (c.refuse) EXPECT_FALSE(rec.calls().empty()) << name(c.op) << " on " << isa << ": refusal unreported";
      else EXPECT_TRUE(rec.calls().empty()) << name(c.op) << " on " << isa;
      // A failure ends this precision's remaining cases; the test body still goes on to the other
      // precision.
      ASSERT_TRUE(p.check()) << isa << " " << name(c.op) << " " << c.m << "x" << c.n << "x" << c.k << " options "
                             << c.opt1 << "," << c.opt2 << (c.refuse ? " refused" : "") << " threads " << r.threads
                             << (r.order == CblasColMajor ? " column" : " row") << "-major";
    }
}

class BetaZeroRealOnSet : public ::testing::TestWithParam<const char *> {
 protected:
  void SetUp() override {
    // A null set means this processor cannot run it, and skipping in SetUp keeps the test body
    // from starting.
    if (!qm::kernels::set_named<double>(GetParam())) GTEST_SKIP() << GetParam() << " does not run here";
  }
  // The selection lasts beyond one test, so both precisions are reset; this also runs after a
  // skip.
  void TearDown() override {
    qm::kernels::select_set_for_testing<float>(nullptr);
    qm::kernels::select_set_for_testing<double>(nullptr);
  }
};

TEST_P(BetaZeroRealOnSet, StoresTheProductOverNaN) {
  // Each precision has its own selection, so both are set before either one's cases run.
  qm::kernels::select_set_for_testing<double>(qm::kernels::set_named<double>(GetParam()));
  qm::kernels::select_set_for_testing<float>(qm::kernels::set_named<float>(GetParam()));
  every_case_on<double>(GetParam());
  every_case_on<float>(GetParam());
}

// The set's name becomes the test's suffix, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Sets, BetaZeroRealOnSet, ::testing::Values("sse3", "avx2", "avx512"),
                         [](const auto &info) { return std::string(info.param); });

}  // namespace
}  // namespace qmtest
