// cblas_csyrk, cblas_zsyrk, cblas_cherk, cblas_zherk: every check, then
// one driver call; a row-major call is the column-major update of the
// transposed view, with Uplo flipped and NoTrans exchanged with Trans
// (SYRK) or ConjTrans (HERK; the view of a Hermitian C is its conjugate,
// again Hermitian, and the scalars are real).
#include <quelmor/level3_complex.h>

#include "frame/check_reports.h"
#include "level3/complex/crank_checks.h"
#include "level3/complex/crank_mt.h"

namespace qm::l3c {
namespace {

using namespace rank_checks;

template <int Tx>
inline constexpr Rule kRankK[] = {
    uplo_rule(2, kUPLOMsg),
    negative_rule<&Args::n>(4, kNItMsg),
    negative_rule<&Args::k>(5, kKItMsg),
    order_rule(1),
    trans_rule<Tx>(3),
    ld_n_rule<&Args::lda>(8, kLdaNMsg),
    ld_k_rule<&Args::lda>(8, kLdaKMsg),
    ld_rule<&Args::ldc, &Args::n>(11, kLdcNMsg),
};

// S: the scalars as the routine takes them (a pointer for SYRK, real for HERK).
template <class T, bool He, class S>
void rank_k_front(const char *name, int Order, int Uplo, int Trans, int N, int K, S alpha,
                  const void *A, int lda, S beta, void *C, int ldc) {
  constexpr int tx = He ? CblasConjTrans : CblasTrans;
  const Args a{.order = Order, .uplo = Uplo, .trans_a = Trans, .n = N, .k = K, .lda = lda,
               .ldc = ldc};
  if (!passes_printed(kRankK<tx>, a, name)) return;
  const bool row = Order == CblasRowMajor;
  const int uplo = row ? flip_uplo(Uplo) : Uplo, trans = row ? row_major_trans(Trans, tx) : Trans;
  const T *pa = static_cast<const T *>(A);
  T *pc = static_cast<T *>(C);
  if constexpr (He) herk_driver<T>(uplo, trans, N, K, alpha, pa, lda, beta, pc, ldc);
  else
    syrk_driver<T>(uplo, trans, N, K, static_cast<const T *>(alpha), pa, lda,
                   static_cast<const T *>(beta), pc, ldc);
}

}  // namespace
}  // namespace qm::l3c

#define QM_RANK_K_FRONT(name, T, He, S)                                                        \
  QM_API void name(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,                  \
                   const enum CBLAS_TRANSPOSE Trans, const int N, const int K, S alpha, \
                   const void *A, const int lda, S beta, void *C, const int ldc) {      \
    qm::l3c::rank_k_front<T, He>(#name, Order, Uplo, Trans, N, K, alpha, A, lda, beta, C,  \
                                    ldc);                                                     \
  }
QM_RANK_K_FRONT(cblas_csyrk, qm::ccomplex, false, const void *)
QM_RANK_K_FRONT(cblas_zsyrk, qm::zcomplex, false, const void *)
QM_RANK_K_FRONT(cblas_cherk, qm::ccomplex, true, const float)
QM_RANK_K_FRONT(cblas_zherk, qm::zcomplex, true, const double)
#undef QM_RANK_K_FRONT
