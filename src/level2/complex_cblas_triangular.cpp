// cblas_{c,z}{tr,tb,tp}{mv,sv}: the checks of the real triangular tables
// (the same positions and messages), the move of a negative-stride x, and
// the column-major call. A row-major array is the column-major array of
// the transpose of the other triangle: Uplo flips, NoTrans and Trans swap,
// ConjTrans becomes the conjugate without transpose.
#include "frame/check_reports.h"
#include "level2/complex_triangular.h"
#include "level2/real_rules.h"
#include <quelmor/level2_complex.h>

namespace qm::l2 {
namespace {

// Checks the arguments, turns a row-major call into the column-major one and hands run the
// converted Uplo, TransA and x. Diag, K and lda need no conversion: transposing keeps the
// diagonal, and row i of an upper band, stored diagonal first, is already column i of a lower
// band.
template <class T, class Run>
void ctriangular(std::span<const Rule> rules, const char *name, int order, int uplo, int trans,
                 int diag, int N, int K, int lda, void *X, int incX, const Run &run) {
  // Holds the arguments as the caller gave them, so the check judges the caller's own Uplo and
  // TransA and not the flipped ones.
  const Args a{.order = order, .uplo = uplo, .trans_a = trans, .diag = diag, .n = N, .k = K,
               .lda = lda, .incx = incX};
  // A failed check ends the call before run is reached, so x keeps its contents.
  if (!passes_printed(rules, a, name)) return;
  const bool row = order == CblasRowMajor;
  // For row-major, upper with NoTrans becomes lower with Trans. The pointer must agree with the
  // sign of incX: for N = 3 and incX = -2 the first element treated is X + 4, and the walk goes 4,
  // 2, 0.
  run(row ? flip_uplo(uplo) : uplo, row ? flip_trans(trans, Elem::complex) : trans,
      qm::first_element(static_cast<T *>(X), N, incX));
}

}  // namespace
}  // namespace qm::l2

using namespace qm::l2;

// The lambda captures by reference, which holds because ctriangular calls it before returning. The
// tr and tp forms have no bandwidth and tp has no leading dimension, so zeros fill those fields of
// Args.
#define QM_CBLAS_CTRIANGULAR(p, T, op)                                                          \
  QM_API void cblas_##p##tr##op(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,        \
                                const enum CBLAS_TRANSPOSE TransA, const enum CBLAS_DIAG Diag,   \
                                const int N, const void *A, const int lda, void *X,            \
                                const int incX) {                                              \
    ctriangular<T>(kTrxv, "cblas_" #p "tr" #op, Order, Uplo, TransA, Diag, N, 0, lda, X, incX,  \
                   [&](int u, int t, T *x) {                                                    \
                     TVX_##p##tr##op(u, t, Diag, N, static_cast<const T *>(A), lda, x, incX);   \
                   });                                                                          \
  }                                                                                             \
  QM_API void cblas_##p##tb##op(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,        \
                                const enum CBLAS_TRANSPOSE TransA, const enum CBLAS_DIAG Diag,   \
                                const int N, const int K, const void *A, const int lda,        \
                                void *X, const int incX) {                                     \
    ctriangular<T>(kTbxv, "cblas_" #p "tb" #op, Order, Uplo, TransA, Diag, N, K, lda, X, incX,  \
                   [&](int u, int t, T *x) {                                                    \
                     TVX_##p##tb##op(u, t, Diag, N, K, static_cast<const T *>(A), lda, x,       \
                                     incX);                                                     \
                   });                                                                          \
  }                                                                                             \
  QM_API void cblas_##p##tp##op(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,        \
                                const enum CBLAS_TRANSPOSE TransA, const enum CBLAS_DIAG Diag,   \
                                const int N, const void *Ap, void *X, const int incX) {        \
    ctriangular<T>(kTpxv, "cblas_" #p "tp" #op, Order, Uplo, TransA, Diag, N, 0, 0, X, incX,    \
                   [&](int u, int t, T *x) {                                                    \
                     TVX_##p##tp##op(u, t, Diag, N, static_cast<const T *>(Ap), x, incX);       \
                   });                                                                          \
  }
// Each line defines the tr, tb and tp entry points for one type and one operation, mv for the
// product and sv for the solve; this one gives cblas_ctrmv, cblas_ctbmv and cblas_ctpmv.
QM_CBLAS_CTRIANGULAR(c, qm::ccomplex, mv)
QM_CBLAS_CTRIANGULAR(z, qm::zcomplex, mv)
QM_CBLAS_CTRIANGULAR(c, qm::ccomplex, sv)
QM_CBLAS_CTRIANGULAR(z, qm::zcomplex, sv)
