// Argument errors of the twelve front ends, in both storage orders: every
// failed check prints its message in check order, the lowest position
// reaches the callback once, and neither A nor x is touched. Also the
// default handler's exit, the K = INT_MAX band check, and the report of a
// missing work vector.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include <quelmor/quelmor.h>

#include "support/alloc_fail.h"
#include "support/capture.h"
#include "support/child.h"
#include "support/guarded.h"
#include "support/recorder.h"

namespace {

using Z = TVX_zcomplex_t;

// Double complex storage serves the single complex routines too, so it is larger than they need.
// The biggest accepted call here, a band of 3 columns with lda 8, uses 24 of the 64 elements. The
// fill keeps A free of zero elements.
struct Bufs {
  qmtest::Guarded<Z> a{64}, x{32};
  Bufs() {
    for (int i = 0; i < 64; ++i) a.set(i, Z{double(i) + 1, 1});
    for (int i = 0; i < 32; ++i) x.set(i, Z{1, 2});
    // The snapshot must follow the fill: changed() compares against it, and the fill itself would
    // otherwise count as a change.
    a.snapshot(), x.snapshot();
  }
};

// One call with the storage's option and size arguments; trmv-shaped calls
// ignore k, tp calls ignore k and lda.
using Entry = std::function<void(Bufs &, int order, int uplo, int trans, int diag, int n, int k,
                                 int lda, int inc)>;
struct Routine {
  std::string name;
  char store;  // 'r' full, 'b' band, 'p' packed
  Entry call;
};

// Expands to the full, band and packed routine of one precision and operation: (c, mv) gives
// cblas_ctrmv, cblas_ctbmv and cblas_ctpmv. The name string is built from the same tokens as the
// call, so it matches the name the error report carries. Options travel as plain int and are cast
// only at the call, which lets values outside the enums through.
#define QM_ENTRIES(p, op)                                                                          \
  Routine{"cblas_" #p "tr" #op, 'r',                                                              \
          [](Bufs &b, int o, int u, int t, int d, int n, int, int lda, int inc) {                  \
            cblas_##p##tr##op(CBLAS_ORDER(o), CBLAS_UPLO(u), CBLAS_TRANSPOSE(t), CBLAS_DIAG(d), n, \
                              b.a.data(), lda, b.x.data(), inc);                                   \
          }},                                                                                      \
      Routine{"cblas_" #p "tb" #op, 'b',                                                          \
              [](Bufs &b, int o, int u, int t, int d, int n, int k, int lda, int inc) {            \
                cblas_##p##tb##op(CBLAS_ORDER(o), CBLAS_UPLO(u), CBLAS_TRANSPOSE(t),               \
                                  CBLAS_DIAG(d), n, k, b.a.data(), lda, b.x.data(), inc);          \
              }},                                                                                  \
      Routine{"cblas_" #p "tp" #op, 'p', [](Bufs &b, int o, int u, int t, int d, int n, int, int,   \
                                            int inc) {                                             \
                cblas_##p##tp##op(CBLAS_ORDER(o), CBLAS_UPLO(u), CBLAS_TRANSPOSE(t),               \
                                  CBLAS_DIAG(d), n, b.a.data(), b.x.data(), inc);                  \
              }}

// The order is relied on: c products, z products, c solves, z solves, each as full, band, packed.
// MissingWorkVectorLeavesXAsItWas indexes its path table in step with it.
const std::vector<Routine> &routines() {
  static const std::vector<Routine> v = {QM_ENTRIES(c, mv), QM_ENTRIES(z, mv), QM_ENTRIES(c, sv),
                                         QM_ENTRIES(z, sv)};
  return v;
}

struct Bad {
  int order, uplo, trans, diag, n, k, lda, inc;
};
constexpr int Col = CblasColMajor, Row = CblasRowMajor;
// Valid for all three storages at once: lda 4 satisfies both N = 4 and K+1 = 2. A test that
// changes one field therefore triggers just that field's check.
constexpr Bad kGood{Col, CblasUpper, CblasNoTrans, CblasNonUnit, 4, 1, 4, 1};

