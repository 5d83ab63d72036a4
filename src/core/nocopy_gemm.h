// The no-copy GEMM of the core engine: C = alpha·op(A)·op(B) + beta·C with
// A and B read where they lie, each complex block product made of four real
// block products on one part (real or imaginary) of the operands at a time,
// conjugation carried by the signs of the kernels' alpha.
//
// Blocks of 40 (single complex) or 32 (double complex) in M, N and K. The
// row-outer (IJK) and column-outer (JIK) routines hand their strips to each
// other: IJK leaves its last N mod nb columns to JIK, JIK the last M mod nb
// rows below its full block columns to IJK; a nested call never nests again.
//
// The plain routines write straight into C. They keep a call only when K is
// at most 159 (c) or 127 (z), alpha and beta are real and, once an operand
// is conjugated or alpha is not one, |Re beta| <= 1 <= |Re alpha| (a NaN
// Re beta counts as at most 1), so the kernels that divide beta by alpha
// never see a zero alpha. Anything else goes, unchanged, to the workspace
// twin (_c), which forms each block of op(A)·op(B) in a block-sized complex
// workspace W and adds alpha·W + beta·C into C with the add routine of the
// two scalars' classes.
//
// All four return 0 when C is done. A twin that cannot get its workspace
// reports it ("vp") and returns -1 with C as it was; a twin's nested call
// therefore runs before the twin writes a block of its own, so a refusal
// there too leaves C untouched.
#pragma once

#include "core/algorithm.h"
#include "core/precision.h"
#include "matrix/geadd.h"  // the twins' add routines, TVX_cgeadd_aXi0_b0 among them

namespace qm::core {

enum class NoCopyOrder { IJK, JIK };

template <class T, NoCopyOrder O, bool Twin>
int nocopy_mm(CBLAS_TRANSPOSE TA, CBLAS_TRANSPOSE TB, int M, int N, int K, const T *alpha,
              const T *A, int lda, const T *B, int ldb, const T *beta, T *C, int ldc);

// Whether the plain routines hand a call with these values to their twin.
template <class T>
bool nocopy_needs_twin(CBLAS_TRANSPOSE TA, CBLAS_TRANSPOSE TB, int K, const T &alpha,
                       const T &beta);

}  // namespace qm::core

inline constexpr auto &TVX_cNCmmIJK =
    qm::core::nocopy_mm<qm::ccomplex, qm::core::NoCopyOrder::IJK, false>;
inline constexpr auto &TVX_cNCmmJIK =
    qm::core::nocopy_mm<qm::ccomplex, qm::core::NoCopyOrder::JIK, false>;
inline constexpr auto &TVX_cNCmmIJK_c =
    qm::core::nocopy_mm<qm::ccomplex, qm::core::NoCopyOrder::IJK, true>;
inline constexpr auto &TVX_cNCmmJIK_c =
    qm::core::nocopy_mm<qm::ccomplex, qm::core::NoCopyOrder::JIK, true>;
inline constexpr auto &TVX_zNCmmIJK =
    qm::core::nocopy_mm<qm::zcomplex, qm::core::NoCopyOrder::IJK, false>;
inline constexpr auto &TVX_zNCmmJIK =
    qm::core::nocopy_mm<qm::zcomplex, qm::core::NoCopyOrder::JIK, false>;
inline constexpr auto &TVX_zNCmmIJK_c =
    qm::core::nocopy_mm<qm::zcomplex, qm::core::NoCopyOrder::IJK, true>;
inline constexpr auto &TVX_zNCmmJIK_c =
    qm::core::nocopy_mm<qm::zcomplex, qm::core::NoCopyOrder::JIK, true>;
