// SYMM tile workers: one m x n tile of C on the calling thread, with S the
// symmetric matrix of order K stored as the Uplo triangle of A.
//   Left:  C_tile = alpha*S(off.., 0..K-1)*B_tile + beta*C_tile
//   Right: C_tile = alpha*B_tile*S(0..K-1, off..) + beta*C_tile
// Adir and Atr are the strips of A read directly and mirrored (Left:
// A + off and A + off*lda; Right: A + off*lda and A + off); B and C are
// offset to the tile. The symmetric operand is expanded while packing by
// the kernel set's symmetric packers, which read only the stored triangle;
// the loop nest and kernel choice are those of the GEMM tile workers. A
// work buffer that cannot be had is reported and the tile computed without
// workspace (the same update within rounding).
#pragma once

#include "common/defs.h"

namespace qm::l3 {

template <class T>
using SymmWorker = void (*)(int m, int n, int K, int off, T alpha, const T *Adir, const T *Atr,
                            int lda, const T *B, int ldb, T beta, T *C, int ldc);

template <class T, bool Upper, bool Left, bool Aligned>
void symm_repack(int m, int n, int K, int off, T alpha, const T *Adir, const T *Atr, int lda,
                 const T *B, int ldb, T beta, T *C, int ldc);
template <class T, bool Upper, bool Left>
void symm_repack_dist(int m, int n, int K, int off, T alpha, const T *Adir, const T *Atr, int lda,
                      const T *B, int ldb, T beta, T *C, int ldc);

// Side CblasLeft or any other (right); Uplo CblasUpper or any other (lower).
template <class T>
SymmWorker<T> symm_worker(int Side, int Uplo);

template <class T>
void symm_mt(int Side, int Uplo, int M, int N, T alpha, const T *A, int lda, const T *B, int ldb,
             T beta, T *C, int ldc, int nthreads);

}  // namespace qm::l3

namespace qm::l3::symm_names {
#define QM_SYMM_NAMES(p, T, U, S, up, left)                                                    \
  inline constexpr auto &p##symm_repack_##U##S##_dist = symm_repack_dist<T, up, left>;         \
  inline constexpr auto &p##symm_repack_##U##S##_Aligned = symm_repack<T, up, left, true>;     \
  inline constexpr auto &p##symm_repack_##U##S##_Unaligned = symm_repack<T, up, left, false>;
QM_SYMM_NAMES(d, double, U, L, true, true)
QM_SYMM_NAMES(d, double, L, L, false, true)
QM_SYMM_NAMES(d, double, U, R, true, false)
QM_SYMM_NAMES(d, double, L, R, false, false)
QM_SYMM_NAMES(s, float, U, L, true, true)
QM_SYMM_NAMES(s, float, L, L, false, true)
QM_SYMM_NAMES(s, float, U, R, true, false)
QM_SYMM_NAMES(s, float, L, R, false, false)
#undef QM_SYMM_NAMES
}  // namespace qm::l3::symm_names

// Column-major driver on MORVA_NTHREADS threads; internal.
extern "C" {
void ssymmMT(int Side, int Uplo, int M, int N, float alpha, const float *A, int lda, const float *B,
             int ldb, float beta, float *C, int ldc);
void dsymmMT(int Side, int Uplo, int M, int N, double alpha, const double *A, int lda,
             const double *B, int ldb, double beta, double *C, int ldc);
}