// Makes the call on fresh buffers and compares the whole of stderr, so an extra or missing message
// fails as surely as a wrong one. The recorded list must hold exactly one report, with the
// routine's own name and the given position.
void expect_rejected(const Routine &r, const Bad &a, const std::string &messages, int position) {
  SCOPED_TRACE(r.name);
  Bufs b;
  qmtest::ErrorRecorder rec;
  qmtest::StderrCapture cap;
  r.call(b, a.order, a.uplo, a.trans, a.diag, a.n, a.k, a.lda, a.inc);
  EXPECT_EQ(cap.text(), messages);
  EXPECT_EQ(rec.calls(), std::vector<qmtest::ErrorCall>{qmtest::positional(r.name, position)});
  EXPECT_TRUE(b.a.changed().empty() && b.x.changed().empty() && b.x.guards_intact());
}

// Every argument wrong at once: every message, the lowest position.
TEST(CtriErrors, EveryCheckPrintsAndTheLowestIsReported) {
  // The messages carry no newline or separator, so the expected text is one run of adjacent
  // literals.
  const std::string head =
      "Order must be 101 or 102, but is set to 103"
      "UPLO must be 121 or 122, but is set to 120"
      "TransA must be 111, 112 or 113, but is set to 114"
      "DIAG must be 132 or 131, but is set to 0"
      "N cannot be less than zero; is set to -1.";
  const std::string inc = "incX cannot be zero; is set to 0.";
  for (const Routine &r : routines()) {
    std::string mid;
    // Packed routines have no lda or K, so mid stays empty for them.
    if (r.store == 'r') mid = "lda must be >= MAX(N,1): lda=0 N=-1";
    if (r.store == 'b') mid = "Valid K: 0 < K < N; K=-2, N=-1.lda must be >= K+1: lda=-3 K=-2";
    // The band case needs lda = -3: with K = -2 the bound K+1 is -1, which an lda of 0 would
    // satisfy without printing anything.
    expect_rejected(r, {103, 120, 114, 0, -1, -2, r.store == 'b' ? -3 : 0, 0}, head + mid + inc, 1);
  }
}

// One bad argument at a time, column- and row-major alike.
TEST(CtriErrors, EachCheckAtItsPositionInBothOrders) {
  for (const Routine &r : routines())
    for (int order : {Col, Row}) {
      // The position of incX shifts with the signature: full has A, lda and x after N, giving 9;
      // band adds K, giving 10; packed drops lda, giving 8.
      const int ipos = r.store == 'r' ? 9 : r.store == 'b' ? 10 : 8;
      Bad a = kGood;
      a.order = order;
      Bad u = a, t = a, d = a, n = a, i = a;
      u.uplo = 0, t.trans = 114, d.diag = 133, n.n = -5, i.inc = 0;
      expect_rejected(r, u, "UPLO must be 121 or 122, but is set to 0", 2);
      expect_rejected(r, t, "TransA must be 111, 112 or 113, but is set to 114", 3);
      expect_rejected(r, d, "DIAG must be 132 or 131, but is set to 133", 4);
      expect_rejected(r, i, "incX cannot be zero; is set to 0.", ipos);
      if (r.store != 'r') expect_rejected(r, n, "N cannot be less than zero; is set to -5.", 5);
      if (r.store == 'r') {
        expect_rejected(r, n, "N cannot be less than zero; is set to -5.", 5);
        Bad l = a, z = a;
        // With N = 0 the bound is still MAX(0,1) = 1, so lda = 0 is rejected even for an empty
        // matrix.
        l.lda = 3, z.n = 0, z.lda = 0;
        expect_rejected(r, l, "lda must be >= MAX(N,1): lda=3 N=4", 7);
        expect_rejected(r, z, "lda must be >= MAX(N,1): lda=0 N=0", 7);
      }
      if (r.store == 'b') {
        Bad k = a, l = a, big = a;
        // K = INT_MAX is no error in itself, but K+1 does not fit in an int. Wrapped to a negative
        // number, the bound would let lda = 5 pass, so this case pins a comparison that does not
        // overflow.
        k.k = -1, l.lda = 1, big.k = INT_MAX, big.lda = 5;
        expect_rejected(r, k, "Valid K: 0 < K < N; K=-1, N=4.", 6);
        expect_rejected(r, l, "lda must be >= K+1: lda=1 K=1", 8);
        expect_rejected(r, big, "lda must be >= K+1: lda=5 K=2147483647", 8);
      }
    }
}

