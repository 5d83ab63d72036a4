/*
 * Forms the whole product W with the threaded GEMM, then folds W and its mirror into one triangle
 * of C on the calling thread. Both declining returns come before the first write to C, so the
 * caller can still take another route with beta unapplied. The tree must be joined before the
 * fold, which reads all of W.
 */
#include "core/precision.h"
#include "core/ptgemm.h"
#include "core/ptsyr2k.h"
#include "core/serial_drivers.h"
#include "core/syr2k_leaf.h"
#include "core/syr2k_put.h"
#include "core/work.h"

namespace qm::core {

template <class T, bool Herm>
int ptr2k_nt(int nthreads, pthread_attr_t *attr, int Uplo, int Trans, int TransT, int N, int K, const void *alpha,
             const void *A, int lda, const void *B, int ldb, const void *beta, void *C, int ldc) {
  if (N < 1) return 0;
  const std::size_t bytes = bytes_of(bytes_of(static_cast<std::size_t>(N), static_cast<std::size_t>(N)), sizeof(T));
  // N is widened before the multiplication, so N·N is not formed in int. For double complex, N =
  // 2048 gives exactly 64 MiB and passes; 2049 is declined.
  if (bytes > kSyr2kLeafCap) return 1;  // the put's W has the leaves' limit
  // The GEMM tree is given the address of al, so this copy has to outlive the join below.
  const T al = *static_cast<const T *>(alpha), be = *static_cast<const T *>(beta);
  const auto uplo = Uplo == CblasUpper ? CblasUpper : CblasLower;
  const auto tr = Trans == CblasNoTrans ? CblasNoTrans : CblasTrans;
  T *Cm = static_cast<T *>(C);
  const T *Am = static_cast<const T *>(A), *Bm = static_cast<const T *>(B);
  // No product to fold in: beta alone, as the serial driver settles it,
  // without a workspace that nothing would write.
  if (K < 1) {
    if constexpr (Herm) her2k<T, true>(uplo, tr, N, K, &al, Am, lda, Bm, ldb, be.real, Cm, ldc);
    else syr2k<T, true>(uplo, tr, N, K, &al, Am, lda, Bm, ldb, &be, Cm, ldc);
    return 0;
  }
  Work W(bytes);
  if (!W) return 1;
  const T zero{0, 0};
  const bool plain = Trans == CblasNoTrans;
  const auto tt = static_cast<CBLAS_TRANSPOSE>(TransT);
  // The transposed factor gets TransT itself, not tr, which has lost any conjugation.
  TVX_thread_node_t *root = ptgemm_nt<T>(nthreads, attr, plain ? CblasNoTrans : tt, plain ? tt : CblasNoTrans, N,
                                         N, K, &al, A, lda, B, ldb, &zero, W.as<T>(), N);
  TVX_join_tree(root);
  TVX_free_tree(root);
  if (uplo == CblasUpper) syr2k_put_by_beta<T, Herm, Uplo::U>(N, W.as<T>(), &be, Cm, ldc);
  else syr2k_put_by_beta<T, Herm, Uplo::L>(N, W.as<T>(), &be, Cm, ldc);
  return 0;
}

#define QM_PTR2K_NT(T, H)                                                                                         \
  template int ptr2k_nt<T, H>(int, pthread_attr_t *, int, int, int, int, int, const void *, const void *, int, \
                              const void *, int, const void *, void *, int);
QM_PTR2K_NT(ccomplex, false)
QM_PTR2K_NT(ccomplex, true)
QM_PTR2K_NT(zcomplex, false)
QM_PTR2K_NT(zcomplex, true)
#undef QM_PTR2K_NT

}  // namespace qm::core
