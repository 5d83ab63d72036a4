// Symmetric and Hermitian panel expansion: blocks of the full matrix S,
// of which one triangle is stored in A, written straight into the panel
// formats, so the ordinary kernels multiply with S and S is never formed.
//
// S(r, c) is A(r, c) inside the stored triangle and A(c, r) outside it,
// conjugated for Hermitian S, whose diagonal is (Re A(r, r), 0): the stored
// imaginary part of a diagonal element and the other triangle are never
// read. Element (i, k) of a plain block is S(r0+i, c0+k), read at
// P + i + k*lda or mirrored at Q + k + i*lda; element (k, j) of an _Scl
// block is S(r0+k, c0+j), at P + k + j*lda or Q + j + k*lda, stored as
// alpha times it (full complex product).
//
// Each strip or column is cut once where the diagonal crosses it; the runs
// on either side are copied without a test per element. Loads tolerate any
// alignment, so the Aligned members differ only in writing whole strips.
#pragma once

#include "kernels/sse3/complex/cpanels.h"

namespace qm::sse3 {

template <class T, bool He, bool Upper, bool Aligned>
void cexpand(int mb, int kb, int r0, int c0, const T *P, const T *Q, int lda,
             real_t<T> *dst);
template <class T, bool He, bool Upper, bool Aligned>
void cexpand_scl(int kb, int n, int r0, int c0, const T *P, const T *Q, int lda,
                 real_t<T> *dst, const T *alpha);

}  // namespace qm::sse3

// The listed names of the 32 members.
namespace qm::sse3::expand_names {
#define QM_EXPAND_NAMES(p, T, op, He)                                                       \
  inline constexpr auto &p##op##Pack_Upper_Aligned = cexpand<T, He, true, true>;            \
  inline constexpr auto &p##op##Pack_Upper_Unaligned = cexpand<T, He, true, false>;         \
  inline constexpr auto &p##op##Pack_Lower_Aligned = cexpand<T, He, false, true>;           \
  inline constexpr auto &p##op##Pack_Lower_Unaligned = cexpand<T, He, false, false>;        \
  inline constexpr auto &p##op##Pack_Upper_Aligned_Scl = cexpand_scl<T, He, true, true>;    \
  inline constexpr auto &p##op##Pack_Upper_Unaligned_Scl = cexpand_scl<T, He, true, false>; \
  inline constexpr auto &p##op##Pack_Lower_Aligned_Scl = cexpand_scl<T, He, false, true>;   \
  inline constexpr auto &p##op##Pack_Lower_Unaligned_Scl = cexpand_scl<T, He, false, false>;
QM_EXPAND_NAMES(z, zcomplex, sy, false)
QM_EXPAND_NAMES(z, zcomplex, he, true)
QM_EXPAND_NAMES(c, ccomplex, sy, false)
QM_EXPAND_NAMES(c, ccomplex, he, true)
#undef QM_EXPAND_NAMES
}  // namespace qm::sse3::expand_names
