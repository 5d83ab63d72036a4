#include "core/gemm_chain.h"

#include <algorithm>

#include "core/algorithm.h"
#include "core/copy_to_block.h"
#include "core/gemm.h"
#include "core/gemm_plain.h"
#include "core/nocopy_gemm.h"
#include "core/real_split.h"
#include "core/small_k.h"
#include "frame/error.h"

namespace qm::core {
namespace {

// The conditions, by op(A) and op(B) (N, T, C).
constexpr const char *kCondition[3][3] = {
    {"mmNC(CblasNoTrans, CblasNoTrans, M, N, Kp, alpha, A, lda, B, ldb, bet, C, ldc) == 0",
     "mmNC(CblasNoTrans, CblasTrans, M, N, Kp, alpha, A, lda, B, ldb, bet, C, ldc) == 0",
     "mmNC(CblasNoTrans, CblasConjTrans, M, N, Kp, alpha, A, lda, B, ldb, bet, C, ldc) == 0"},
    {"mmNC(CblasTrans, CblasNoTrans, M, N, Kp, alpha, A, lda, B, ldb, bet, C, ldc) == 0",
     "mmNC(CblasTrans, CblasTrans, M, N, Kp, alpha, A, lda, B, ldb, bet, C, ldc) == 0",
     "mmNC(CblasTrans, CblasConjTrans, M, N, Kp, alpha, A, lda, B, ldb, bet, C, ldc) == 0"},
    {"mmNC(CblasConjTrans, CblasNoTrans, M, N, Kp, alpha, A, lda, B, ldb, bet, C, ldc) == 0",
     "mmNC(CblasConjTrans, CblasTrans, M, N, Kp, alpha, A, lda, B, ldb, bet, C, ldc) == 0",
     "mmNC(CblasConjTrans, CblasConjTrans, M, N, Kp, alpha, A, lda, B, ldb, bet, C, ldc) == 0"}};

// Source paths by precision (single, double): TVX_?gemm's, then the
// one-pair GEMMs' by op(A) and op(B) (null where there is none).
constexpr const char *kAllPath[2] = {"BLAS/Tuned/Level 3/Single Complex/Intel/TVX_gemmXX",
                                     "BLAS/Tuned/Level 3/Double Complex/Intel/TVX_gemmXX"};
constexpr const char *kPairPath[2][3][3] = {
    {{"BLAS/Tuned/Level 3/Single Complex/Intel/TVX_gemmNN",
      "BLAS/Tuned/Level 3/Single Complex/Intel/TVX_gemmNT",
      "BLAS/Tuned/Level 3/Single Complex/Intel/TVX_gemmNC"},
     {"BLAS/Tuned/Level 3/Single Complex/Intel/TVX_gemmTN", nullptr, nullptr},
     {"BLAS/Tuned/Level 3/Single Complex/Intel/TVX_gemmCN", nullptr, nullptr}},
    {{"BLAS/Tuned/Level 3/Double Complex/Intel/TVX_gemmNN",
      "BLAS/Tuned/Level 3/Double Complex/Intel/TVX_gemmNT",
      "BLAS/Tuned/Level 3/Double Complex/Intel/TVX_gemmNC"},
     {"BLAS/Tuned/Level 3/Double Complex/Intel/TVX_gemmTN", nullptr, nullptr},
     {"BLAS/Tuned/Level 3/Double Complex/Intel/TVX_gemmCN", nullptr, nullptr}}};

constinit thread_local GemmObserver *observer = nullptr;

template <class T>
TVX_mmalg_t<T> *routine(MmAlg a) {
  switch (a) {
    case MmAlg::IJK: return &mmIJK<T>;
    case MmAlg::JIK: return &mmJIK<T>;
    case MmAlg::JIT:
    case MmAlg::JITmin: return &mmJITcp<T>;
    case MmAlg::NCIJK: return &nocopy_mm<T, NoCopyOrder::IJK, false>;
    case MmAlg::NCJIK: return &nocopy_mm<T, NoCopyOrder::JIK, false>;
    case MmAlg::JKI: break;
  }
  return &mmJKI<T>;
}

// One algorithm call; the minimal real split gets the row count negated.
template <class T>
int call(MmAlg alg, CBLAS_TRANSPOSE TA, CBLAS_TRANSPOSE TB, int M, int N, int K, const T *alpha, const T *A,
         int lda, const T *B, int ldb, const T *beta, T *C, int ldc) {
  const int r =
      routine<T>(alg)(TA, TB, alg == MmAlg::JITmin ? -M : M, N, K, alpha, A, lda, B, ldb, beta, C, ldc);
  if (GemmObserver *o = observer) o({alg, K, r});
  return r;
}

}  // namespace

GemmObserver *set_gemm_observer(GemmObserver *obs) {
  GemmObserver *old = observer;
  observer = obs;
  return old;
}

template <class T>
FailureSite gemm_site(Op a, Op b, bool one_pair) {
  constexpr int p = is_single<T> ? 0 : 1;
  const char *path = one_pair ? kPairPath[p][int(a)][int(b)] : nullptr;
  return {path ? path : kAllPath[p], kCondition[int(a)][int(b)], path ? 272 : 268};
}

template <class T>
int gemm_chain(Op a, Op b, bool one_pair, int M, int N, int K, T alpha, const T *A, int lda, const T *B,
               int ldb, T beta, T *C, int ldc) {
  const CBLAS_TRANSPOSE TA = code_of(a), TB = code_of(b);
  const GemmPlan p = gemm_plan<T>(a, b, M, N, K);
  if (p.small_k && call<T>(MmAlg::JKI, TA, TB, M, N, K, &alpha, A, lda, B, ldb, &beta, C, ldc) == 0) return 0;

  const MmAlg chain[4] = {p.first, p.second, MmAlg::JITmin, p.nocopy};
  const T one{1, 0};
  const T *bet = &beta;
  bool written = false;
  // Steps from one chunk to the next: along the rows of a stored A (the
  // columns of op(A)) or down its columns; likewise for B.
  const idx stepA = a == Op::N ? lda : 1, stepB = b == Op::N ? 1 : ldb;
  int kp = p.Kp;
  for (idx rem = K;;) {
    bool taken = false;
    for (MmAlg alg : chain)
      if (call<T>(alg, TA, TB, M, N, kp, &alpha, A, lda, B, ldb, bet, C, ldc) == 0) {
        taken = true;
        break;
      }
    if (!taken) {
      report_internal(gemm_site<T>(a, b, one_pair));
      // Every algorithm that declines leaves C as it was: before the first
      // chunk has written, the call can still end without a trace.
      if (!written) return 1;
      // Earlier chunks are in C: this one is added without workspace.
      gemm_plain<T>(TA, TB, M, N, kp, alpha, A, lda, B, ldb, one, C, ldc);
    }
    written = true;
    rem -= kp;
    if (rem == 0) return 0;
    A += kp * stepA;
    B += kp * stepB;
    bet = &one;
    kp = int(std::min<idx>(kp, rem));
  }
}

#define QM_GEMM_CHAIN(T)                           \
  template FailureSite gemm_site<T>(Op, Op, bool); \
  template int gemm_chain<T>(Op, Op, bool, int, int, int, T, const T *, int, const T *, int, T, T *, int);
QM_GEMM_CHAIN(ccomplex)
QM_GEMM_CHAIN(zcomplex)
#undef QM_GEMM_CHAIN

}  // namespace qm::core
