// The just-in-time real-split GEMM of the core engine: C = alpha·op(A)·op(B)
// + beta·C on the real kernels alone. C goes in blocks of 72 (single
// complex) or 60 (double complex), the real kernels' own edge; each K block
// of op(A) and op(B) is copied into a slot of two real planes (imaginary
// parts first, then real parts, every line K-contiguous), four real products
// per K block accumulate the block in a two-plane work block (real plane
// first), and alpha and beta are applied once, when the work block is
// folded back into C.
//
// Copies are made just in time into one slot per operand, or kept in slots
// of their own and reused when they will be read again: all of op(A) when C
// has more than one column block, the column panel of op(B) when it has more
// than one row block. Each loop call takes one workspace of at most 16 MiB;
// a larger problem is cut into row pieces by halving the row-block count.
// A negative M asks for one pass with the smallest workspace (three slots).
//
// Result 0: C is done. -1: no workspace could be had and C is untouched.
#pragma once

#include <cstddef>

#include "core/algorithm.h"
#include "core/precision.h"

namespace qm::core {

template <class T>
int mmJITcp(CBLAS_TRANSPOSE TA, CBLAS_TRANSPOSE TB, int M, int N, int K, const T *alpha, const T *A,
            int lda, const T *B, int ldb, const T *beta, T *C, int ldc);

// The block edge of the real split, and its workspace cap in bytes.
template <class T>
inline constexpr int kSplitNB = is_single<T> ? 72 : 60;
inline constexpr std::size_t kSplitCap = std::size_t{16} << 20;

// Copies of an M (depth) x N (lines) view of a complex matrix into a real
// plane R and an imaginary plane I (leading dimensions ldr, ldi): as
// stored, or transposed (A stored N x M), the imaginary parts negated for
// the conjugating pair. alpha is not read.
template <class T, bool Trans, bool Conj>
void gecplx2real(int M, int N, const T *alpha, const T *A, int lda, real_t<T> *R, int ldr,
                 real_t<T> *I, int ldi);

// C = alpha·(R + i·I) + beta·C on an M x N block; a zero beta writes C
// without reading it.
template <class T>
void gereal2cplx(int M, int N, const T *alpha, const real_t<T> *R, int ldr, const real_t<T> *I,
                 int ldi, const T *beta, T *C, int ldc);

template <class T>
using cplx2real_fn = decltype(gecplx2real<T, false, false>);

}  // namespace qm::core

inline constexpr auto &TVX_cmmJITcp = qm::core::mmJITcp<qm::ccomplex>;
inline constexpr auto &TVX_zmmJITcp = qm::core::mmJITcp<qm::zcomplex>;

// One name for both precisions, as the engines use them.
template <class T>
inline constexpr auto &TVX_gecplx2real_a1 = qm::core::gecplx2real<T, false, false>;
template <class T>
inline constexpr auto &TVX_gecplx2realConj_a1 = qm::core::gecplx2real<T, false, true>;
template <class T>
inline constexpr auto &TVX_gecplx2realT_a1 = qm::core::gecplx2real<T, true, false>;
template <class T>
inline constexpr auto &TVX_gecplx2realC_a1 = qm::core::gecplx2real<T, true, true>;

inline constexpr auto &TVX_cgereal2cplx = qm::core::gereal2cplx<qm::ccomplex>;
inline constexpr auto &TVX_zgereal2cplx = qm::core::gereal2cplx<qm::zcomplex>;
