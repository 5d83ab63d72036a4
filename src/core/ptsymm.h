// The SYMM and HEMM tree workers of the core complex Level 3, single and
// double complex: thread start routines that run the serial TVX_?symm or
// TVX_?hemm (serial_drivers.h) on the piece their node's TVX_ptsymm_arg_t
// describes, C := alpha·A·B + beta·C (Side CblasLeft) or alpha·B·A +
// beta·C, and return null. No builder of the library makes such nodes;
// the workers are complete for whoever does, the pieces of C being
// disjoint.
#pragma once

#include "common/defs.h"
#include "matrix/thread_tree.h"

struct TVX_ptsymm_arg_t {
  const void *A;
  const void *alpha;
  const void *B;
  const void *beta;
  void *C;
  int Side;
  int Uplo;
  int lda;
  int ldb;
  int ldc;
  int M;
  int N;
};

namespace qm::core {

// SYMM (He false) or HEMM (He true) on the node's piece.
template <class T, bool He>
void *ptsymm0(void *node);

}  // namespace qm::core

inline constexpr auto &TVX_cptsymm0 = qm::core::ptsymm0<qm::ccomplex, false>;
inline constexpr auto &TVX_zptsymm0 = qm::core::ptsymm0<qm::zcomplex, false>;
inline constexpr auto &TVX_cpthemm0 = qm::core::ptsymm0<qm::ccomplex, true>;
inline constexpr auto &TVX_zpthemm0 = qm::core::ptsymm0<qm::zcomplex, true>;
