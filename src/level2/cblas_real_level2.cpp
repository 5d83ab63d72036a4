// The CBLAS front ends of the real band, symmetric and triangular routines
// (s and d): checks from the rule tables, the negative-stride pointer moves,
// the row-major mapping onto the column-major drivers.
#include "frame/check_reports.h"
#include "level2/drivers.h"
#include "level2/kernels.h"
#include "level2/real_rules.h"
#include <quelmor/level2.h>

namespace qm::l2 {
namespace {

// The drivers of a precision.
template <class T> struct Drv;
// Token pasting builds the driver names: QM_DRV(s, float) binds gbmv to TVX_sgbmv, and a front end
// then picks its driver from T at compile time. SYR2, SPR2 and the triangular routines have no
// entry because the export macros below paste their driver names straight into a callback.
#define QM_DRV(p, T)                                                        \
  template <> struct Drv<T> {                                               \
    static constexpr auto gbmv = TVX_##p##gbmv;                             \
    static constexpr auto symv = TVX_##p##symv;                             \
    static constexpr auto sbmv = TVX_##p##sbmv;                             \
    static constexpr auto spmv = TVX_##p##spmv;                             \
    static constexpr auto syr = TVX_##p##syr;                               \
    static constexpr auto spr = TVX_##p##spr;                               \
  };
// The primary template has no body, so a front end instantiated for a type other than these two
// does not compile.
QM_DRV(s, float)
QM_DRV(d, double)
#undef QM_DRV

bool row(int order) { return order == CblasRowMajor; }
// Uplo and TransA as the column-major driver sees them.
int uplo_of(int order, int uplo) { return row(order) ? flip_uplo(uplo) : uplo; }
// Any Order but CblasRowMajor counts as column-major here, so both mappings rely on the checks
// having run first.
int trans_of(int order, int trans) { return row(order) ? flip_trans(trans, Elem::real) : trans; }

// Callers put 0 where their routine has no such argument: spmv passes 0 for k and lda, syr passes
// 0 for k and incy. The values go in as the caller gave them, before uplo is flipped, so the rules
// judge the caller's view and not the driver's.
Args sym_args(int order, int uplo, int n, int k, int lda, int incx, int incy) {
  return {.order = order, .uplo = uplo, .n = n, .k = k, .lda = lda, .incx = incx, .incy = incy};
}
// The triangular counterpart, with trans and diag added and no incy, since these routines have a
// single vector.
Args tri_args(int order, int uplo, int trans, int diag, int n, int k, int lda, int incx) {
  return {.order = order, .uplo = uplo, .trans_a = trans, .diag = diag, .n = n, .k = k, .lda = lda,
          .incx = incx};
}

// The driver takes the lengths of y and x, not the rows and columns of A. Row-major with M = 3, N
// = 5, KL = 1, KU = 2 and NoTrans gives leny = 3 and lenx = 5, and the driver is called with
// Trans, 3, 5, 2, 1.
template <class T>
void gbmv(const char *name, int order, int trans, int M, int N, int KL, int KU, T alpha,
          const T *A, int lda, const T *X, int incX, T beta, T *Y, int incY) {
  // M, N, KL and KU are recorded unswapped, because the table is written for the arguments as the
  // caller passed them.
  const Args a{.order = order, .trans_a = trans, .m = M, .n = N, .kl = KL, .ku = KU, .lda = lda,
               .incx = incX, .incy = incY};
  // A failed check returns before a pointer is moved, so y keeps its contents.
  if (!passes_printed(kGbmv, a, name)) return;
  const bool plain = trans == CblasNoTrans;
  // Every transpose other than CblasNoTrans, ConjTrans included, exchanges the two lengths.
  const int leny = plain ? M : N, lenx = plain ? N : M;
  // With a negative stride the first logical element lies at the far end: for lenx = 5 and incX =
  // -2 it is X[8]. The move must use lenx and leny rather than N and M, or a transposed product
  // would start at the wrong element. The stride keeps its sign in the driver call.
  const T *x = qm::first_element(X, lenx, incX);
  T *y = qm::first_element(Y, leny, incY);
  // The lengths stay in place in both branches, since y and x are the same vectors whichever way
  // the array is read. Only the transpose flips and the two bandwidths change places: a
  // subdiagonal of A is a superdiagonal of its transpose.
  if (row(order))
    Drv<T>::gbmv(flip_trans(trans, Elem::real), leny, lenx, KU, KL, alpha, A, lda, x, incX, beta,
                 y, incY);
  else
    Drv<T>::gbmv(trans, leny, lenx, KL, KU, alpha, A, lda, x, incX, beta, y, incY);
}

// A symmetric matrix equals its transpose, so row-major order needs nothing but the other
// triangle. Element (0,2) of a row-major upper triangle sits at A[2], which the column-major
// driver reads as element (2,0) of a lower one.
template <class T>
void symv(const char *name, int order, int uplo, int N, T alpha, const T *A, int lda, const T *X,
          int incX, T beta, T *Y, int incY) {
  // The 0 fills k, which a full matrix does not have.
  if (!passes_printed(kSymv, sym_args(order, uplo, N, 0, lda, incX, incY), name)) return;
  // The matrix is square, so both vectors have N elements and both moves use N.
  Drv<T>::symv(uplo_of(order, uplo), N, alpha, A, lda, qm::first_element(X, N, incX), incX, beta,
               qm::first_element(Y, N, incY), incY);
}

// One K serves both sides of the diagonal, so unlike gbmv there are no bandwidths to swap. A
// row-major upper band keeps element (i,j) at A[i*lda + j-i], exactly where a column-major lower
// band keeps (j,i).
template <class T>
void sbmv(const char *name, int order, int uplo, int N, int K, T alpha, const T *A, int lda,
          const T *X, int incX, T beta, T *Y, int incY) {
  if (!passes_printed(kSbmv, sym_args(order, uplo, N, K, lda, incX, incY), name)) return;
  // K and lda pass through unchanged in both orders.
  Drv<T>::sbmv(uplo_of(order, uplo), N, K, alpha, A, lda, qm::first_element(X, N, incX), incX, beta,
               qm::first_element(Y, N, incY), incY);
}

// Flipping uplo is enough for packed storage too. For N = 3 the row-major upper array holds 00 01
// 02 11 12 22, and the column-major lower array holds 00 10 20 11 21 22, which are the same values
// in the same places.
template <class T>
void spmv(const char *name, int order, int uplo, int N, T alpha, const T *Ap, const T *X,
          int incX, T beta, T *Y, int incY) {
  // A packed array has neither a bandwidth nor a leading dimension, so k and lda are both 0.
  if (!passes_printed(kSpmv, sym_args(order, uplo, N, 0, 0, incX, incY), name)) return;
  Drv<T>::spmv(uplo_of(order, uplo), N, alpha, Ap, qm::first_element(X, N, incX), incX, beta,
               qm::first_element(Y, N, incY), incY);
}

// The update x*x^T is its own transpose, so x is used as it stands in either order and only the
// triangle to be written changes.
template <class T>
void syr(const char *name, int order, int uplo, int N, T alpha, const T *X, int incX, T *A,
         int lda) {
  // The last 0 fills incy, as there is no second vector.
  if (!passes_printed(kSyr, sym_args(order, uplo, N, 0, lda, incX, 0), name)) return;
  Drv<T>::syr(uplo_of(order, uplo), N, alpha, qm::first_element(X, N, incX), incX, A, lda);
}

// The packed form of syr: the triangle flips in the same way, and Ap needs no leading dimension.
template <class T>
void spr(const char *name, int order, int uplo, int N, T alpha, const T *X, int incX, T *Ap) {
  // Here k, lda and incy are all filled with 0.
  if (!passes_printed(kSpr, sym_args(order, uplo, N, 0, 0, incX, 0), name)) return;
  Drv<T>::spr(uplo_of(order, uplo), N, alpha, qm::first_element(X, N, incX), incX, Ap);
}

// SYR2 and SPR2: the row-major view exchanges x and y.
template <class T, class Run>
void rank2(const Rule *rules, std::size_t count, const char *name, int order, int uplo, int N,
           int lda, const T *X, int incX, const T *Y, int incY, const Run &run) {
  // The table comes as a pointer and a count, so one template serves tables of different lengths;
  // the braces join them again for the check. SPR2 passes 0 for lda.
  if (!passes_printed({rules, count}, sym_args(order, uplo, N, 0, lda, incX, incY), name)) return;
  // Each pointer is moved with its own stride before the exchange below, and afterwards pointer
  // and stride must travel together.
  const T *x = qm::first_element(X, N, incX), *y = qm::first_element(Y, N, incY);
  // Element (i,j) receives alpha*(x_i*y_j + y_i*x_j). Seen by the driver as (j,i) with the vectors
  // exchanged, it is alpha*(y_j*x_i + x_j*y_i): the same two products in the same order. Run takes
  // the strides as parameters because they change places too.
  if (row(order)) run(flip_uplo(uplo), y, incY, x, incX);
  else run(uplo, x, incX, y, incY);
}

// The triangular routines: one check table per storage, the same mapping.
template <class T, class Run>
void triangular(const Rule *rules, std::size_t count, const char *name, int order, int uplo,
                int trans, int diag, int N, int K, int lda, T *X, int incX, const Run &run) {
  // The checks see the caller's uplo and trans, so this must come before the mapping in the call
  // to run.
  if (!passes_printed({rules, count}, tri_args(order, uplo, trans, diag, N, K, lda, incX), name))
    return;
  // The driver sees the transpose of A, so uplo and trans flip together: row-major upper NoTrans
  // becomes column-major lower Trans. Flipping just one of them would select the wrong triangle or
  // the wrong operation. Diag is not mapped, because transposing leaves the diagonal in place; the
  // callback passes it on itself. X is both input and result, hence the non-const pointer.
  run(uplo_of(order, uplo), trans_of(order, trans), qm::first_element(X, N, incX));
}

}  // namespace
}  // namespace qm::l2

