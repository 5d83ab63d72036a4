// Merging a rank-K work block into C: C := beta·C + alpha·W, element by
// element, C in the storage kind given by its column-step sign ldinc
// (packed_kind.h) with column-length parameter ldc at the block's first
// column. W is split: imaginary plane first, the real plane M·N reals
// later, both M x N column-major with leading dimension M. From the old
// c, with w = (wr, wi):
//   Re c := (br·Re c - bi·Im c) + (ar·wr - ai·wi)
//   Im c := (bi·Re c + br·Im c) + (ai·wr + ar·wi)
// A zero beta (both parts exactly 0) writes alpha·W without reading C.
//  - pputblk_aX (M, N, W, C, ldc, ldinc, alpha, beta): the whole block;
//  - pputblk_diag (M, N, W, UC, C, ldc, ldinc, alpha, beta): a square
//    diagonal block, its UC triangle only (column c: rows 0..c for
//    CblasUpper, rows c..M-1 otherwise).
#pragma once

#include "common/defs.h"
#include "core/precision.h"

namespace qm::core {

template <class T>
void pputblk_aX(int M, int N, const real_t<T> *W, T *C, int ldc, int ldinc, const T *alpha, const T *beta);
template <class T>
void pputblk_diag(int M, int N, const real_t<T> *W, CBLAS_UPLO UC, T *C, int ldc, int ldinc, const T *alpha,
                  const T *beta);

}  // namespace qm::core

inline constexpr auto &TVX_cpputblk_aX = qm::core::pputblk_aX<qm::ccomplex>;
inline constexpr auto &TVX_cpputblk_diag = qm::core::pputblk_diag<qm::ccomplex>;
inline constexpr auto &TVX_zpputblk_aX = qm::core::pputblk_aX<qm::zcomplex>;
inline constexpr auto &TVX_zpputblk_diag = qm::core::pputblk_diag<qm::zcomplex>;
