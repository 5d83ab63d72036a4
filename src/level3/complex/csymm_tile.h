// SYMM and HEMM tile workers: one m x n tile of C = alpha*S*B + beta*C
// (Left: rows offset .. offset+m-1 of S times the order x n block B) or
// C = alpha*B*S + beta*C (Right: the m x order block B times columns
// offset .. offset+n-1 of S), S symmetric or Hermitian with its Uplo
// triangle stored in A (121 upper, anything else lower).
//
// Ad points at S's stored element at the tile's start (Left A(offset, 0),
// Right A(0, offset)), Am at the mirrored one (Left A(0, offset), Right
// A(offset, 0)). k-blocks and row blocks of the set's block size; Left
// expands blocks of S into the A area and packs alpha*B into the B area,
// Right expands alpha*S into the B area and packs blocks of B into the A
// area; beta enters with the first k-block. Without workspace the failure is
// reported and the tile computed element by element.
#pragma once

#include "common/defs.h"

namespace qm::l3c {

template <class T>
using SymmTileWorker = void (*)(int Uplo, int m, int n, int order, int offset, const T *alpha,
                                const T *Ad, const T *Am, int lda, const T *B, int ldb,
                                const T *beta, T *C, int ldc);

template <class T, bool He, bool Left, bool Aligned>
void symm_pack(int Uplo, int m, int n, int order, int offset, const T *alpha, const T *Ad,
               const T *Am, int lda, const T *B, int ldb, const T *beta, T *C, int ldc);
// The dispatcher: the Aligned variant when the set's symm_tile_aligned holds.
template <class T, bool He, bool Left>
void symm_pack_dist(int Uplo, int m, int n, int order, int offset, const T *alpha, const T *Ad,
                    const T *Am, int lda, const T *B, int ldb, const T *beta, T *C, int ldc);

}  // namespace qm::l3c

namespace qm::l3c::symm_tile_names {
#define QM_SYMM_TILE_NAMES(p, T, He)                                                          \
  inline constexpr auto &p##mm_pack_Left = symm_pack_dist<T, He, true>;                       \
  inline constexpr auto &p##mm_pack_Left_Aligned = symm_pack<T, He, true, true>;              \
  inline constexpr auto &p##mm_pack_Left_Unaligned = symm_pack<T, He, true, false>;           \
  inline constexpr auto &p##mm_pack_Right = symm_pack_dist<T, He, false>;                     \
  inline constexpr auto &p##mm_pack_Right_Aligned = symm_pack<T, He, false, true>;            \
  inline constexpr auto &p##mm_pack_Right_Unaligned = symm_pack<T, He, false, false>;
QM_SYMM_TILE_NAMES(zsy, zcomplex, false)
QM_SYMM_TILE_NAMES(zhe, zcomplex, true)
QM_SYMM_TILE_NAMES(csy, ccomplex, false)
QM_SYMM_TILE_NAMES(che, ccomplex, true)
#undef QM_SYMM_TILE_NAMES
}  // namespace qm::l3c::symm_tile_names