// Accepted: K beyond N, N = 0 (nothing touched), every Order/Uplo/Trans/Diag.
TEST(CtriErrors, EdgeValuesPass) {
  for (const Routine &r : routines()) {
    SCOPED_TRACE(r.name);
    Bufs b;
    qmtest::ErrorRecorder rec;
    qmtest::StderrCapture cap;
    r.call(b, Row, CblasLower, CblasConjTrans, CblasUnit, 3, 7, 8, -2);
    // The first call may write x, so the baseline is taken again here and the final check concerns
    // the N = 0 call alone.
    b.x.snapshot();
    r.call(b, Col, CblasUpper, CblasTrans, CblasNonUnit, 0, 0, 1, -3);
    EXPECT_EQ(cap.text(), "");
    EXPECT_TRUE(rec.calls().empty());
    EXPECT_TRUE(b.x.changed().empty());
  }
}

// Runs in a child process because no recorder is installed and the default handler ends the
// process. Only lda is wrong: 3 against K+1 = 4.
QM_CHILD_SCENARIO(ztbsv_default_handler) {
  Z a[4] = {}, x[2] = {};
  cblas_ztbsv(CblasColMajor, CblasUpper, CblasNoTrans, CblasNonUnit, 2, 3, a, 3, x, 1);
  return 0;  // not reached
}

TEST(CtriErrors, DefaultHandlerEndsTheProcess) {
  const auto r = qmtest::run_child("ztbsv_default_handler");
  EXPECT_EQ(r.exit_code, 255);
  EXPECT_EQ(r.err,
            "lda must be >= K+1: lda=3 K=3"
            "BLAS error: Parameter number 8 passed to cblas_ztbsv had an invalid value\n");
}

// A strided x whose work vector cannot be had: the driver's report with
// its path and position 0, then x as it was.
TEST(CtriErrors, MissingWorkVectorLeavesXAsItWas) {
  // Parallel to routines(): the path names no precision, so each group of three storages appears
  // twice, first for c and then for z.
  const char *paths[] = {"TVX_trmv", "TVX_tbmv", "TVX_tpmv", "TVX_trmv", "TVX_tbmv", "TVX_tpmv",
                         "TVX_trsv", "TVX_tbsv", "TVX_tpsv", "TVX_trsv", "TVX_tbsv", "TVX_tpsv"};
  for (std::size_t i = 0; i < routines().size(); ++i) {
    const Routine &r = routines()[i];
    SCOPED_TRACE(r.name);
    // "cblas_" takes indices 0 to 5, so index 6 holds the precision letter.
    const std::string prec = r.name[6] == 'c' ? "Single" : "Double";
    Bufs b;
    qmtest::ErrorRecorder rec;
    {
      // The refusal is scoped to the call alone, since the strings and vectors built for the
      // checks below allocate too.
      qmtest::FailAllocations fail;
      r.call(b, Row, CblasLower, CblasConjTrans, CblasNonUnit, 4, 1, 4, -2);
    }
    const std::string path = "BLAS/Tuned/Level 2/" + prec + " Complex/Intel/" + paths[i];
    EXPECT_EQ(rec.calls(), std::vector<qmtest::ErrorCall>{qmtest::positional(path, 0)});
    EXPECT_TRUE(b.x.changed().empty() && b.x.guards_intact());
  }
}

}  // namespace
