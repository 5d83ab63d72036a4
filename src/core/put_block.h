// Put-block: C := beta·C + W for the interleaved M x N work block W
// (leading dimension M) of the one-copy path, C with leading dimension ldc.
// Both are walked column by column, each column from the top. b0, b1 and
// bn1 treat every real alike (C := W, C + W, W - C) and never read beta;
// bX and bXi0 form, from the old c, Im c := (br·Im c + bi·Re c) + Im w and
// Re c := (br·Re c - bi·Im c) + Re w. bXi0 is the same arithmetic, bi
// included, so a NaN in Im c reaches Re c through 0·Im c as in bX.
#pragma once

#include "common/defs.h"

namespace qm::core {

enum class Put : unsigned char { B0, B1, Bn1, BX, BXi0 };

template <class T>
using put_fn = void(int M, int N, const T *W, T *C, int ldc, const T *beta);

template <class T, Put P>
void putblk(int M, int N, const T *W, T *C, int ldc, const T *beta);

}  // namespace qm::core

inline constexpr auto &TVX_cputblk_b0 = qm::core::putblk<qm::ccomplex, qm::core::Put::B0>;
inline constexpr auto &TVX_cputblk_b1 = qm::core::putblk<qm::ccomplex, qm::core::Put::B1>;
inline constexpr auto &TVX_cputblk_bn1 = qm::core::putblk<qm::ccomplex, qm::core::Put::Bn1>;
inline constexpr auto &TVX_cputblk_bX = qm::core::putblk<qm::ccomplex, qm::core::Put::BX>;
inline constexpr auto &TVX_cputblk_bXi0 = qm::core::putblk<qm::ccomplex, qm::core::Put::BXi0>;
inline constexpr auto &TVX_zputblk_b0 = qm::core::putblk<qm::zcomplex, qm::core::Put::B0>;
inline constexpr auto &TVX_zputblk_b1 = qm::core::putblk<qm::zcomplex, qm::core::Put::B1>;
inline constexpr auto &TVX_zputblk_bn1 = qm::core::putblk<qm::zcomplex, qm::core::Put::Bn1>;
inline constexpr auto &TVX_zputblk_bX = qm::core::putblk<qm::zcomplex, qm::core::Put::BX>;
inline constexpr auto &TVX_zputblk_bXi0 = qm::core::putblk<qm::zcomplex, qm::core::Put::BXi0>;
