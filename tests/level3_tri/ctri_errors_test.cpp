// Argument errors of cblas_{c,z}{trsm,trmm} in both orders: each failed
// check prints its message in check order, the lowest position goes to the
// callback once with the routine's name, and neither A nor B is touched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <quelmor/quelmor.h>

#include "support/capture.h"
#include "support/guarded.h"
#include "support/recorder.h"

namespace {

constexpr int R = CblasRowMajor, C = CblasColMajor, L = CblasLeft, Rt = CblasRight,
              U = CblasUpper, NT = CblasNoTrans, CT = CblasConjTrans, NU = CblasNonUnit;

struct ErrCase {
  // Options are plain ints so a case can hold values outside the enumerations, such as trans 114;
  // run casts them just before the call.
  int order, side, uplo, trans, diag, m, n, lda, ldb;
  // The whole expected stderr text: several messages follow one another with no separator.
  std::string messages;
  int position;
};

// A bad order is reported alone, although side 0 and both zero leading dimensions are wrong too.
// With side 0, lda = 0 draws no message, since its bound is M or N depending on the side. In the
// row-major Right case lda (position 10) prints before DIAG (position 5), yet 5 is the position
// expected.
const ErrCase kCases[] = {
    {0, 0, U, NT, NU, 3, 3, 0, 0, "Order must be 101 or 102, but is set to 0", 1},
    {C, 0, U, CT, NU, 4, 2, 0, 3,
     "SIDE must be 142 or 141, but is set to 0ldb must be >= MAX(M,1): ldb=3 M=4", 2},
    {R, L, U, NT, NU, 3, 5, 3, 4, "ldb must be >= MAX(N,1): ldb=4 N=5", 12},
    {C, L, U, NT, NU, -1, 1, 1, 1, "M cannot be less than zero; it is set to -1.", 6},
    {R, Rt, U, CT, 0, 3, 5, 4, 5,
     "lda must be >= MAX(N,1): lda=4 N=5DIAG must be 132 or 131, but is set to 0", 5},
    {C, L, 9, 114, NU, 2, -3, 2, 2,
     "UPLO must be 121 or 122, but is set to 9TransA must be 111, 112 or 113, but is set to 114"
     "N cannot be less than zero; it is set to -3.",
     3},
};

template <class T>
void run(const std::string &name, const ErrCase &c) {
  qmtest::Guarded<T> a(64), b(64);
  for (int i = 0; i < 64; ++i) a.set(i, T{float(i), 1}), b.set(i, T{float(2 * i), -1});
  // Taken after the fill, so changed() compares against these values.
  a.snapshot(), b.snapshot();
  qmtest::ErrorRecorder rec;
  qmtest::StderrCapture cap;
  const T one{1, 0};
  const auto o = CBLAS_ORDER(c.order);
  const auto s = CBLAS_SIDE(c.side);
  const auto u = CBLAS_UPLO(c.uplo);
  const auto t = CBLAS_TRANSPOSE(c.trans);
  const auto d = CBLAS_DIAG(c.diag);
  // All four routines share one signature, so the compiler cannot catch a name whose precision
  // differs from T; any unlisted name selects cblas_ctrmm.
  auto *fn = name == "cblas_ztrsm"   ? cblas_ztrsm
             : name == "cblas_ztrmm" ? cblas_ztrmm
             : name == "cblas_ctrsm" ? cblas_ctrsm
                                     : cblas_ctrmm;
  fn(o, s, u, t, d, c.m, c.n, &one, a.data(), c.lda, b.data(), c.ldb);
  EXPECT_EQ(cap.text(), c.messages) << name;
  // Comparing the whole list also fails on a second callback.
  EXPECT_EQ(rec.calls(), std::vector<qmtest::ErrorCall>{qmtest::positional(name, c.position)});
  EXPECT_TRUE(a.changed().empty() && a.guards_intact());
  EXPECT_TRUE(b.changed().empty() && b.guards_intact());
}

TEST(CtriFrontEndErrors, ReportedInOrderAndNothingWritten) {
  for (const ErrCase &c : kCases) {
    run<TVX_zcomplex_t>("cblas_ztrsm", c);
    run<TVX_zcomplex_t>("cblas_ztrmm", c);
    run<TVX_ccomplex_t>("cblas_ctrsm", c);
    run<TVX_ccomplex_t>("cblas_ctrmm", c);
  }
}

}  // namespace
