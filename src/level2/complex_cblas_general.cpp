// cblas_{c,z}{gemv,gbmv,gerc,geru}: checks, the move of negative-stride
// pointers, and the column-major call. A row-major array is the
// column-major array of the transpose: NoTrans and Trans swap, ConjTrans
// becomes the conjugate without transpose, KL and KU swap, and the rank-1
// updates exchange x and y.
#include "frame/check_reports.h"
#include "common/stride.h"
#include "frame/error.h"
#include "level2/complex_gbmv.h"
#include "level2/complex_gemv.h"
#include "level2/complex_ger.h"
#include "level2/complex_rules.h"
#include "matrix/cvector.h"
#include "platform/workspace.h"
#include <quelmor/level2_complex.h>

namespace qm::l2c {
namespace {

using checks::Args;
using checks::passes_printed;

// Let B be the row-major array read by columns, so B = A^T. Then A*x is B^T*x, A^T*x is B*x, and
// A^H*x is conj(B)*x, which is why ConjTrans keeps its conjugation but loses its transpose.
constexpr int row_major_trans(int t) { return checks::flip_trans(t, checks::Elem::complex); }

// Matrix, vectors and scalars arrive as void pointers, and C gives them their element type. As in
// the real front ends, the driver is given the lengths of y and x.
template <class C>
void gemv_front(const char *routine, int Order, int TransA, int M, int N, const void *alpha,
                const void *A, int lda, const void *X, int incX, const void *beta, void *Y, int incY) {
  const Args args{.order = Order, .trans_a = TransA, .m = M, .n = N, .lda = lda, .incx = incX, .incy = incY};
  // Nothing has been read or moved yet when a check fails, so y is left alone.
  if (!passes_printed(rules::kGemv, args, routine)) return;
  const bool plain = TransA == CblasNoTrans;
  // ConjTrans counts as a transpose: M = 2 and N = 3 then give leny = 3 and lenx = 2.
  const int leny = plain ? M : N, lenx = plain ? N : M;
  const C *x = first_element(static_cast<const C *>(X), lenx, incX);
  C *y = first_element(static_cast<C *>(Y), leny, incY);
  // The lengths above follow the caller's TransA, not ta: the shape of the product does not depend
  // on how A is stored.
  const int ta = Order == CblasRowMajor ? row_major_trans(TransA) : TransA;
  // alpha and beta are handed on as pointers and are not read here.
  gemv<C>(ta, leny, lenx, static_cast<const C *>(alpha), static_cast<const C *>(A), lda, x, incX,
          static_cast<const C *>(beta), y, incY);
}

// The band form of gemv_front, with the two bandwidths as a further pair that depends on Order.
template <class C>
void gbmv_front(const char *routine, int Order, int TransA, int M, int N, int KL, int KU,
                const void *alpha, const void *A, int lda, const void *X, int incX, const void *beta,
                void *Y, int incY) {
  const Args args{.order = Order, .trans_a = TransA, .m = M, .n = N, .kl = KL, .ku = KU, .lda = lda,
                  .incx = incX, .incy = incY};
  if (!passes_printed(rules::kGbmv, args, routine)) return;
  const bool plain = TransA == CblasNoTrans;
  const int leny = plain ? M : N, lenx = plain ? N : M;
  const C *x = first_element(static_cast<const C *>(X), lenx, incX);
  C *y = first_element(static_cast<C *>(Y), leny, incY);
  const bool row = Order == CblasRowMajor;
  // Row-major storage keeps element (i,j) at A[i*lda + KL + j-i]. Column-major storage of the
  // transpose keeps (j,i) at the same index if its upper bandwidth is KL, hence the swap. With KL
  // = 1, element (2,3) is at A[2*lda + 2] in both views.
  gbmv<C>(row ? row_major_trans(TransA) : TransA, leny, lenx, row ? KU : KL, row ? KL : KU,
          static_cast<const C *>(alpha), static_cast<const C *>(A), lda, x, incX,
          static_cast<const C *>(beta), y, incY);
}

// Conj selects the update with conj(y). Only that one needs a workspace, and only in row-major
// order.
template <class C, bool Conj>
void ger_front(const char *routine, int Order, int M, int N, const void *alpha, const void *X,
               int incX, const void *Y, int incY, void *A, int lda) {
  const Args args{.order = Order, .m = M, .n = N, .lda = lda, .incx = incX, .incy = incY};
  if (!passes_printed(rules::kGer, args, routine)) return;
  // No transpose is involved, so x has M elements and y has N in either order.
  const C *x = first_element(static_cast<const C *>(X), M, incX);
  const C *y = first_element(static_cast<const C *>(Y), N, incY);
  const C *a = static_cast<const C *>(alpha);
  C *pa = static_cast<C *>(A);
  // Column-major order needs no mapping and ends here; everything below is row-major.
  if (Order == CblasColMajor) return ger<C, Conj>(M, N, a, x, incX, y, incY, pa, lda);
  // The transpose of x*y^T is y*x^T, so without conjugation it is enough to exchange the vectors
  // and the dimensions, and no copy is made.
  if constexpr (!Conj) {
    ger<C, false>(N, M, a, y, incY, x, incX, pa, lda);
  } else {
    // A^T += conj(y)*alpha*x^T: stage w = alpha*conj(y) and run the
    // unconjugated update. Nothing to do (and A left alone) when alpha is
    // zero or the matrix is empty, as in column-major order.
    const C al = read(a);
    // Leaving before the allocation also means that these cases cannot end in an allocation
    // report.
    if (M == 0 || N == 0 || is_zero(al)) return;
    // The staged vector replaces y, so it has N elements. Work goes through w.data, while w.raw is
    // what ws_free takes back.
    auto w = platform::ws_aligned<C>(static_cast<std::size_t>(N));
    // Without the workspace the update is not done at all: the failure is reported and A keeps its
    // contents.
    if (!w)
      return report_internal({per<C>("BLAS/Tuned/Level 2/Single Complex/Intel/cblas_cgerc",
                                     "BLAS/Tuned/Level 2/Double Complex/Intel/cblas_zgerc"),
                              "vy", 88});
    // alpha itself is not conjugated: alpha = 2i and y_j = 1+i store 2i*(1-i) = 2+2i. The copy is
    // contiguous, so a negative or wide incY ends here.
    matrix::moveConj(N, &al, y, incY, w.data, 1);
    const C u = one<C>();
    // alpha is already inside w, so the update runs with one; passing alpha again would apply it
    // twice.
    ger<C, false>(N, M, &u, w.data, 1, x, incX, pa, lda);
    platform::ws_free(w.raw);
  }
}

}  // namespace
}  // namespace qm::l2c