using namespace qm::l2;

// One expansion defines eight entry points for a precision. #p and the adjacent literals join into
// the reported name, such as "cblas_sgbmv". The SYR2 and SPR2 callbacks capture N, alpha and the
// matrix by reference, which is sound because rank2 runs them before it returns; u and both
// vectors come in as parameters since rank2 may have flipped or exchanged them.
#define QM_CBLAS_REAL_L2(p, T)                                                                   \
  QM_API void cblas_##p##gbmv(const enum CBLAS_ORDER Order, const enum CBLAS_TRANSPOSE TransA,   \
                              const int M, const int N, const int KL, const int KU,            \
                              const T alpha, const T *A, const int lda, const T *X,            \
                              const int incX, const T beta, T *Y, const int incY) {            \
    gbmv<T>("cblas_" #p "gbmv", Order, TransA, M, N, KL, KU, alpha, A, lda, X, incX, beta, Y,    \
            incY);                                                                              \
  }                                                                                             \
  QM_API void cblas_##p##symv(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,          \
                              const int N, const T alpha, const T *A, const int lda,           \
                              const T *X, const int incX, const T beta, T *Y, const int incY) { \
    symv<T>("cblas_" #p "symv", Order, Uplo, N, alpha, A, lda, X, incX, beta, Y, incY);         \
  }                                                                                             \
  QM_API void cblas_##p##sbmv(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,          \
                              const int N, const int K, const T alpha, const T *A,             \
                              const int lda, const T *X, const int incX, const T beta, T *Y,   \
                              const int incY) {                                                \
    sbmv<T>("cblas_" #p "sbmv", Order, Uplo, N, K, alpha, A, lda, X, incX, beta, Y, incY);      \
  }                                                                                             \
  QM_API void cblas_##p##spmv(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,          \
                              const int N, const T alpha, const T *Ap, const T *X,             \
                              const int incX, const T beta, T *Y, const int incY) {            \
    spmv<T>("cblas_" #p "spmv", Order, Uplo, N, alpha, Ap, X, incX, beta, Y, incY);             \
  }                                                                                             \
  QM_API void cblas_##p##syr(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,           \
                             const int N, const T alpha, const T *X, const int incX, T *A,     \
                             const int lda) {                                                  \
    syr<T>("cblas_" #p "syr", Order, Uplo, N, alpha, X, incX, A, lda);                          \
  }                                                                                             \
  QM_API void cblas_##p##spr(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,           \
                             const int N, const T alpha, const T *X, const int incX, T *Ap) {  \
    spr<T>("cblas_" #p "spr", Order, Uplo, N, alpha, X, incX, Ap);                              \
  }                                                                                             \
  QM_API void cblas_##p##syr2(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,          \
                              const int N, const T alpha, const T *X, const int incX,          \
                              const T *Y, const int incY, T *A, const int lda) {               \
    rank2<T>(kSyr2, std::size(kSyr2), "cblas_" #p "syr2", Order, Uplo, N, lda, X, incX, Y, incY, \
             [&](int u, const T *x, int ix, const T *y, int iy) {                               \
               TVX_##p##syr2(u, N, alpha, x, ix, y, iy, A, lda);                                \
             });                                                                                \
  }                                                                                             \
  QM_API void cblas_##p##spr2(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,          \
                              const int N, const T alpha, const T *X, const int incX,          \
                              const T *Y, const int incY, T *Ap) {                             \
    rank2<T>(kSpr2, std::size(kSpr2), "cblas_" #p "spr2", Order, Uplo, N, 0, X, incX, Y, incY,   \
             [&](int u, const T *x, int ix, const T *y, int iy) {                               \
               TVX_##p##spr2(u, N, alpha, x, ix, y, iy, Ap);                                    \
             });                                                                                \
  }

