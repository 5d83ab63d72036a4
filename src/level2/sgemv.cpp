// cblas_sgemv: checks, row-major mapping, then the column-major driver.
#include "frame/check_reports.h"
#include "level2/checks.h"
#include "level2/gemv.h"

// Row-major storage of an M x N matrix is column-major storage of its transpose, so that order
// only flips the transpose flag. The driver takes the lengths of y and x, not M and N: a 2 x 3
// TransA call passes 3, 2.
QM_API void cblas_sgemv(const enum CBLAS_ORDER Order, const enum CBLAS_TRANSPOSE TransA,
                        const int M, const int N, const float alpha, const float *A,
                        const int lda, const float *X, const int incX, const float beta,
                        float *Y, const int incY) {
  using namespace qm::l2;
  const Args a{.order = Order, .trans_a = TransA, .m = M, .n = N, .lda = lda, .incx = incX,
               .incy = incY};
  // Must precede the first_element calls, which use the checked lengths and strides; on failure Y
  // stays untouched.
  if (!passes_printed(kGemv, a, "cblas_sgemv")) return;
  const bool plain = TransA == CblasNoTrans;
  const int leny = plain ? M : N, lenx = plain ? N : M;
  const float *x = qm::first_element(X, lenx, incX);
  float *y = qm::first_element(Y, leny, incY);
  const int ta = Order == CblasRowMajor ? flip_trans(TransA, Elem::real) : TransA;
  TVX_sgemv(ta, leny, lenx, alpha, A, lda, x, incX, beta, y, incY);
}
