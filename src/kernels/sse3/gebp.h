// The baseline block-panel kernels (the gebpKernel calling form): double
// 4x2 and float 4x4 register blocks over the panels of panels.h.
//
// group<AlignedC, Scale>: exactly NR columns (a pair in double, a group of
// four in float), every strip of the block; the AlignedC form has no k
// remainder and computes no leftover rows (a debug build checks m and k);
// the UnalignedC form hands the m%4 leftover rows to one_row_group.
// single<AlignedC, Scale>: n single columns, each with its strips and then
// its leftover rows by one_row_single.
// one_row_group (AnyC_1M2N / AnyC_1M4N) and one_row_single (AnyC_1M1N):
// the leftover rows; 1M1N adds the Level 1 dot product of the row and the
// column, float 1M4N four partial sums split by k mod 4, combined
// (p0 + p1) + (p2 + p3), then the last k one at a time.
// Scale forms: C = beta*C + sum, and sum alone when beta is 0 (C unread).
#pragma once

#include "kernels/sse3/panels.h"

namespace qm::sse3 {

template <class T, bool AlignedC, bool Scale>
void group(const T *Ap, const T *Bp, T *C, int ldc, int m, int n, int k, T beta);
template <class T, bool AlignedC, bool Scale>
void single(const T *Ap, const T *Bp, T *C, int ldc, int m, int n, int k, T beta);
template <class T, bool Scale>
void one_row_group(const T *Ap, const T *Bp, T *C, int ldc, int m, int n, int k, T beta);
template <class T, bool Scale>
void one_row_single(const T *Ap, const T *Bp, T *C, int ldc, int m, int n, int k, T beta);

// The gebpKernel forms: plain kernels drop beta, Scale kernels take it.
template <auto K, class T>
void plain(const T *Ap, const T *Bp, T *C, int ldc, int m, int n, int k) {
  K(Ap, Bp, C, ldc, m, n, k, T(1));
}

inline constexpr auto &dgebpAlignedC_4M2N = plain<group<double, true, false>, double>;
inline constexpr auto &dgebpScaleAlignedC_4M2N = group<double, true, true>;
inline constexpr auto &dgebpUnalignedC_4M2N = plain<group<double, false, false>, double>;
inline constexpr auto &dgebpScaleUnalignedC_4M2N = group<double, false, true>;
inline constexpr auto &dgebpAlignedC_4M1N = plain<single<double, true, false>, double>;
inline constexpr auto &dgebpScaleAlignedC_4M1N = single<double, true, true>;
inline constexpr auto &dgebpUnalignedC_4M1N = plain<single<double, false, false>, double>;
inline constexpr auto &dgebpScaleUnalignedC_4M1N = single<double, false, true>;
inline constexpr auto &dgebpAnyC_1M2N = plain<one_row_group<double, false>, double>;
inline constexpr auto &dgebpScaleAnyC_1M2N = one_row_group<double, true>;
inline constexpr auto &dgebpAnyC_1M1N = plain<one_row_single<double, false>, double>;
inline constexpr auto &dgebpScaleAnyC_1M1N = one_row_single<double, true>;
inline constexpr auto &sgebpAlignedC_4M4N = plain<group<float, true, false>, float>;
inline constexpr auto &sgebpScaleAlignedC_4M4N = group<float, true, true>;
inline constexpr auto &sgebpUnalignedC_4M4N = plain<group<float, false, false>, float>;
inline constexpr auto &sgebpScaleUnalignedC_4M4N = group<float, false, true>;
inline constexpr auto &sgebpAlignedC_4M1N = plain<single<float, true, false>, float>;
inline constexpr auto &sgebpScaleAlignedC_4M1N = single<float, true, true>;
inline constexpr auto &sgebpUnalignedC_4M1N = plain<single<float, false, false>, float>;
inline constexpr auto &sgebpScaleUnalignedC_4M1N = single<float, false, true>;
inline constexpr auto &sgebpAnyC_1M4N = plain<one_row_group<float, false>, float>;
inline constexpr auto &sgebpScaleAnyC_1M4N = one_row_group<float, true>;
inline constexpr auto &sgebpAnyC_1M1N = plain<one_row_single<float, false>, float>;
inline constexpr auto &sgebpScaleAnyC_1M1N = one_row_single<float, true>;

}  // namespace qm::sse3
