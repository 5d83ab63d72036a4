/*
 * Forms the general product W in a workspace, then merges it into one triangle of C through the
 * put routine chosen by beta. Each step that can decline runs before C is first written, so a
 * caller may retry the block in smaller pieces. An empty product still passes through the merge,
 * because beta has to be applied to C.
 */
#include "core/syr2k_leaf.h"

#include "core/gemm_pair.h"
#include "core/leaf_common.h"
#include "core/syr2k_put.h"
#include "matrix/gescal.h"

namespace qm::core {
namespace {

// The last two kinds are instantiated for SYR2K only; with Herm they write nothing, so a Hermitian
// beta must classify as one of the first three.
template <class T, bool Herm, Uplo U>
void put(int N, const T *W, const T *beta, T *C, int ldc) {
  switch (put_kind<T, Herm>(*beta)) {
    case PutBeta::B0: return syr2k_put<T, Herm, U, PutBeta::B0>(N, W, beta, C, ldc);
    case PutBeta::B1: return syr2k_put<T, Herm, U, PutBeta::B1>(N, W, beta, C, ldc);
    case PutBeta::BXi0: return syr2k_put<T, Herm, U, PutBeta::BXi0>(N, W, beta, C, ldc);
    case PutBeta::Bn1:
      if constexpr (!Herm) return syr2k_put<T, Herm, U, PutBeta::Bn1>(N, W, beta, C, ldc);
      break;
    case PutBeta::BX:
      if constexpr (!Herm) return syr2k_put<T, Herm, U, PutBeta::BX>(N, W, beta, C, ldc);
      break;
  }
}

}  // namespace

template <class T, bool Herm, Uplo U, bool Tr>
int syr2k_leaf(int N, int K, const void *alpha, const void *A, int lda, const void *B, int ldb,
               const void *beta, void *C, int ldc) {
  // W = alpha·A·op(B) (letter N) or alpha·op(A)·B, op the transpose or
  // the conjugate transpose.
  constexpr Op opA = Tr ? (Herm ? Op::C : Op::T) : Op::N;
  constexpr Op opB = Tr ? Op::N : (Herm ? Op::C : Op::T);
  const T al = *static_cast<const T *>(alpha), be = *static_cast<const T *>(beta);
  // Returning here also keeps a negative N from becoming a huge size_t below.
  if (N < 1) return 0;
  // N is widened before multiplying, as N·N can overflow int. In single complex, 2896² values of 8
  // bytes take 67,094,528 bytes, just under the cap of 67,108,864; 2897 passes it.
  const std::size_t bytes = bytes_of(static_cast<std::size_t>(N) * static_cast<std::size_t>(N), sizeof(T));
  if (bytes > kSyr2kLeafCap) return 1;
  Work w;
  if (!w.take(bytes)) return 1;
  T *W = w.as<T>();
  const T zero{0, 0};
  if (K < 1)  // the GEMM would leave W as it found it
    matrix::gezero(N, N, W, N);
  else if (gemm_pair<T, opA, opB>(N, N, K, &al, static_cast<const T *>(A), lda, static_cast<const T *>(B), ldb,
                                  &zero, W, N) != 0)
    return 1;
  put<T, Herm, U>(N, W, &be, static_cast<T *>(C), ldc);
  return 0;
}

#define QM_MEMBER(P, Herm, Ul, Tr) \
  template decltype(syr2k_leaf<P, Herm, Uplo::Ul, Tr>) syr2k_leaf<P, Herm, Uplo::Ul, Tr>;
#define QM_KIND(P, Herm) \
  QM_MEMBER(P, Herm, L, false) QM_MEMBER(P, Herm, L, true) QM_MEMBER(P, Herm, U, false) QM_MEMBER(P, Herm, U, true)
QM_CORE_LEAF_KINDS(QM_KIND)
#undef QM_KIND
#undef QM_MEMBER

}  // namespace qm::core
