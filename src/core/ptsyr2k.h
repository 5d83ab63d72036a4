// The threaded symmetric (SYR2K) and Hermitian (HER2K) rank-2K updates of
// the core complex Level 3, single and double complex, column-major: the
// Uplo triangle (diagonal included) of the N x N matrix
//   SYR2K  C := alpha·A·B^T + alpha·B·A^T + beta·C
//   HER2K  C := alpha·A·B^H + conj(alpha)·B·A^H + beta·C, the diagonal real
// with A and B N x K for CblasNoTrans, or the transposed forms with A and
// B stored K x N for any other Trans. The other triangle is never written;
// nothing is checked.
//
// Two kinds, one template each over (precision, Hermitian):
//  - the trapezoid workers TVX_?ptsyr2k0 and TVX_?pther2k0, thread start
//    routines on a TVX_ptsyr2k_arg_t piece (the trapezoid model of
//    ptsyrk.h): each rectangle by a pair of one-pair GEMMs (NT/TN, or
//    NC/CN), the diagonal block by the serial TVX_?syr2k or TVX_?her2k;
//  - the builders TVX_?ptsyr2k0_nt and TVX_?pther2k0_nt: the whole square
//    W = alpha·op(A)·op(B) (op the transpose TransT applies: CblasTrans
//    for SYR2K, CblasConjTrans for HER2K) through the threaded GEMM
//    TVX_?ptgemm_nt into an N x N workspace, then the put of syr2k_put.h
//    folds W and its mirror into the triangle on the calling thread.
//
// Builder result: 0 when C holds the update; 1 when it was declined and C
// is as it was: W would exceed 64 MiB (N > 2896 single, N > 2048 double
// complex) or could not be had. N = 0 does nothing; K = 0 is beta alone,
// through the serial driver (no W is ever put that no product wrote).
// alpha and beta are read at entry; HER2K reads only the real part of
// beta. Thread counts are brought to 1 .. 256 by TVX_?ptgemm_nt.
#pragma once

#include <quelmor/types.h>

#include "common/defs.h"
#include "core/ptl3type.h"
#include "matrix/thread_tree.h"

// The record of a rank-2K worker, owned by its node. A and B are operand
// addresses of the trapezoid by the rule of TVX_ptsyrk_arg_t. calpha is
// conj(alpha), read by the HER2K worker only; the HER2K worker hands the
// real part of beta to the serial HER2K and the complex value to its GEMMs.
struct TVX_ptsyr2k_arg_t {
  const void *A;
  const void *alpha;
  const void *calpha;
  const void *B;
  const void *beta;
  void *C;    // the trapezoid's top-left corner
  int Uplo;   // CblasLower the lower form, anything else the upper
  int Trans;  // CblasNoTrans, or the transposed form
  int L;      // inner dimension of the update
  int lda;
  int ldb;
  int ldc;
  int M;
  int N;
  int K;
};

namespace qm::core {

// The workers: take their node, return null.
template <class T, bool Herm>
void *ptr2k0(void *node);

// The builders (type-erased, the builder slots of TVX_ptl3type_t).
template <class T, bool Herm>
int ptr2k_nt(int nthreads, pthread_attr_t *attr, int Uplo, int Trans, int TransT, int N, int K, const void *alpha,
             const void *A, int lda, const void *B, int ldb, const void *beta, void *C, int ldc);

}  // namespace qm::core

inline constexpr auto &TVX_cptsyr2k0 = qm::core::ptr2k0<qm::ccomplex, false>;
inline constexpr auto &TVX_zptsyr2k0 = qm::core::ptr2k0<qm::zcomplex, false>;
inline constexpr auto &TVX_cpther2k0 = qm::core::ptr2k0<qm::ccomplex, true>;
inline constexpr auto &TVX_zpther2k0 = qm::core::ptr2k0<qm::zcomplex, true>;
inline constexpr auto &TVX_cptsyr2k0_nt = qm::core::ptr2k_nt<qm::ccomplex, false>;
inline constexpr auto &TVX_zptsyr2k0_nt = qm::core::ptr2k_nt<qm::zcomplex, false>;
inline constexpr auto &TVX_cpther2k0_nt = qm::core::ptr2k_nt<qm::ccomplex, true>;
inline constexpr auto &TVX_zpther2k0_nt = qm::core::ptr2k_nt<qm::zcomplex, true>;
