// cblas_csyr2k, cblas_zsyr2k, cblas_cher2k, cblas_zher2k: every check,
// then one driver call; a row-major call is the column-major update of the
// transposed view, with Uplo flipped and NoTrans exchanged with Trans or
// ConjTrans. HER2K's view is conjugated, which exchanges alpha and
// conj(alpha) between its two terms: the driver gets conj(alpha).
#include <quelmor/level3_complex.h>

#include "frame/check_reports.h"
#include "level3/complex/crank_checks.h"
#include "level3/complex/crank_mt.h"

namespace qm::l3c {
namespace {

using namespace rank_checks;

template <int Tx>
inline constexpr Rule kRank2K[] = {
    uplo_rule(2, kUPLOMsg),
    negative_rule<&Args::n>(4, kNItMsg),
    negative_rule<&Args::k>(5, kKItMsg),
    order_rule(1),
    trans_rule<Tx>(3),
    ld_n_rule<&Args::lda>(8, kLdaNMsg),
    ld_k_rule<&Args::lda>(8, kLdaKMsg),
    ld_n_rule<&Args::ldb>(10, kLdbNMsg),
    ld_k_rule<&Args::ldb>(10, kLdbKMsg),
    ld_rule<&Args::ldc, &Args::n>(13, kLdcNMsg),
};

// S: beta as the routine takes it (a pointer for SYR2K, real for HER2K).
template <class T, bool He, class S>
void rank_2k_front(const char *name, int Order, int Uplo, int Trans, int N, int K,
                   const void *alpha, const void *A, int lda, const void *B, int ldb, S beta,
                   void *C, int ldc) {
  constexpr int tx = He ? CblasConjTrans : CblasTrans;
  const Args a{.order = Order, .uplo = Uplo, .trans_a = Trans, .n = N, .k = K, .lda = lda,
               .ldb = ldb, .ldc = ldc};
  if (!passes_printed(kRank2K<tx>, a, name)) return;
  const bool row = Order == CblasRowMajor;
  const int uplo = row ? flip_uplo(Uplo) : Uplo, trans = row ? row_major_trans(Trans, tx) : Trans;
  const T *pa = static_cast<const T *>(A), *pb = static_cast<const T *>(B);
  T *pc = static_cast<T *>(C);
  T al = *static_cast<const T *>(alpha);
  if constexpr (He) {
    if (row) al.imag = -al.imag;
    her2k_driver<T>(uplo, trans, N, K, &al, pa, lda, pb, ldb, beta, pc, ldc);
  } else {
    syr2k_driver<T>(uplo, trans, N, K, &al, pa, lda, pb, ldb, static_cast<const T *>(beta), pc,
                    ldc);
  }
}

}  // namespace
}  // namespace qm::l3c

#define QM_RANK_2K_FRONT(name, T, He, S)                                                      \
  QM_API void name(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,                 \
                   const enum CBLAS_TRANSPOSE Trans, const int N, const int K,               \
                   const void *alpha, const void *A, const int lda, const void *B,           \
                   const int ldb, S beta, void *C, const int ldc) {                    \
    qm::l3c::rank_2k_front<T, He>(#name, Order, Uplo, Trans, N, K, alpha, A, lda, B, ldb, \
                                     beta, C, ldc);                                          \
  }
QM_RANK_2K_FRONT(cblas_csyr2k, qm::ccomplex, false, const void *)
QM_RANK_2K_FRONT(cblas_zsyr2k, qm::zcomplex, false, const void *)
QM_RANK_2K_FRONT(cblas_cher2k, qm::ccomplex, true, const float)
QM_RANK_2K_FRONT(cblas_zher2k, qm::zcomplex, true, const double)
#undef QM_RANK_2K_FRONT
