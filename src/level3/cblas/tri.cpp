// CBLAS front ends of the triangular Level 3 routines, real and complex:
// every check, the row-major mapping (a row-major B is the column-major
// Bt: the side and the triangle flip, M and N exchange; TransA passes
// unchanged, a conjugate stays a conjugate of the same stored values),
// then one driver call. Complex scalars come by pointer and are read by
// the driver only.
#include <quelmor/frame.h>
#include <quelmor/level3.h>
#include <quelmor/level3_complex.h>

#include "frame/check_reports.h"
#include "level3/tri/tri_rules.h"
#include "level3/tri/trsm_mt.h"

namespace {

using namespace qm::checks;
using qm::tri::Scalar;

enum class Op { solve, multiply };

template <Op O, class T>
void triangular3(const char *routine, int Order, int Side, int Uplo, int TransA, int Diag, int M,
                 int N, Scalar<T> alpha, const T *A, int lda, T *B, int ldb) {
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

// The element type of each routine and how its arguments come (values
// and typed pointers, or void pointers).
template <class T>
struct Args3 {
  using S = T;
  using P = const T *;
  using Q = T *;
  static T scalar(T v) { return v; }
};
template <class T>
struct VoidArgs3 {
  using S = const void *;
  using P = const void *;
  using Q = void *;
  static const T *scalar(const void *p) { return static_cast<const T *>(p); }
};

}  // namespace

#define QM_CBLAS_TRI3(p, T, W, name, O)                                                         \
  QM_API void cblas_##p##name(const enum CBLAS_ORDER Order, const enum CBLAS_SIDE Side,         \
                              const enum CBLAS_UPLO Uplo, const enum CBLAS_TRANSPOSE TransA,    \
                              const enum CBLAS_DIAG Diag, const int M, const int N,             \
                              const W<T>::S alpha, const W<T>::P A, const int lda, W<T>::Q B,   \
                              const int ldb) {                                                  \
    triangular3<O, T>("cblas_" #p #name, Order, Side, Uplo, TransA, Diag, M, N,                 \
                      W<T>::scalar(alpha), static_cast<const T *>(A), lda, static_cast<T *>(B), \
                      ldb);                                                                     \
  }
QM_CBLAS_TRI3(s, float, Args3, trsm, Op::solve)
QM_CBLAS_TRI3(d, double, Args3, trsm, Op::solve)
QM_CBLAS_TRI3(c, qm::ccomplex, VoidArgs3, trsm, Op::solve)
QM_CBLAS_TRI3(z, qm::zcomplex, VoidArgs3, trsm, Op::solve)
QM_CBLAS_TRI3(s, float, Args3, trmm, Op::multiply)
QM_CBLAS_TRI3(d, double, Args3, trmm, Op::multiply)
QM_CBLAS_TRI3(c, qm::ccomplex, VoidArgs3, trmm, Op::multiply)
QM_CBLAS_TRI3(z, qm::zcomplex, VoidArgs3, trmm, Op::multiply)
#undef QM_CBLAS_TRI3
