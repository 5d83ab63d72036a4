/*
 * Fixes the op pair at compile time and runs gemm_chain with one_pair set, so a failed chunk is
 * reported under the pair's own path.
 */
#include "core/gemm_pair.h"

#include "core/gemm_chain.h"

namespace qm::core {

template <class T, Op A_, Op B_>
int gemm_pair(int M, int N, int K, const T *alpha, const T *A, int lda, const T *B, int ldb, const T *beta,
              T *C, int ldc) {
  // Not interchangeable with gemm_status: K = 0 with beta = 2 doubles C there and leaves it alone
  // here. alpha and beta are not dereferenced before this return.
  if (M <= 0 || N <= 0 || K <= 0) return 0;
  return gemm_chain<T>(A_, B_, true, M, N, K, *alpha, A, lda, B, ldb, *beta, C, ldc);
}

template <class T, Op A_, Op B_>
int gemm_pair_rb(int M, int N, int K, const void *alpha, const void *A, int lda, const void *B, int ldb,
                 const void *beta, void *C, int ldc) {
  return gemm_pair<T, A_, B_>(M, N, K, static_cast<const T *>(alpha), static_cast<const T *>(A), lda,
                              static_cast<const T *>(B), ldb, static_cast<const T *>(beta),
                              static_cast<T *>(C), ldc);
}

// Instantiating the erased form through GemmSlot makes a signature that drifts from the slot type
// fail to compile.
#define QM_GEMM_PAIR(E, OA, OB)                                                                       \
  template int gemm_pair<E, Op::OA, Op::OB>(int, int, int, const E *, const E *, int, const E *, int, \
                                            const E *, E *, int);                                     \
  template GemmSlot gemm_pair_rb<E, Op::OA, Op::OB>;
// These five pairs are the non-null entries of kPairPath in gemm_chain.cpp; another pair would be
// reported under the general path.
#define QM_GEMM_PAIRS(E) \
  QM_GEMM_PAIR(E, N, N)  \
  QM_GEMM_PAIR(E, N, T)  \
  QM_GEMM_PAIR(E, T, N)  \
  QM_GEMM_PAIR(E, N, C)  \
  QM_GEMM_PAIR(E, C, N)
QM_GEMM_PAIRS(ccomplex)
QM_GEMM_PAIRS(zcomplex)
#undef QM_GEMM_PAIRS
#undef QM_GEMM_PAIR

}  // namespace qm::core