// One expansion defines the full, band and packed entry points of one operation, so op = mv with p
// = s gives cblas_strmv, cblas_stbmv and cblas_stpmv. Both operations share the check table of
// their storage and differ only in the driver called. K is 0 for the full and packed forms, lda
// also for the packed one. The callback uses its own x, already moved, and not the caller's X.
#define QM_CBLAS_TRIANGULAR(p, T, op)                                                            \
  QM_API void cblas_##p##tr##op(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,        \
                                const enum CBLAS_TRANSPOSE TransA, const enum CBLAS_DIAG Diag,   \
                                const int N, const T *A, const int lda, T *X, const int incX) { \
    triangular<T>(kTrxv, std::size(kTrxv), "cblas_" #p "tr" #op, Order, Uplo, TransA, Diag, N,   \
                  0, lda, X, incX, [&](int u, int t, T *x) {                                    \
                    TVX_##p##tr##op(u, t, Diag, N, A, lda, x, incX);                            \
                  });                                                                           \
  }                                                                                             \
  QM_API void cblas_##p##tb##op(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,        \
                                const enum CBLAS_TRANSPOSE TransA, const enum CBLAS_DIAG Diag,   \
                                const int N, const int K, const T *A, const int lda, T *X,     \
                                const int incX) {                                              \
    triangular<T>(kTbxv, std::size(kTbxv), "cblas_" #p "tb" #op, Order, Uplo, TransA, Diag, N,   \
                  K, lda, X, incX, [&](int u, int t, T *x) {                                    \
                    TVX_##p##tb##op(u, t, Diag, N, K, A, lda, x, incX);                         \
                  });                                                                           \
  }                                                                                             \
  QM_API void cblas_##p##tp##op(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,        \
                                const enum CBLAS_TRANSPOSE TransA, const enum CBLAS_DIAG Diag,   \
                                const int N, const T *Ap, T *X, const int incX) {              \
    triangular<T>(kTpxv, std::size(kTpxv), "cblas_" #p "tp" #op, Order, Uplo, TransA, Diag, N,   \
                  0, 0, X, incX, [&](int u, int t, T *x) {                                      \
                    TVX_##p##tp##op(u, t, Diag, N, Ap, x, incX);                                \
                  });                                                                           \
  }

// These six expansions define 28 functions: eight for each precision, and three for each pair of
// precision and triangular operation.
QM_CBLAS_REAL_L2(s, float)
QM_CBLAS_REAL_L2(d, double)
QM_CBLAS_TRIANGULAR(s, float, mv)
QM_CBLAS_TRIANGULAR(d, double, mv)
QM_CBLAS_TRIANGULAR(s, float, sv)
QM_CBLAS_TRIANGULAR(d, double, sv)
