// The complex GEMM no-copy loops for tiny products (M, N, K <= 5): per
// element one complex sum over ascending k, then C = beta*c + alpha*s (a
// zero beta: alpha*s, C not read). Op letters: N as stored, T transposed,
// C conjugate-transposed. Also the tile workers' way out when they cannot
// get workspace.
#pragma once

#include "common/defs.h"

namespace qm::l3c {

// c := beta*c + alpha*s, each a full complex product, from the old c; a
// zero beta stores alpha*s and leaves the old c unread.
template <class T, class R>
inline void beta_c_plus_alpha_s(T &c, const T &alpha, const T &beta, R sr, R si) {
  const R tr = alpha.real * sr - alpha.imag * si, ti = alpha.real * si + alpha.imag * sr;
  if (beta.real == 0 && beta.imag == 0) {
    c.real = tr, c.imag = ti;
    return;
  }
  const R cr = c.real, ci = c.imag;
  c.real = beta.real * cr - beta.imag * ci + tr;
  c.imag = beta.real * ci + beta.imag * cr + ti;
}

template <class T, int OpA, int OpB>
void gemm_no_copy(int M, int N, int K, const T *alpha, const T *A, int lda, const T *B, int ldb,
                  const T *beta, T *C, int ldc);

template <class T>
using NoCopy = void (*)(int, int, int, const T *, const T *, int, const T *, int, const T *, T *,
                        int);
// The loop for the option pair (111 N, 113 C, anything else T).
template <class T>
NoCopy<T> no_copy_for(int TransA, int TransB);

}  // namespace qm::l3c

namespace qm::l3c::nocopy_names {
#define QM_NOCOPY_NAMES(p, T)                                                  \
  inline constexpr auto &MRV_##p##gemm_noCopy_NN = gemm_no_copy<T, 0, 0>;      \
  inline constexpr auto &MRV_##p##gemm_noCopy_NT = gemm_no_copy<T, 0, 1>;      \
  inline constexpr auto &MRV_##p##gemm_noCopy_NC = gemm_no_copy<T, 0, 2>;      \
  inline constexpr auto &MRV_##p##gemm_noCopy_TN = gemm_no_copy<T, 1, 0>;      \
  inline constexpr auto &MRV_##p##gemm_noCopy_TT = gemm_no_copy<T, 1, 1>;      \
  inline constexpr auto &MRV_##p##gemm_noCopy_TC = gemm_no_copy<T, 1, 2>;      \
  inline constexpr auto &MRV_##p##gemm_noCopy_CN = gemm_no_copy<T, 2, 0>;      \
  inline constexpr auto &MRV_##p##gemm_noCopy_CT = gemm_no_copy<T, 2, 1>;      \
  inline constexpr auto &MRV_##p##gemm_noCopy_CC = gemm_no_copy<T, 2, 2>;
QM_NOCOPY_NAMES(c, ccomplex)
QM_NOCOPY_NAMES(z, zcomplex)
#undef QM_NOCOPY_NAMES
}  // namespace qm::l3c::nocopy_names
