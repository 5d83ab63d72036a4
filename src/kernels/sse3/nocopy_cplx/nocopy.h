// The no-copy complex kernels: real block products on one part (the real or
// the imaginary parts) of interleaved complex arrays, read where they lie.
// Element (r, c) of a part is the value 2·(r + c·ld) reals past the pointer,
// ld counting complex elements; the values at odd offsets (the other part)
// are never touched. The no-copy GEMM drivers build each complex block
// product from four calls and carry signs and conjugation in alpha and beta.
//
// Single complex works in blocks of 40, double complex in blocks of 32. Each
// element of C is one chain, in the precision of the data, no FMA:
//   a1_b0  p0 + p1 + ... + p(K-1)               (never +0 + p0)
//   a1_b1  C + p0 + ... + p(K-1)
//   a1_bX  (beta·C) + p0 + ... + p(K-1)
//   aX_b0  alpha·(p0 + ... + p(K-1))
//   aX_bX  alpha·((r·C) + p0 + ... + p(K-1)),  r = beta/alpha once per call
// Full kernels compute the whole block whatever M, N and K hold (M only
// places the prefetch of A); edge kernels take M and N at run time with K a
// whole block; tail kernels take M, N and K at run time. Edge and tail exist
// only as aX_bX. Callers never pass alpha = 0; an aX_bX kernel given it sets
// C := beta·C on its block rather than divide by zero.
#pragma once

#include <array>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "kernels/sse3/mmkern.h"

