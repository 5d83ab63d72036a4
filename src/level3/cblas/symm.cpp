// CBLAS front ends of the real symmetric product: the checks in their
// order, then the row-major mapping (S is its own transpose, so Side and
// Uplo flip and M and N trade places).
#include <quelmor/frame.h>
#include <quelmor/level3.h>

#include "frame/check_reports.h"
#include "level3/symm/symm_tile.h"

namespace {

using namespace qm::checks;

inline constexpr Rule kSymm[] = {
    order_rule(1),
    side_rule<valid_order>(2),
    ld_rule<&Args::lda, &Args::m, all<valid_order, left_side>>(8, kLdaMMsg),
    ld_rule<&Args::lda, &Args::n, all<valid_order, right_side>>(8, kLdaNMsg),
    ld_rule<&Args::ldb, &Args::m, col_major>(10, kLdbMMsg),
    ld_rule<&Args::ldb, &Args::n, row_major>(10, kLdbNMsg),
    ld_rule<&Args::ldc, &Args::m, col_major>(13, kLdcMMsg),
    ld_rule<&Args::ldc, &Args::n, row_major>(13, kLdcNMsg),
    uplo_rule(3, kUPLOMsg),
    negative_rule<&Args::m>(4, kMItMsg),
    negative_rule<&Args::n>(5, kNItMsg),
};

template <class T>
void symm(const char *name, int Order, int Side, int Uplo, int M, int N, T alpha, const T *A,
          int lda, const T *B, int ldb, T beta, T *C, int ldc) {
  const Args a{.order = Order, .side = Side, .uplo = Uplo, .m = M, .n = N, .lda = lda, .ldb = ldb,
               .ldc = ldc};
  if (!passes_printed(kSymm, a, name)) return;
  if (Order == CblasRowMajor)
    qm::l3::symm_mt<T>(flip_side(Side), flip_uplo(Uplo), N, M, alpha, A, lda, B, ldb, beta, C, ldc,
                       MORVA_NTHREADS());
  else
    qm::l3::symm_mt<T>(Side, Uplo, M, N, alpha, A, lda, B, ldb, beta, C, ldc, MORVA_NTHREADS());
}

}  // namespace

QM_API void cblas_ssymm(const enum CBLAS_ORDER Order, const enum CBLAS_SIDE Side,
                        const enum CBLAS_UPLO Uplo, const int M, const int N, const float alpha,
                        const float *A, const int lda, const float *B, const int ldb,
                        const float beta, float *C, const int ldc) {
  symm<float>("cblas_ssymm", Order, Side, Uplo, M, N, alpha, A, lda, B, ldb, beta, C, ldc);
}
QM_API void cblas_dsymm(const enum CBLAS_ORDER Order, const enum CBLAS_SIDE Side,
                        const enum CBLAS_UPLO Uplo, const int M, const int N, const double alpha,
                        const double *A, const int lda, const double *B, const int ldb,
                        const double beta, double *C, const int ldc) {
  symm<double>("cblas_dsymm", Order, Side, Uplo, M, N, alpha, A, lda, B, ldb, beta, C, ldc);
}