using namespace qm;
using namespace qm::l2c;

// The exported functions fix the element type and the name used in reports; all other work is in
// the front templates.
QM_API void cblas_cgemv(const enum CBLAS_ORDER Order, const enum CBLAS_TRANSPOSE TransA, const int M,
                        const int N, const void *alpha, const void *A, const int lda, const void *X,
                        const int incX, const void *beta, void *Y, const int incY) {
  gemv_front<ccomplex>("cblas_cgemv", Order, TransA, M, N, alpha, A, lda, X, incX, beta, Y, incY);
}
QM_API void cblas_zgemv(const enum CBLAS_ORDER Order, const enum CBLAS_TRANSPOSE TransA, const int M,
                        const int N, const void *alpha, const void *A, const int lda, const void *X,
                        const int incX, const void *beta, void *Y, const int incY) {
  gemv_front<zcomplex>("cblas_zgemv", Order, TransA, M, N, alpha, A, lda, X, incX, beta, Y, incY);
}
QM_API void cblas_cgbmv(const enum CBLAS_ORDER Order, const enum CBLAS_TRANSPOSE TransA, const int M,
                        const int N, const int KL, const int KU, const void *alpha, const void *A,
                        const int lda, const void *X, const int incX, const void *beta, void *Y,
                        const int incY) {
  gbmv_front<ccomplex>("cblas_cgbmv", Order, TransA, M, N, KL, KU, alpha, A, lda, X, incX, beta, Y, incY);
}
QM_API void cblas_zgbmv(const enum CBLAS_ORDER Order, const enum CBLAS_TRANSPOSE TransA, const int M,
                        const int N, const int KL, const int KU, const void *alpha, const void *A,
                        const int lda, const void *X, const int incX, const void *beta, void *Y,
                        const int incY) {
  gbmv_front<zcomplex>("cblas_zgbmv", Order, TransA, M, N, KL, KU, alpha, A, lda, X, incX, beta, Y, incY);
}
// The true argument asks for conj(y), which sets this pair apart from the geru pair below.
QM_API void cblas_cgerc(const enum CBLAS_ORDER Order, const int M, const int N, const void *alpha,
                        const void *X, const int incX, const void *Y, const int incY, void *A,
                        const int lda) {
  ger_front<ccomplex, true>("cblas_cgerc", Order, M, N, alpha, X, incX, Y, incY, A, lda);
}
QM_API void cblas_zgerc(const enum CBLAS_ORDER Order, const int M, const int N, const void *alpha,
                        const void *X, const int incX, const void *Y, const int incY, void *A,
                        const int lda) {
  ger_front<zcomplex, true>("cblas_zgerc", Order, M, N, alpha, X, incX, Y, incY, A, lda);
}
// With Conj false the row-major path allocates nothing, so these two have no allocation failure to
// report.
QM_API void cblas_cgeru(const enum CBLAS_ORDER Order, const int M, const int N, const void *alpha,
                        const void *X, const int incX, const void *Y, const int incY, void *A,
                        const int lda) {
  ger_front<ccomplex, false>("cblas_cgeru", Order, M, N, alpha, X, incX, Y, incY, A, lda);
}
QM_API void cblas_zgeru(const enum CBLAS_ORDER Order, const int M, const int N, const void *alpha,
                        const void *X, const int incX, const void *Y, const int incY, void *A,
                        const int lda) {
  ger_front<zcomplex, false>("cblas_zgeru", Order, M, N, alpha, X, incX, Y, incY, A, lda);
}