namespace qm::sse3 {

// Block edge of the no-copy family of precision T.
template <class T>
inline constexpr int kNoCopyBlock = std::is_same_v<T, float> ? 40 : 32;

enum class NoCopyVariant { a1_b0, a1_b1, a1_bX, aX_b0, aX_bX };

// The members of one transpose case (TA, TB: op is the transpose); defined
// by the one kernel template in nocopy_kernel.h.
template <class T, bool TA, bool TB>
struct NoCopyCase {
  static mmkern_fn<T> full_a1_b0, full_a1_b1, full_a1_bX, full_aX_b0, full_aX_bX;
  static mmkern_fn<T> edge_aX_bX;  // M, N at run time, K = block
  static mmkern_fn<T> tail_aX_bX;  // M, N and K at run time
};

// The kernels of one transpose case as the drivers pick them.
template <class T>
struct NoCopySet {
  TVX_mmkern_t<T> *full[5];  // by NoCopyVariant
  TVX_mmkern_t<T> *edge;
  TVX_mmkern_t<T> *tail;
};

template <class T, bool TA, bool TB>
constexpr NoCopySet<T> no_copy_set() {
  using K = NoCopyCase<T, TA, TB>;
  return {{&K::full_a1_b0, &K::full_a1_b1, &K::full_a1_bX, &K::full_aX_b0, &K::full_aX_bX},
          &K::edge_aX_bX,
          &K::tail_aX_bX};
}

// Indexed by 2·TA + TB: NN, NT, TN, TT.
template <class T>
inline constexpr std::array<NoCopySet<T>, 4> kNoCopy =
    []<std::size_t... I>(std::index_sequence<I...>) {
      return std::array<NoCopySet<T>, 4>{no_copy_set<T, (I & 2) != 0, (I & 1) != 0>()...};
    }(std::make_index_sequence<4>{});

template <bool TA, bool TB>
using NoCopyC = NoCopyCase<float, TA, TB>;
template <bool TA, bool TB>
using NoCopyZ = NoCopyCase<double, TA, TB>;

// The family under its own names.
inline constexpr auto &TVX_cJIK40x40x40NN0x0x0_a1_b0 = NoCopyC<0, 0>::full_a1_b0;
inline constexpr auto &TVX_cJIK40x40x40NN0x0x0_a1_b1 = NoCopyC<0, 0>::full_a1_b1;
inline constexpr auto &TVX_cJIK40x40x40NN0x0x0_a1_bX = NoCopyC<0, 0>::full_a1_bX;
inline constexpr auto &TVX_cJIK40x40x40NN0x0x0_aX_b0 = NoCopyC<0, 0>::full_aX_b0;
inline constexpr auto &TVX_cJIK40x40x40NN0x0x0_aX_bX = NoCopyC<0, 0>::full_aX_bX;
inline constexpr auto &TVX_cJIK40x40x40NT0x0x0_a1_b0 = NoCopyC<0, 1>::full_a1_b0;
inline constexpr auto &TVX_cJIK40x40x40NT0x0x0_a1_b1 = NoCopyC<0, 1>::full_a1_b1;
inline constexpr auto &TVX_cJIK40x40x40NT0x0x0_a1_bX = NoCopyC<0, 1>::full_a1_bX;
inline constexpr auto &TVX_cJIK40x40x40NT0x0x0_aX_b0 = NoCopyC<0, 1>::full_aX_b0;
inline constexpr auto &TVX_cJIK40x40x40NT0x0x0_aX_bX = NoCopyC<0, 1>::full_aX_bX;
inline constexpr auto &TVX_cJIK40x40x40TN0x0x0_a1_b0 = NoCopyC<1, 0>::full_a1_b0;
inline constexpr auto &TVX_cJIK40x40x40TN0x0x0_a1_b1 = NoCopyC<1, 0>::full_a1_b1;
inline constexpr auto &TVX_cJIK40x40x40TN0x0x0_a1_bX = NoCopyC<1, 0>::full_a1_bX;
inline constexpr auto &TVX_cJIK40x40x40TN0x0x0_aX_b0 = NoCopyC<1, 0>::full_aX_b0;
inline constexpr auto &TVX_cJIK40x40x40TN0x0x0_aX_bX = NoCopyC<1, 0>::full_aX_bX;
inline constexpr auto &TVX_cJIK40x40x40TT0x0x0_a1_b0 = NoCopyC<1, 1>::full_a1_b0;
inline constexpr auto &TVX_cJIK40x40x40TT0x0x0_a1_b1 = NoCopyC<1, 1>::full_a1_b1;
inline constexpr auto &TVX_cJIK40x40x40TT0x0x0_a1_bX = NoCopyC<1, 1>::full_a1_bX;
inline constexpr auto &TVX_cJIK40x40x40TT0x0x0_aX_b0 = NoCopyC<1, 1>::full_aX_b0;
inline constexpr auto &TVX_cJIK40x40x40TT0x0x0_aX_bX = NoCopyC<1, 1>::full_aX_bX;
inline constexpr auto &TVX_cJIK0x0x40NN0x0x0_aX_bX = NoCopyC<0, 0>::edge_aX_bX;
inline constexpr auto &TVX_cJIK0x0x40NT0x0x0_aX_bX = NoCopyC<0, 1>::edge_aX_bX;
inline constexpr auto &TVX_cJIK0x0x40TN0x0x0_aX_bX = NoCopyC<1, 0>::edge_aX_bX;
inline constexpr auto &TVX_cJIK0x0x40TT0x0x0_aX_bX = NoCopyC<1, 1>::edge_aX_bX;
inline constexpr auto &TVX_cJIK0x0x0NN0x0x0_aX_bX = NoCopyC<0, 0>::tail_aX_bX;
inline constexpr auto &TVX_cJIK0x0x0NT0x0x0_aX_bX = NoCopyC<0, 1>::tail_aX_bX;
inline constexpr auto &TVX_cJIK0x0x0TN0x0x0_aX_bX = NoCopyC<1, 0>::tail_aX_bX;
inline constexpr auto &TVX_cJIK0x0x0TT0x0x0_aX_bX = NoCopyC<1, 1>::tail_aX_bX;

inline constexpr auto &TVX_zJIK32x32x32NN0x0x0_a1_b0 = NoCopyZ<0, 0>::full_a1_b0;
inline constexpr auto &TVX_zJIK32x32x32NN0x0x0_a1_b1 = NoCopyZ<0, 0>::full_a1_b1;
inline constexpr auto &TVX_zJIK32x32x32NN0x0x0_a1_bX = NoCopyZ<0, 0>::full_a1_bX;
inline constexpr auto &TVX_zJIK32x32x32NN0x0x0_aX_b0 = NoCopyZ<0, 0>::full_aX_b0;
inline constexpr auto &TVX_zJIK32x32x32NN0x0x0_aX_bX = NoCopyZ<0, 0>::full_aX_bX;
inline constexpr auto &TVX_zJIK32x32x32NT0x0x0_a1_b0 = NoCopyZ<0, 1>::full_a1_b0;
inline constexpr auto &TVX_zJIK32x32x32NT0x0x0_a1_b1 = NoCopyZ<0, 1>::full_a1_b1;
inline constexpr auto &TVX_zJIK32x32x32NT0x0x0_a1_bX = NoCopyZ<0, 1>::full_a1_bX;
inline constexpr auto &TVX_zJIK32x32x32NT0x0x0_aX_b0 = NoCopyZ<0, 1>::full_aX_b0;
inline constexpr auto &TVX_zJIK32x32x32NT0x0x0_aX_bX = NoCopyZ<0, 1>::full_aX_bX;
inline constexpr auto &TVX_zJIK32x32x32TN0x0x0_a1_b0 = NoCopyZ<1, 0>::full_a1_b0;
inline constexpr auto &TVX_zJIK32x32x32TN0x0x0_a1_b1 = NoCopyZ<1, 0>::full_a1_b1;
inline constexpr auto &TVX_zJIK32x32x32TN0x0x0_a1_bX = NoCopyZ<1, 0>::full_a1_bX;
inline constexpr auto &TVX_zJIK32x32x32TN0x0x0_aX_b0 = NoCopyZ<1, 0>::full_aX_b0;
inline constexpr auto &TVX_zJIK32x32x32TN0x0x0_aX_bX = NoCopyZ<1, 0>::full_aX_bX;
inline constexpr auto &TVX_zJIK32x32x32TT0x0x0_a1_b0 = NoCopyZ<1, 1>::full_a1_b0;
inline constexpr auto &TVX_zJIK32x32x32TT0x0x0_a1_b1 = NoCopyZ<1, 1>::full_a1_b1;
inline constexpr auto &TVX_zJIK32x32x32TT0x0x0_a1_bX = NoCopyZ<1, 1>::full_a1_bX;
inline constexpr auto &TVX_zJIK32x32x32TT0x0x0_aX_b0 = NoCopyZ<1, 1>::full_aX_b0;
inline constexpr auto &TVX_zJIK32x32x32TT0x0x0_aX_bX = NoCopyZ<1, 1>::full_aX_bX;
inline constexpr auto &TVX_zJIK0x0x32NN0x0x0_aX_bX = NoCopyZ<0, 0>::edge_aX_bX;
inline constexpr auto &TVX_zJIK0x0x32NT0x0x0_aX_bX = NoCopyZ<0, 1>::edge_aX_bX;
inline constexpr auto &TVX_zJIK0x0x32TN0x0x0_aX_bX = NoCopyZ<1, 0>::edge_aX_bX;
inline constexpr auto &TVX_zJIK0x0x32TT0x0x0_aX_bX = NoCopyZ<1, 1>::edge_aX_bX;
inline constexpr auto &TVX_zJIK0x0x0NN0x0x0_aX_bX = NoCopyZ<0, 0>::tail_aX_bX;
inline constexpr auto &TVX_zJIK0x0x0NT0x0x0_aX_bX = NoCopyZ<0, 1>::tail_aX_bX;
inline constexpr auto &TVX_zJIK0x0x0TN0x0x0_aX_bX = NoCopyZ<1, 0>::tail_aX_bX;
inline constexpr auto &TVX_zJIK0x0x0TT0x0x0_aX_bX = NoCopyZ<1, 1>::tail_aX_bX;

}  // namespace qm::sse3
