// The threaded type record: what the tree builders of the core complex
// Level 3 (TVX_Sgemm, TVX_Ssyrk, and the TRMM builder to come) know of a
// precision: its element size, three unit constants and the workers their
// nodes run. A decision routine fills one on its own stack and hands its
// address to the builder, which reads it only while it builds; the leaf
// and add records keep pointers to the constants, which therefore live in
// static tables that are never written.
//
// Slots of workers and builders that are not built yet (SYMM, HEMM,
// SYR2K, HERK, HER2K, TRMM, TRSM) hold null; nothing reads them today.
#pragma once

#include <quelmor/types.h>

#include "common/defs.h"
#include "matrix/thread_tree.h"

// Decision routines a record can point to (type-erased: one slot type for
// both precisions). The GEMM one is TVX_?ptgemm_nt (ptgemm.h).
using TVX_ptgemm_nt_t = TVX_thread_node_t *(int nthreads, pthread_attr_t *attr, CBLAS_TRANSPOSE TA,
                                            CBLAS_TRANSPOSE TB, int M, int N, int K, const void *alpha,
                                            const void *A, int lda, const void *B, int ldb,
                                            const void *beta, void *C, int ldc);
using TVX_pttrmm_nt_t = TVX_thread_node_t *(int nthreads, pthread_attr_t *attr, int Side, int Uplo, int TA,
                                            int Diag, int M, int N, const void *alpha, const void *A,
                                            int lda, void *B, int ldb);
using TVX_ptsyr2k_nt_t = int(int nthreads, pthread_attr_t *attr, int Uplo, int Trans, int TransT, int N,
                             int K, const void *alpha, const void *A, int lda, const void *B, int ldb,
                             const void *beta, void *C, int ldc);

struct TVX_ptl3type_t {
  int size;            // bytes per element: 8 single, 16 double complex
  const void *negone;  // (-1, 0)
  const void *one;     // (1, 0)
  const void *zero;    // (0, 0)
  TVX_thread_fn geadd0;
  TVX_thread_fn gemm0;
  TVX_thread_fn symm0;
  TVX_thread_fn hemm0;
  TVX_thread_fn syrk0;
  TVX_thread_fn syr2k0;
  TVX_thread_fn herk0;
  TVX_thread_fn her2k0;
  TVX_thread_fn trmm0;
  TVX_thread_fn trsm0;
  TVX_ptgemm_nt_t *gemm_nt;
  TVX_pttrmm_nt_t *trmm_nt;
  TVX_ptsyr2k_nt_t *syr2k_nt;
  TVX_ptsyr2k_nt_t *her2k_nt;
};

namespace qm::core {

// T is ccomplex or zcomplex.
template <class T>
void ptl3settype(TVX_ptl3type_t *type);

}  // namespace qm::core

inline constexpr auto &TVX_cptl3settype = qm::core::ptl3settype<qm::ccomplex>;
inline constexpr auto &TVX_zptl3settype = qm::core::ptl3settype<qm::zcomplex>;
