// Triangle tile kernels of the complex rank-K and rank-2K updates: one
// pass C := alpha*op(A)*op(B)^T + beta*C (He: op(B)^H, and the diagonal
// left real) on the Upper or Lower triangle of an N x N C, serially, with
// nothing written outside the triangle. SYRK and HERK are the case B = A.
// op(X) is X (N x K) unless Trans is the transposing value (112, or 113
// for He). alpha and beta are complex; He passes beta as (beta, 0).
//
// Per column chunk of B and block of K, alpha*op(B)^T is packed once (with
// one operand, on a set that can, from the packed blocks of op(A)); per
// block of rows, op(A) is packed; the set's kernels then run over the rows
// inside the triangle only, the rows that lie inside it for all of up to
// nr columns in one call. The groups of rows the diagonal cuts in those
// columns go through a small zeroed temporary, all the columns in one
// call, and only their rows inside the triangle reach C.
//
// Without workspace the pass is computed element by element, after a
// report through the error callback.
#pragma once

#include "common/defs.h"

namespace qm::l3c {

// `family` names the routine in a failure report ("zherk", "csyr2k", ...).
template <class T, bool He, bool Upper, bool Aligned>
void tri_pack(const char *family, int Trans, int N, int K, const T *alpha, const T *A, int lda,
              const T *B, int ldb, const T *beta, T *C, int ldc);

// The chooser: the Aligned worker when A and B sit on 16 bytes and N (and,
// single complex, lda and ldb) suit the aligned packers.
template <class T, bool He, bool Upper>
void tri_pack_dist(const char *family, int Trans, int N, int K, const T *alpha, const T *A, int lda,
                   const T *B, int ldb, const T *beta, T *C, int ldc);

}  // namespace qm::l3c

// The members by their names, with their own scalars: HERK's alpha and
// beta and HER2K's beta real, SYRK and HERK with one operand.
namespace qm::l3c::triangle_names {
#define QM_RANK_K_LEAF(name, fam, T, He, Up, Al, S)                                                \
  inline void name(int Trans, int N, int K, S alpha, const T *A, int lda, S beta, T *C, int ldc) { \
    const T al = detail::scalar<T>(alpha), be = detail::scalar<T>(beta);                           \
    detail::leaf<T, He, Up, Al>(fam, Trans, N, K, &al, A, lda, A, lda, &be, C, ldc);               \
  }
#define QM_RANK_2K_LEAF(name, fam, T, He, Up, Al, S)                                         \
  inline void name(int Trans, int N, int K, const T *alpha, const T *A, int lda, const T *B, \
                   int ldb, S beta, T *C, int ldc) {                                         \
    const T be = detail::scalar<T>(beta);                                                    \
    detail::leaf<T, He, Up, Al>(fam, Trans, N, K, alpha, A, lda, B, ldb, &be, C, ldc);       \
  }
#define QM_LEAVES(LEAF, p, op, T, He, S)                        \
  LEAF(p##op##_Pack_Upper_dist, #p #op, T, He, true, 2, S)      \
  LEAF(p##op##_Pack_Upper_Aligned, #p #op, T, He, true, 1, S)   \
  LEAF(p##op##_Pack_Upper_Unaligned, #p #op, T, He, true, 0, S) \
  LEAF(p##op##_Pack_Lower_dist, #p #op, T, He, false, 2, S)     \
  LEAF(p##op##_Pack_Lower_Aligned, #p #op, T, He, false, 1, S)  \
  LEAF(p##op##_Pack_Lower_Unaligned, #p #op, T, He, false, 0, S)
namespace detail {
template <class T>
T scalar(const T *s) {
  return *s;
}
template <class T, class R>
T scalar(R s) {
  return T{s, 0};
}
// Al: 0 Unaligned, 1 Aligned, 2 the chooser.
template <class T, bool He, bool Up, int Al>
void leaf(const char *family, int Trans, int N, int K, const T *alpha, const T *A, int lda,
          const T *B, int ldb, const T *beta, T *C, int ldc) {
  if constexpr (Al == 2)
    tri_pack_dist<T, He, Up>(family, Trans, N, K, alpha, A, lda, B, ldb, beta, C, ldc);
  else
    tri_pack<T, He, Up, Al == 1>(family, Trans, N, K, alpha, A, lda, B, ldb, beta, C, ldc);
}
}  // namespace detail
QM_LEAVES(QM_RANK_K_LEAF, z, syrk, zcomplex, false, const zcomplex *)
QM_LEAVES(QM_RANK_K_LEAF, c, syrk, ccomplex, false, const ccomplex *)
QM_LEAVES(QM_RANK_K_LEAF, z, herk, zcomplex, true, double)
QM_LEAVES(QM_RANK_K_LEAF, c, herk, ccomplex, true, float)
QM_LEAVES(QM_RANK_2K_LEAF, z, syr2k, zcomplex, false, const zcomplex *)
QM_LEAVES(QM_RANK_2K_LEAF, c, syr2k, ccomplex, false, const ccomplex *)
QM_LEAVES(QM_RANK_2K_LEAF, z, her2k, zcomplex, true, double)
QM_LEAVES(QM_RANK_2K_LEAF, c, her2k, ccomplex, true, float)
#undef QM_LEAVES
#undef QM_RANK_2K_LEAF
#undef QM_RANK_K_LEAF
}  // namespace qm::l3c::triangle_names
