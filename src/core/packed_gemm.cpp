/*
 * Sends a product on operands with storage kinds to the general GEMM, or only scales C when the
 * product term vanishes. The scaling path runs without a kind check, because it finds each column
 * of C through pk_offset and so serves packed storage too. The product path must pass the kind
 * check first, since gemm knows only a constant column stride.
 */
#include "core/packed_gemm.h"

#include "core/gemm.h"
#include "core/precision.h"
#include "frame/error.h"

namespace qm::core {

namespace {

template <class T>
constexpr FailureSite kKindSite{
    is_single<T> ? "BLAS/Tuned/Level 3/Single Complex/Intel/TVX_gpmm" : "BLAS/Tuned/Level 3/Double Complex/Intel/TVX_gpmm",
    "UA == PackGen && UB == PackGen && UC == PackGen", 60};

}  // namespace

template <class T>
bool gpmm_kinds_ok(TVX_packkind_t UA, TVX_packkind_t UB, TVX_packkind_t UC) {
  if (UA == PackGen && UB == PackGen && UC == PackGen) return true;
  report_internal(kKindSite<T>);
  return false;
}

template <class T>
void gpmm(TVX_packkind_t UA, CBLAS_TRANSPOSE TA, TVX_packkind_t UB, CBLAS_TRANSPOSE TB, TVX_packkind_t UC, int M,
          int N, int K, const T *alpha, const T *A, int IA, int JA, int lda, const T *B, int IB, int JB, int ldb,
          const T *beta, T *C, int IC, int JC, int ldc) {
  if (M == 0 || N == 0) return;
  // Both scalars are copied, so beta keeps its value even if it points into the part of C being
  // scaled.
  const T al = *alpha, be = *beta;
  if (K != 0 && (al.real != 0 || al.imag != 0)) {
    if (!gpmm_kinds_ok<T>(UA, UB, UC)) return;
    gemm<T>(TA, TB, M, N, K, &al, A + pk_offset(PackGen, IA, JA, lda), lda, B + pk_offset(PackGen, IB, JB, ldb),
            ldb, &be, C + pk_offset(PackGen, IC, JC, ldc), ldc);
    return;
  }
  // Packed columns are not evenly spaced, so each start is computed afresh: PackUpper with ldc 1
  // and IC = JC = 0 gives offsets 0, 1, 3.
  for (idx c = 0; c < N; ++c) scal_run(M, &be, C + pk_offset(UC, IC, JC + c, ldc));
}

template bool gpmm_kinds_ok<ccomplex>(TVX_packkind_t, TVX_packkind_t, TVX_packkind_t);
template bool gpmm_kinds_ok<zcomplex>(TVX_packkind_t, TVX_packkind_t, TVX_packkind_t);
template void gpmm<ccomplex>(TVX_packkind_t, CBLAS_TRANSPOSE, TVX_packkind_t, CBLAS_TRANSPOSE, TVX_packkind_t, int,
                             int, int, const ccomplex *, const ccomplex *, int, int, int, const ccomplex *, int, int,
                             int, const ccomplex *, ccomplex *, int, int, int);
template void gpmm<zcomplex>(TVX_packkind_t, CBLAS_TRANSPOSE, TVX_packkind_t, CBLAS_TRANSPOSE, TVX_packkind_t, int,
                             int, int, const zcomplex *, const zcomplex *, int, int, int, const zcomplex *, int, int,
                             int, const zcomplex *, zcomplex *, int, int, int);

}  // namespace qm::core
