// The aliased GEMMs of the core engine: C = alpha·op(A)·B + beta·C with
// op(A) = A (NN) or Aᵀ (TN, A stored K x M, no conjugate), where C may
// share storage with A or B: the result is the product of the operands as
// they were. Callers are the in-place triangular multiplies, which pass
// their B as one operand and as C.
//
// On the copy-to-block loops (copy_to_block.h): columns of C outermost when
// N >= M, rows otherwise. The operand the outer loop does not walk is
// copied whole first, alpha folded in. The one it walks goes panel by
// panel, each panel copied just before the panel of C that may overwrite
// it, unless it overlaps C (byte ranges, ends included) in a way that
// order cannot protect: then it is copied whole, unscaled, before C is
// written. Panel by panel is safe for B when it is C exactly (same address
// and leading dimension) and for NN's A likewise; a TN A that overlaps C
// at all is copied whole, since its panels run across every row of C.
//
// Workspace: two buffers, whole copies or one panel, no cap. Result 0 when
// done; non-zero when a buffer could not be had: reported ("vA", "vB"),
// whatever was taken freed, C as it was.
#pragma once

#include "common/defs.h"
#include "core/precision.h"

namespace qm::core {

template <class T, bool TransA>
int aliased_gemm(int M, int N, int K, const T *alpha, const T *A, int lda, const T *B, int ldb, const T *beta,
                 T *C, int ldc);

}  // namespace qm::core

inline constexpr auto &TVX_caliased_gemmNN = qm::core::aliased_gemm<qm::ccomplex, false>;
inline constexpr auto &TVX_caliased_gemmTN = qm::core::aliased_gemm<qm::ccomplex, true>;
inline constexpr auto &TVX_zaliased_gemmNN = qm::core::aliased_gemm<qm::zcomplex, false>;
inline constexpr auto &TVX_zaliased_gemmTN = qm::core::aliased_gemm<qm::zcomplex, true>;
