// CBLAS front ends of complex TRSM and TRMM: the checks of the real ones,
// then the row-major mapping (the side and the triangle flip, M and N
// exchange; TransA passes unchanged, a conjugate stays a conjugate of the
// same stored values) and one driver call.
#include <quelmor/frame.h>
#include <quelmor/level3_complex.h>

#include "frame/check_reports.h"
#include "level3/complex_tri/ctri.h"
#include "level3/tri/tri_rules.h"

namespace {

using namespace qm::checks;

enum class Op { solve, multiply };

template <Op O, class T>
void ctriangular3(const char *routine, int Order, int Side, int Uplo, int TransA, int Diag, int M,
                  int N, const void *alpha, const void *A, int lda, void *B, int ldb) {
  const Args a{.order = Order, .side = Side, .uplo = Uplo, .trans_a = TransA, .diag = Diag,
               .m = M, .n = N, .lda = lda, .ldb = ldb};
  if (!passes_printed(kTrxm, a, routine)) return;
  int side = Side, uplo = Uplo, m = M, n = N;
  if (Order == CblasRowMajor) side = flip_side(Side), uplo = flip_uplo(Uplo), m = N, n = M;
  const T *al = static_cast<const T *>(alpha);
  const T *Ap = static_cast<const T *>(A);
  T *Bp = static_cast<T *>(B);
  if constexpr (O == Op::solve)
    qm::ctri::trsm_mt<T>(side, uplo, TransA, Diag, m, n, al, Ap, lda, Bp, ldb, MORVA_NTHREADS());
  else
    qm::ctri::trmm_mt<T>(side, uplo, TransA, Diag, m, n, al, Ap, lda, Bp, ldb, MORVA_NTHREADS());
}

}  // namespace

#define QM_CBLAS_CTRI3(p, T, name, O)                                                           \
  QM_API void cblas_##p##name(const enum CBLAS_ORDER Order, const enum CBLAS_SIDE Side,         \
                              const enum CBLAS_UPLO Uplo, const enum CBLAS_TRANSPOSE TransA,    \
                              const enum CBLAS_DIAG Diag, const int M, const int N,             \
                              const void *alpha, const void *A, const int lda, void *B,         \
                              const int ldb) {                                                  \
    ctriangular3<O, T>("cblas_" #p #name, Order, Side, Uplo, TransA, Diag, M, N, alpha, A, lda, \
                       B, ldb);                                                                 \
  }
QM_CBLAS_CTRI3(c, qm::ccomplex, trsm, Op::solve)
QM_CBLAS_CTRI3(z, qm::zcomplex, trsm, Op::solve)
QM_CBLAS_CTRI3(c, qm::ccomplex, trmm, Op::multiply)
QM_CBLAS_CTRI3(z, qm::zcomplex, trmm, Op::multiply)
#undef QM_CBLAS_CTRI3
