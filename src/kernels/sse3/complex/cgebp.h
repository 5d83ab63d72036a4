// The baseline complex block-panel kernels: one column of C per call,
// double complex two rows per strip (2M1N), single complex four (4M1N).
//
// gebp<AlignedC, Scale>: every strip of the block, then the leftover rows
// one at a time (the AlignedC form has none: m is a multiple of the strip
// height, k of 4, C on 16 bytes). Each row keeps the sums re*re, im*re,
// re*im, im*im over ascending k and ends with
//   C = C + t             (plain)
//   C = beta*C + t        (Scale; beta*C the complex product)
//   C = t                 (Scale with a zero beta: C is not read),
// t = (sum re*re - sum im*im, sum im*re + sum re*im). The leftover rows
// (AnyC_1M1N) sum in that same order, so a row's bits do not depend on
// whether it sits in a strip.
#pragma once

#include "kernels/sse3/complex/cpanels.h"

namespace qm::sse3 {

template <class T, bool AlignedC, bool Scale>
void cgebp(const real_t<T> *Ap, const real_t<T> *Bcol, T *C, int ldc, int m,
           int n, int k, const T *beta);
// The leftover-row kernel of single complex: rows of the padded row layout.
template <bool Scale>
void cgebp_rows(const float *Ap, const float *Bcol, ccomplex *C, int ldc, int m, int n, int k,
                const ccomplex *beta);

template <auto K, class T>
void cplain(const real_t<T> *Ap, const real_t<T> *Bcol, T *C, int ldc, int m,
            int n, int k) {
  K(Ap, Bcol, C, ldc, m, n, k, nullptr);
}

inline constexpr auto &zgebpAlignedC_2M1N = cplain<cgebp<zcomplex, true, false>, zcomplex>;
inline constexpr auto &zgebpScaleAlignedC_2M1N = cgebp<zcomplex, true, true>;
inline constexpr auto &zgebpUnalignedC_2M1N = cplain<cgebp<zcomplex, false, false>, zcomplex>;
inline constexpr auto &zgebpScaleUnalignedC_2M1N = cgebp<zcomplex, false, true>;
inline constexpr auto &cgebpAlignedC_4M1N = cplain<cgebp<ccomplex, true, false>, ccomplex>;
inline constexpr auto &cgebpScaleAlignedC_4M1N = cgebp<ccomplex, true, true>;
inline constexpr auto &cgebpUnalignedC_4M1N = cplain<cgebp<ccomplex, false, false>, ccomplex>;
inline constexpr auto &cgebpScaleUnalignedC_4M1N = cgebp<ccomplex, false, true>;
inline constexpr auto &cgebpAnyC_1M1N = cplain<cgebp_rows<false>, ccomplex>;
inline constexpr auto &cgebpScaleAnyC_1M1N = cgebp_rows<true>;

}  // namespace qm::sse3
