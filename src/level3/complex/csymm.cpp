// cblas_csymm, cblas_zsymm, cblas_chemm, cblas_zhemm: every check, then
// one driver call; a row-major call is the column-major product of the
// transposes, with Side and Uplo flipped (for HEMM the flipped triangle
// holds the conjugate of S, again Hermitian).
#include <quelmor/level3_complex.h>

#include "frame/check_reports.h"
#include "level3/complex/csymm_mt.h"

namespace qm::l3c {
namespace {

using namespace qm::checks;

// The first number of each rule is the parameter's position in the CBLAS argument list, so lda is
// 8, ldb 10 and ldc 13. lda is held to the order of S, M for Left and N for Right, in both storage
// orders because S is square. ldb and ldc are held to M by columns and to N by rows.
inline constexpr Rule kSymm[] = {
    order_rule(1),
    side_rule<valid_order>(2),
    ld_rule<&Args::lda, &Args::m, all<valid_order, is<&Args::side, CblasLeft>>>(8, kLdaMMsg),
    ld_rule<&Args::lda, &Args::n, all<valid_order, is<&Args::side, CblasRight>>>(8, kLdaNMsg),
    ld_rule<&Args::ldb, &Args::m, col_major>(10, kLdbMMsg),
    ld_rule<&Args::ldb, &Args::n, row_major>(10, kLdbNMsg),
    ld_rule<&Args::ldc, &Args::m, col_major>(13, kLdcMMsg),
    ld_rule<&Args::ldc, &Args::n, row_major>(13, kLdcNMsg),
    uplo_rule(3, kUPLOMsg),
    negative_rule<&Args::m>(4, kMItMsg),
    negative_rule<&Args::n>(5, kNItMsg),
};

template <class T, bool He>
void symm_front(const char *name, int Order, int Side, int Uplo, int M, int N, const void *alpha,
                const void *A, int lda, const void *B, int ldb, const void *beta, void *C,
                int ldc) {
  const Args a{.order = Order, .side = Side, .uplo = Uplo, .m = M, .n = N, .lda = lda, .ldb = ldb,
               .ldc = ldc};
  // A failed check returns before any scalar or matrix element is read, so C keeps its contents
  // and the flips below work on a Side and Uplo that were checked.
  if (!passes_printed(kSymm, a, name)) return;
  const T *al = static_cast<const T *>(alpha), *be = static_cast<const T *>(beta);
  const T *pa = static_cast<const T *>(A), *pb = static_cast<const T *>(B);
  T *pc = static_cast<T *>(C);
  // alpha and beta pass unchanged, since a plain transpose conjugates nothing. Row-major Left with
  // M = 2 and N = 3 becomes Right on a 3 x 2 C, and S keeps order 2, the size lda was checked
  // against.
  if (Order == CblasRowMajor)
    symm_driver<T, He>(flip_side(Side), flip_uplo(Uplo), N, M, al, pa, lda, pb, ldb, be, pc, ldc);
  else
    symm_driver<T, He>(Side, Uplo, M, N, al, pa, lda, pb, ldb, be, pc, ldc);
}

}  // namespace
}  // namespace qm::l3c

// #name passes the entry point's own name down, so a failed check is reported under the routine
// the user called.
#define QM_SYMM_FRONT(name, T, He)                                                            \
  QM_API void name(const enum CBLAS_ORDER Order, const enum CBLAS_SIDE Side,                  \
                   const enum CBLAS_UPLO Uplo, const int M, const int N, const void *alpha,   \
                   const void *A, const int lda, const void *B, const int ldb,                \
                   const void *beta, void *C, const int ldc) {                                \
    qm::l3c::symm_front<T, He>(#name, Order, Side, Uplo, M, N, alpha, A, lda, B, ldb, beta, C, \
                               ldc);                                                          \
  }
QM_SYMM_FRONT(cblas_csymm, qm::ccomplex, false)
QM_SYMM_FRONT(cblas_zsymm, qm::zcomplex, false)
QM_SYMM_FRONT(cblas_chemm, qm::ccomplex, true)
QM_SYMM_FRONT(cblas_zhemm, qm::zcomplex, true)
#undef QM_SYMM_FRONT
