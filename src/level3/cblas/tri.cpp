// CBLAS front ends of the real triangular Level 3 routines: every check,
// the row-major mapping (a row-major B is the column-major Bt: the side and
// the triangle flip, M and N exchange), then one driver call.
#include <quelmor/frame.h>
#include <quelmor/level3.h>

#include "frame/check_reports.h"
#include "level3/tri/tri_rules.h"
#include "level3/tri/trsm_mt.h"

namespace {

using namespace qm::checks;

enum class Op { solve, multiply };

template <Op O, class T>
void triangular3(const char *routine, int Order, int Side, int Uplo, int TransA, int Diag, int M,
                 int N, T alpha, const T *A, int lda, T *B, int ldb) {
  const Args a{.order = Order, .side = Side, .uplo = Uplo, .trans_a = TransA, .diag = Diag,
               .m = M, .n = N, .lda = lda, .ldb = ldb};
  if (!passes_printed(kTrxm, a, routine)) return;
  int side = Side, uplo = Uplo, m = M, n = N;
  if (Order == CblasRowMajor) side = flip_side(Side), uplo = flip_uplo(Uplo), m = N, n = M;
  if constexpr (O == Op::solve)
    qm::tri::trsm_mt<T>(side, uplo, TransA, Diag, m, n, alpha, A, lda, B, ldb, MORVA_NTHREADS());
  else
    qm::tri::trmm_mt<T>(side, uplo, TransA, Diag, m, n, alpha, A, lda, B, ldb, MORVA_NTHREADS());
}

}  // namespace

#define QM_CBLAS_TRI3(p, T, name, O)                                                           \
  QM_API void cblas_##p##name(const enum CBLAS_ORDER Order, const enum CBLAS_SIDE Side,        \
                              const enum CBLAS_UPLO Uplo, const enum CBLAS_TRANSPOSE TransA,   \
                              const enum CBLAS_DIAG Diag, const int M, const int N,            \
                              const T alpha, const T *A, const int lda, T *B, const int ldb) { \
    triangular3<O, T>("cblas_" #p #name, Order, Side, Uplo, TransA, Diag, M, N, alpha, A, lda, \
                      B, ldb);                                                                 \
  }
QM_CBLAS_TRI3(s, float, trsm, Op::solve)
QM_CBLAS_TRI3(d, double, trsm, Op::solve)
QM_CBLAS_TRI3(s, float, trmm, Op::multiply)
QM_CBLAS_TRI3(d, double, trmm, Op::multiply)
#undef QM_CBLAS_TRI3
