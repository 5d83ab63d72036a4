// Failures of the real band, symmetric and triangular routines: argument
// errors of the front ends (messages in check order, the lowest position
// reported once, nothing written), the default handler's exit, and failed
// workspace allocations with a returning callback (reported with the
// driver's path, outputs as they were, also when a solve would need the
// workspace only half-way).
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <quelmor/quelmor.h>

#include "support/alloc_fail.h"
#include "support/capture.h"
#include "support/child.h"
#include "support/default_exit.h"
#include "support/guarded.h"
#include "support/recorder.h"
#include "support/vector_sets.h"

namespace {

using qmtest::positional;

// The values index kNames below, so the two lists must change together and keep the same order.
enum Fn { gbmv, symv, sbmv, spmv, syr, syr2, spr, spr2, trmv, trsv, tbmv, tbsv, tpmv, tpsv };
// Names without the precision letter: Call::name() puts cblas_ and s or d in front, and the
// allocation cases also use them as the driver's part of the expected path.
const char *kNames[] = {"gbmv", "symv", "sbmv", "spmv", "syr", "syr2", "spr",
                        "spr2", "trmv", "trsv", "tbmv", "tbsv", "tpmv", "tpsv"};

// One call's arguments. The defaults pass the checks of each routine: with n = 3, k = 1 and KL =
// KU = 1 the largest lda needed is 3, and 4 is given. A case therefore edits just the arguments it
// wants to be wrong.
struct Call {
  Fn fn;
  bool dbl;
  // Plain int instead of the CBLAS enums, so that a case can hold values outside them, such as 0
  // or 99; run() casts them at the call.
  int order = CblasColMajor, uplo = CblasUpper, trans = CblasNoTrans, diag = CblasNonUnit;
  int m = 3, n = 3, k = 1, kl = 1, ku = 1, lda = 4, incx = 1, incy = 1;
  std::string name() const { return std::string("cblas_") + (dbl ? "d" : "s") + kNames[fn]; }
};

// Runs a call on arrays a (matrix), x and y of at least 64 elements each.
template <class T> void run(const Call &c, T *a, T *x, T *y) {
  const auto o = CBLAS_ORDER(c.order);
  const auto u = CBLAS_UPLO(c.uplo);
  const auto t = CBLAS_TRANSPOSE(c.trans);
  const auto d = CBLAS_DIAG(c.diag);
  // The beta of 0.5 makes early scaling visible: run_alloc_case fills y with 2, so a routine that
  // scaled y before it had its workspace would leave 1 there.
  const T al = T(1.5), be = T(0.5);
// Pastes the precision letter into the fourteen calls, so both precisions share one argument list
// per routine. Arguments a routine does not take, such as m outside gbmv or lda for packed
// storage, are ignored.
#define QM_CALLS(p)                                                                                   \
  switch (c.fn) {                                                                                     \
    case gbmv: cblas_##p##gbmv(o, t, c.m, c.n, c.kl, c.ku, al, a, c.lda, x, c.incx, be, y, c.incy); break; \
    case symv: cblas_##p##symv(o, u, c.n, al, a, c.lda, x, c.incx, be, y, c.incy); break;            \
    case sbmv: cblas_##p##sbmv(o, u, c.n, c.k, al, a, c.lda, x, c.incx, be, y, c.incy); break;       \
    case spmv: cblas_##p##spmv(o, u, c.n, al, a, x, c.incx, be, y, c.incy); break;                   \
    case syr: cblas_##p##syr(o, u, c.n, al, x, c.incx, a, c.lda); break;                             \
    case syr2: cblas_##p##syr2(o, u, c.n, al, x, c.incx, y, c.incy, a, c.lda); break;                \
    case spr: cblas_##p##spr(o, u, c.n, al, x, c.incx, a); break;                                    \
    case spr2: cblas_##p##spr2(o, u, c.n, al, x, c.incx, y, c.incy, a); break;                       \
    case trmv: cblas_##p##trmv(o, u, t, d, c.n, a, c.lda, x, c.incx); break;                         \
    case trsv: cblas_##p##trsv(o, u, t, d, c.n, a, c.lda, x, c.incx); break;                         \
    case tbmv: cblas_##p##tbmv(o, u, t, d, c.n, c.k, a, c.lda, x, c.incx); break;                    \
    case tbsv: cblas_##p##tbsv(o, u, t, d, c.n, c.k, a, c.lda, x, c.incx); break;                    \
    case tpmv: cblas_##p##tpmv(o, u, t, d, c.n, a, x, c.incx); break;                                \
    case tpsv: cblas_##p##tpsv(o, u, t, d, c.n, a, x, c.incx); break;                                \
  }
  // Only the branch for T is instantiated. With T = float the d calls would not compile, since a
  // float pointer does not convert to a double pointer.
  if constexpr (std::is_same_v<T, float>) {
    QM_CALLS(s)
  } else {
    QM_CALLS(d)
  }
#undef QM_CALLS
}

// What one bad call must produce. The messages are the complete text on stderr, joined as printed:
// some end in a newline and others run straight into the next. The position counts the CBLAS
// arguments from 1, the order argument being 1.
struct ErrCase {
  Call call;
  std::string messages;
  int position;  // 0: the call passes its checks
};

// Edits a copy of the call. The edit is a plain function pointer, so the lambdas passed here
// cannot capture anything.
Call with(Call c, void (*edit)(Call &)) {
  edit(c);
  return c;
}

// Each entry starts from the valid default call. Checks may depend on other bad arguments: for
// gbmv with KL = KU = -1 the bound KU+KL+1 is -1, so lda = -5 still draws a message. For tbsv with
// K = -2 the bound K+1 is -1, so lda = 0 passes and only K is named. The syr case prints incX
// (argument 6) before lda (argument 8), and spmv prints incX (7) before incY (10); the position is
// the lowest one in both.
const std::vector<ErrCase> &error_cases() {
  static const std::vector<ErrCase> v = {
      {with({syr2, false}, [](Call &c) { c.uplo = 0, c.n = -1, c.incy = 0; }),
       "UPLO must be 121 or 122, but is set to 0N cannot be less than zero; is set to -1."
       "incY cannot be zero; is set to 0.",
       2},
      {with({tbmv, false}, [](Call &c) { c.diag = 7; }), "DIAG must be 132 or 131, but is set to 7", 4},
      // K beyond N is accepted.
      {with({sbmv, false}, [](Call &c) { c.k = c.n + 5, c.lda = c.k + 1; }), "", 0},
      {with({gbmv, true},
            [](Call &c) { c.order = 0, c.trans = 0, c.m = -1, c.n = -2, c.kl = -1, c.ku = -1, c.lda = -5, c.incx = 0, c.incy = 0; }),
       "Order must be 101 or 102, but is set to 0TransA must be 111, 112 or 113, but is set to 0"
       "M cannot be less than zero; is set to -1.N cannot be less than zero; is set to -2."
       "KL cannot be less than zero; is set to -1.KU cannot be less than zero; is set to -1."
       "lda must be >= KU+KL+1: lda=-5 KU+KL+1=-1incX cannot be zero; is set to 0."
       "incY cannot be zero; is set to 0.",
       1},
      {with({gbmv, false}, [](Call &c) { c.kl = 2, c.ku = 3, c.lda = 5; }), "lda must be >= KU+KL+1: lda=5 KU+KL+1=6", 9},
      {with({gbmv, false}, [](Call &c) { c.order = CblasRowMajor, c.incy = 0; }), "incY cannot be zero; is set to 0.", 14},
      {with({symv, true}, [](Call &c) { c.uplo = 9, c.lda = 2; }),
       "Uplo must be 121 or 122, but is set to 9lda cannot be less than MAX(N,1);  N=3, lda=2\n", 2},
      {with({symv, false}, [](Call &c) { c.n = 0, c.lda = 0, c.incx = 0; }),
       "lda cannot be less than MAX(N,1);  N=0, lda=0\nincX cannot be zero; is set to 0.", 6},
      {with({sbmv, true}, [](Call &c) { c.n = 4, c.k = -1, c.lda = -1; }),
       "Valid K: 0 < K < N; K=-1, N=4.lda cannot be less than K+1;  K=-1, lda=-1\n", 4},
      {with({sbmv, false}, [](Call &c) { c.k = 3, c.lda = 3, c.incy = 0; }),
       "lda cannot be less than K+1;  K=3, lda=3\nincY cannot be zero; is set to 0.", 7},
      {with({spmv, false}, [](Call &c) { c.incx = 0, c.incy = 0; }),
       "incX cannot be zero; is set to 0.incY cannot be zero; is set to 0.", 7},
      {with({spmv, true}, [](Call &c) { c.uplo = 0; }), "Uplo must be 121 or 122, but is set to 0", 2},
      {with({syr, true}, [](Call &c) { c.n = 4, c.lda = 3, c.incx = 0; }),
       "incX cannot be zero; is set to 0.lda must be >= MAX(N,1): lda=3 N=4", 6},
      {with({spr, true}, [](Call &c) { c.order = 5; }), "Order must be 101 or 102, but is set to 5", 1},
      {with({spr2, false}, [](Call &c) { c.incy = 0; }), "incY cannot be zero; is set to 0.", 8},
      {with({syr2, true}, [](Call &c) { c.lda = 2; }), "lda must be >= MAX(N,1): lda=2 N=3", 10},
      {with({trmv, true}, [](Call &c) { c.trans = 99, c.n = 5; }),
       "TransA must be 111, 112 or 113, but is set to 99lda must be >= MAX(N,1): lda=4 N=5", 3},
      {with({trsv, false}, [](Call &c) { c.n = -1, c.lda = 1; }), "N cannot be less than zero; is set to -1.", 5},
      {with({trsv, true}, [](Call &c) { c.n = 0, c.lda = 0; }), "lda must be >= MAX(N,1): lda=0 N=0", 7},
      {with({tbsv, true}, [](Call &c) { c.k = -2, c.lda = 0; }), "Valid K: 0 < K < N; K=-2, N=3.", 6},
      {with({tbsv, false}, [](Call &c) { c.k = 2, c.lda = 2; }), "lda must be >= K+1: lda=2 K=2", 8},
      // K + 1 does not fit an int: still a short lda.
      {with({tbmv, true}, [](Call &c) { c.k = INT_MAX, c.lda = INT_MAX; }),
       "lda must be >= K+1: lda=2147483647 K=2147483647", 8},
      {with({tpsv, true}, [](Call &c) { c.uplo = 3, c.incx = 0; }),
       "UPLO must be 121 or 122, but is set to 3incX cannot be zero; is set to 0.", 2},
      {with({tpmv, false}, [](Call &c) { c.trans = 0, c.diag = 0, c.order = CblasRowMajor; }),
       "TransA must be 111, 112 or 113, but is set to 0DIAG must be 132 or 131, but is set to 0", 3},
      {with({tbmv, false}, [](Call &c) { c.incx = 0; }), "incX cannot be zero; is set to 0.", 10},
  };
  return v;
}

// Runs one entry on guarded arrays of 64 elements, which is what run() asks for. The accepted sbmv
// case fits too: k = 8 and lda = 9 with n = 3 take 27 elements of a.
template <class T> void run_error_case(const ErrCase &c) {
  qmtest::Guarded<T> a(64), x(64), y(64);
  for (int i = 0; i < 64; ++i) a.set(i, T(i % 7 + 1)), x.set(i, T(1)), y.set(i, T(2));
  a.snapshot(), x.snapshot(), y.snapshot();
  // Both must exist before the call: without the recorder an argument error would reach the
  // default handler, which ends the process, and the capture has to see the messages being
  // printed.
  qmtest::ErrorRecorder rec;
  qmtest::StderrCapture cap;
  run<T>(c.call, a.data(), x.data(), y.data());
  // An exact comparison, so for an accepted call it also proves that nothing was printed.
  EXPECT_EQ(cap.text(), c.messages);
  // An accepted call computes and writes y, so the checks for unchanged arrays below do not apply
  // to it.
  if (c.position == 0) {
    EXPECT_TRUE(rec.calls().empty());
    return;
  }
  // The expected vector has one element, so a second report fails the test even when several
  // arguments are bad.
  EXPECT_EQ(rec.calls(), std::vector<qmtest::ErrorCall>{positional(c.call.name(), c.position)});
  EXPECT_TRUE(a.changed().empty() && x.changed().empty() && y.changed().empty());
  EXPECT_TRUE(a.guards_intact() && x.guards_intact() && y.guards_intact());
}

TEST(RealLevel2Errors, ReportedInOrderAndNothingWritten) {
  for (const ErrCase &c : error_cases()) {
    SCOPED_TRACE(c.call.name());
    if (c.call.dbl) run_error_case<double>(c);
    else run_error_case<float>(c);
  }
}

// The body of the child process started by the test below, which finds it by this name. Only N is
// bad: lda = 2 meets MAX(N,1) = 1, so a single message comes before the handler's line.
QM_CHILD_SCENARIO(dtrsv_default_handler) {
  double a[4] = {}, x[2] = {};
  cblas_dtrsv(CblasColMajor, CblasUpper, CblasNoTrans, CblasNonUnit, -1, a, 2, x, 1);
  return 0;  // not reached
}

// The argument message has no newline of its own, so the handler's line follows it directly in the
// expected text.
TEST(RealLevel2Errors, DefaultHandlerEndsTheProcess) {
  qmtest::expect_default_exit("dtrsv_default_handler",
      "N cannot be less than zero; is set to -1."
      "BLAS error: Parameter number 5 passed to cblas_dtrsv had an invalid value\n");
}

// ---- Allocation failures --------------------------------------------------

struct AllocCase {
  Call call;
  // With 0 the first request is refused; with 1 the first is granted and the second refused, which
  // tests the path where one buffer is already held.
  long successes;    // allocations that succeed before the failing one
  const char *file;  // the reporting driver, after "Intel/TVX_"
  bool baseline = false;  // a workspace only the baseline takes
};

// Lists the calls for both precisions. Which request fails depends on the strides: a vector at
// stride 1 needs no copy, so a case picks its buffer through incx, incy and the number of
// successes.
std::vector<AllocCase> alloc_cases() {
  std::vector<AllocCase> v;
  for (bool dbl : {false, true}) {
    // lda = n + 1 serves the full storage and is also more than the k + 1 = 3 a band needs, so one
    // setting fits all these routines.
    auto c = [&](Fn fn, int n, int incx, int incy) {
      Call k{fn, dbl};
      k.n = n, k.incx = incx, k.incy = incy, k.lda = n + 1, k.k = 2, k.uplo = CblasLower;
      return k;
    };
    // The products read x and update y, so both are copied when both are strided.
    for (Fn fn : {symv, sbmv, spmv}) {
      v.push_back({c(fn, 40, 2, 2), 0, kNames[fn]});  // x buffer
      v.push_back({c(fn, 40, 2, 2), 1, kNames[fn]});  // y buffer, after x's
      v.push_back({c(fn, 40, 1, 3), 0, kNames[fn]});  // y buffer alone
    }
    // A wide set's one-pass products in column pieces, from order 256: their workspace.
    for (Fn fn : {symv, spmv}) v.push_back({c(fn, 300, 1, 1), 0, kNames[fn]});
    // Rank-one updates have x as their only vector; incy is not passed on.
    for (Fn fn : {syr, spr}) v.push_back({c(fn, 40, 3, 1), 0, kNames[fn]});
    // Rank-two updates read two vectors, hence the same three situations as the products: x
    // refused, y refused after x was granted, and y refused with x used in place.
    for (Fn fn : {syr2, spr2}) {
      v.push_back({c(fn, 40, 2, 2), 0, kNames[fn]});
      v.push_back({c(fn, 40, 2, 2), 1, kNames[fn]});
      v.push_back({c(fn, 40, 1, 2), 0, kNames[fn]});
    }
    // Triangular routines overwrite x. A failure must therefore come before any result is copied
    // back, which the check of x in run_alloc_case confirms.
    for (Fn fn : {trmv, tbmv, tpmv, trsv, tbsv, tpsv}) v.push_back({c(fn, 40, -2, 1), 0, kNames[fn]});
    // Products by blocks: a strided x whose gather is refused as well.
    for (Fn fn : {trmv, tpmv}) v.push_back({c(fn, 400, -2, 1), 0, kNames[fn]});
    // A full-storage solve on the baseline takes its update workspace
    // before it starts, also in place; with a strided x in the same block.
    for (int n : {17, 40, 1000}) v.push_back({c(trsv, n, 1, 1), 0, "trsv", true});
    // A strided x needs the workspace whichever vector set is in use, so the baseline is not
    // pinned here.
    v.push_back({c(trsv, 40, 3, 1), 0, "trsv"});
  }
  return v;
}

// Runs one entry under refused allocations, then expects a single report with the driver's path
// and all three arrays as they were.
template <class T> void run_alloc_case(const AllocCase &c) {
  const std::size_t size = 4 * 1024 * 1024 / sizeof(T);
  qmtest::Guarded<T> a(size), x(4096), y(4096);
  for (std::size_t i = 0; i < size; ++i) a.set(i, T(1) + T(i % 5) / 8);
  for (int i = 0; i < 4096; ++i) x.set(i, T(i % 3)), y.set(i, T(2));
  a.snapshot(), x.snapshot(), y.snapshot();
  qmtest::ErrorRecorder rec;
  {
    // Stays empty unless the entry asks for the baseline, so the other entries run on the set that
    // is selected anyway. It lives in the inner block to end with the call.
    std::optional<qmtest::BaselineVectors> pinned;
    if (c.baseline) pinned.emplace();
    // Created last, after the arrays and the recorder, so that only the call itself runs under the
    // refusals.
    qmtest::FailAllocations fail(c.successes);
    run<T>(c.call, a.data(), x.data(), y.data());
  }
  // For example, cblas_dsymv is expected to report BLAS/Tuned/Level 2/Double/Intel/TVX_symv.
  const std::string path = std::string("BLAS/Tuned/Level 2/") + (c.call.dbl ? "Double" : "Single") +
                           "/Intel/TVX_" + c.file;
  // Position 0 marks a failed allocation, as argument positions start at 1.
  EXPECT_EQ(rec.calls(), std::vector<qmtest::ErrorCall>{positional(path, 0)});
  EXPECT_TRUE(a.changed().empty() && x.changed().empty() && y.changed().empty());
}

// A wide set's in-place full-storage solve takes no workspace: refusals
// change nothing and the solve is done.
TEST(RealLevel2Errors, WideSolvesTakeNoWorkspace) {
  for (const char *isa : {"avx2", "avx512"}) {
    const auto *set = qm::kernels::vector_set_named<double>(isa);
    // A set this processor lacks is passed over without a failure.
    if (!set) continue;
    SCOPED_TRACE(isa);
    qm::kernels::select_vector_set_for_testing<double>(set);
    // 2100: updates shared over the threads.
    for (int n : {17, 40, 1000, 2100})
      for (CBLAS_UPLO u : {CblasUpper, CblasLower})
        for (CBLAS_TRANSPOSE t : {CblasNoTrans, CblasTrans}) {
          // Diagonally dominant in either triangle: the off-diagonal elements of a row sum to less
          // than 0.5 against a diagonal of 2. The solution stays below 1 in magnitude, so the
          // residual can be held to a small absolute bound.
          std::vector<double> a(static_cast<std::size_t>(n) * n, 0.5 / n), x(n, 1.0);
          for (int j = 0; j < n; ++j) a[j + static_cast<std::size_t>(j) * n] = 2;
          auto b = x;
          qmtest::ErrorRecorder rec;
          {
            // Refuses every request from the first on, so a solve that needed a workspace would
            // report here.
            qmtest::FailAllocations fail(0);
            cblas_dtrsv(CblasColMajor, u, t, CblasNonUnit, n, a.data(), n, x.data(), 1);
          }
          EXPECT_TRUE(rec.calls().empty());
          // The residual op(A)*x - b, row by row.
          const bool up = u == CblasUpper, tr = t == CblasTrans;
          for (int i = 0; i < n; ++i) {
            long double r = -b[i];
            for (int j = 0; j < n; ++j) {
              // Element (i,j) of op(A) is stored at (j,i) when transposed. The triangle test below
              // uses the stored coordinates, because the array is filled on both sides and the
              // unused half must not enter the sum.
              const int row = tr ? j : i, col = tr ? i : j;
              if (up ? row <= col : row >= col) r += static_cast<long double>(a[row + static_cast<std::size_t>(col) * n]) * x[j];
            }
            ASSERT_LT(std::abs(static_cast<double>(r)), 1e-13 * n) << "n " << n << " row " << i;
          }
        }
    // Clears the selection so that it does not carry over to the next set or to other tests.
    qm::kernels::select_vector_set_for_testing<double>(nullptr);
  }
}

// A wide set's products by blocks whose copy of x is refused take the walk
// instead, with no report: the same product, in the walk's rounding.
TEST(RealLevel2Errors, RefusedBlockProductsTakeTheWalk) {
  for (const char *isa : {"avx2", "avx512"}) {
    const auto *set = qm::kernels::vector_set_named<double>(isa);
    if (!set) continue;
    SCOPED_TRACE(isa);
    qm::kernels::select_vector_set_for_testing<double>(set);
    // 300 on one thread, 1000 shared.
    for (int n : {300, 1000})
      for (bool packed : {false, true})
        for (CBLAS_UPLO u : {CblasUpper, CblasLower})
          for (CBLAS_TRANSPOSE t : {CblasNoTrans, CblasTrans})
            for (int inc : {1, -2}) {
              SCOPED_TRACE(testing::Message() << "n " << n << " packed " << packed << " uplo " << u << " trans " << t << " inc " << inc);
              const bool up = u == CblasUpper, tr = t == CblasTrans;
              // The same triangle in two storages. Columns run outermost and rows ascend, so
              // appending gives the packed column-major order; for n = 3 lower that is (0,0),
              // (1,0), (2,0), (1,1), (2,1), (2,2). The check can then read a even when the packed
              // routine ran.
              std::vector<double> a(static_cast<std::size_t>(n) * n, 0.0), ap;
              for (int j = 0; j < n; ++j)
                for (int i = up ? 0 : j; i <= (up ? j : n - 1); ++i) {
                  const double v = 1.0 + ((i * 7 + j * 3) % 11) / 16.0;
                  a[i + static_cast<std::size_t>(j) * n] = v;
                  ap.push_back(v);
                }
              const std::size_t span = static_cast<std::size_t>(n) * std::abs(inc);
              std::vector<double> x(span);
              // Values from -0.5 to 0.5, gaps included, so terms can cancel in a row.
              for (std::size_t i = 0; i < span; ++i) x[i] = ((i * 5) % 9) / 8.0 - 0.5;
              const auto b = x;
              qmtest::ErrorRecorder rec;
              {
                // Only the first request: the walk's gather of a strided x goes through.
                qmtest::FailOneAllocation fail(0);
                if (packed) cblas_dtpmv(CblasColMajor, u, t, CblasNonUnit, n, ap.data(), x.data(), inc);
                else cblas_dtrmv(CblasColMajor, u, t, CblasNonUnit, n, a.data(), n, x.data(), inc);
              }
              EXPECT_TRUE(rec.calls().empty());
              // A negative stride starts at the far end: with n = 300 and inc = -2, element 0 is
              // at 598 and element 299 at 0.
              auto at = [&](int i) { return static_cast<std::size_t>(inc > 0 ? i : n - 1 - i) * std::abs(inc); };
              for (int i = 0; i < n; ++i) {
                long double want = 0, mag = 0;
                for (int j = 0; j < n; ++j) {
                  const int row = tr ? j : i, col = tr ? i : j;
                  if (up ? row > col : row < col) continue;
                  const long double p = static_cast<long double>(a[row + static_cast<std::size_t>(col) * n]) * b[at(j)];
                  want += p, mag += std::fabs(p);
                }
                // The bound scales with the sum of magnitudes and not with the result, which
                // cancellation can bring close to zero.
                ASSERT_LE(std::fabs(static_cast<double>(x[at(i)] - want)), 4e-16 * n * static_cast<double>(mag)) << "row " << i;
              }
              // The gaps between elements must keep their values: the walk works on a gathered
              // copy, and scattering it back may touch only x's own elements.
              for (int i = 0; i < n && inc != 1; ++i)
                for (int g = 1; g < std::abs(inc); ++g) ASSERT_EQ(x[at(i) + g], b[at(i) + g]);
            }
    qm::kernels::select_vector_set_for_testing<double>(nullptr);
  }
}

// The trace gives the order, strides and number of granted requests, since a routine's name alone
// occurs in several entries.
TEST(RealLevel2Errors, FailedWorkspaceReportsAndChangesNothing) {
  for (const AllocCase &c : alloc_cases()) {
    SCOPED_TRACE(c.call.name() + " n " + std::to_string(c.call.n) + " inc " + std::to_string(c.call.incx) +
                 "," + std::to_string(c.call.incy) + " after " + std::to_string(c.successes));
    if (c.call.dbl) run_alloc_case<double>(c);
    else run_alloc_case<float>(c);
  }
}

}  // namespace
