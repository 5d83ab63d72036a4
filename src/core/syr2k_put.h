// The put routines of the SYR2K and HER2K leaves: fold the leaf's product
// W = alpha·op(A)·op(B)' (N×N, leading dimension N) and its mirror into
// the stored triangle of C, specialised by the kind of beta:
//   SYR2K  C := (beta·C + W(i,j)) + W(j,i)        ' the transpose
//   HER2K  C := (b·C + W(i,j)) + conj(W(j,i))     ' the conjugate transpose,
//                                                 b = Re(beta), the diagonal
//                                                 written (…, +0)
// Each kind in its own order of operations (syr2k_put.cpp): _b0 writes C
// without reading it (nor beta), _b1 adds, _bn1 subtracts C from W (SYR2K
// only), _bXi0 scales by the real part of beta, _bX by the complex beta
// (SYR2K only). TVX_csyr2k_putU_bX forms its diagonal in double and
// rounds once. L visits the lower triangle column by column, diagonal
// first; U the upper, diagonal last. The other triangle is never touched;
// N = 0 returns at once.
//
// TVX_?syr2k_put{L,U}_{b0,b1,bn1,bX,bXi0} and TVX_?her2k_put{L,U}_{b0,b1,
// bXi0} (N, W, beta, C, ldc).
#pragma once

#include "core/ref_options.h"

namespace qm::core {

enum class PutBeta { B0, B1, Bn1, BXi0, BX };

template <class T, bool Herm, Uplo U, PutBeta Bk>
void syr2k_put(int N, const T *W, const T *beta, T *C, int ldc);

// The member a leaf takes for its beta, tested in the order (1, 0), (0, 0),
// (−1, 0), a zero imaginary part, anything else; HER2K looks only at the
// real part: 1, 0, anything else. A NaN fails every equality.
template <class T, bool Herm>
constexpr PutBeta put_kind(const T &beta) {
  if constexpr (Herm) {
    return beta.real == 1 ? PutBeta::B1 : beta.real == 0 ? PutBeta::B0 : PutBeta::BXi0;
  } else {
    if (beta.imag == 0) {
      if (beta.real == 1) return PutBeta::B1;
      if (beta.real == 0) return PutBeta::B0;
      if (beta.real == -1) return PutBeta::Bn1;
      return PutBeta::BXi0;
    }
    return PutBeta::BX;
  }
}

}  // namespace qm::core

inline constexpr auto &TVX_csyr2k_putL_b0 =
    qm::core::syr2k_put<qm::ccomplex, false, qm::core::Uplo::L, qm::core::PutBeta::B0>;
inline constexpr auto &TVX_csyr2k_putL_b1 =
    qm::core::syr2k_put<qm::ccomplex, false, qm::core::Uplo::L, qm::core::PutBeta::B1>;
inline constexpr auto &TVX_csyr2k_putL_bn1 =
    qm::core::syr2k_put<qm::ccomplex, false, qm::core::Uplo::L, qm::core::PutBeta::Bn1>;
inline constexpr auto &TVX_csyr2k_putL_bX =
    qm::core::syr2k_put<qm::ccomplex, false, qm::core::Uplo::L, qm::core::PutBeta::BX>;
inline constexpr auto &TVX_csyr2k_putL_bXi0 =
    qm::core::syr2k_put<qm::ccomplex, false, qm::core::Uplo::L, qm::core::PutBeta::BXi0>;
inline constexpr auto &TVX_csyr2k_putU_b0 =
    qm::core::syr2k_put<qm::ccomplex, false, qm::core::Uplo::U, qm::core::PutBeta::B0>;
inline constexpr auto &TVX_csyr2k_putU_b1 =
    qm::core::syr2k_put<qm::ccomplex, false, qm::core::Uplo::U, qm::core::PutBeta::B1>;
inline constexpr auto &TVX_csyr2k_putU_bn1 =
    qm::core::syr2k_put<qm::ccomplex, false, qm::core::Uplo::U, qm::core::PutBeta::Bn1>;
inline constexpr auto &TVX_csyr2k_putU_bX =
    qm::core::syr2k_put<qm::ccomplex, false, qm::core::Uplo::U, qm::core::PutBeta::BX>;
inline constexpr auto &TVX_csyr2k_putU_bXi0 =
    qm::core::syr2k_put<qm::ccomplex, false, qm::core::Uplo::U, qm::core::PutBeta::BXi0>;
inline constexpr auto &TVX_cher2k_putL_b0 =
    qm::core::syr2k_put<qm::ccomplex, true, qm::core::Uplo::L, qm::core::PutBeta::B0>;
inline constexpr auto &TVX_cher2k_putL_b1 =
    qm::core::syr2k_put<qm::ccomplex, true, qm::core::Uplo::L, qm::core::PutBeta::B1>;
inline constexpr auto &TVX_cher2k_putL_bXi0 =
    qm::core::syr2k_put<qm::ccomplex, true, qm::core::Uplo::L, qm::core::PutBeta::BXi0>;
inline constexpr auto &TVX_cher2k_putU_b0 =
    qm::core::syr2k_put<qm::ccomplex, true, qm::core::Uplo::U, qm::core::PutBeta::B0>;
inline constexpr auto &TVX_cher2k_putU_b1 =
    qm::core::syr2k_put<qm::ccomplex, true, qm::core::Uplo::U, qm::core::PutBeta::B1>;
inline constexpr auto &TVX_cher2k_putU_bXi0 =
    qm::core::syr2k_put<qm::ccomplex, true, qm::core::Uplo::U, qm::core::PutBeta::BXi0>;
inline constexpr auto &TVX_zsyr2k_putL_b0 =
    qm::core::syr2k_put<qm::zcomplex, false, qm::core::Uplo::L, qm::core::PutBeta::B0>;
inline constexpr auto &TVX_zsyr2k_putL_b1 =
    qm::core::syr2k_put<qm::zcomplex, false, qm::core::Uplo::L, qm::core::PutBeta::B1>;
inline constexpr auto &TVX_zsyr2k_putL_bn1 =
    qm::core::syr2k_put<qm::zcomplex, false, qm::core::Uplo::L, qm::core::PutBeta::Bn1>;
inline constexpr auto &TVX_zsyr2k_putL_bX =
    qm::core::syr2k_put<qm::zcomplex, false, qm::core::Uplo::L, qm::core::PutBeta::BX>;
inline constexpr auto &TVX_zsyr2k_putL_bXi0 =
    qm::core::syr2k_put<qm::zcomplex, false, qm::core::Uplo::L, qm::core::PutBeta::BXi0>;
inline constexpr auto &TVX_zsyr2k_putU_b0 =
    qm::core::syr2k_put<qm::zcomplex, false, qm::core::Uplo::U, qm::core::PutBeta::B0>;
inline constexpr auto &TVX_zsyr2k_putU_b1 =
    qm::core::syr2k_put<qm::zcomplex, false, qm::core::Uplo::U, qm::core::PutBeta::B1>;
inline constexpr auto &TVX_zsyr2k_putU_bn1 =
    qm::core::syr2k_put<qm::zcomplex, false, qm::core::Uplo::U, qm::core::PutBeta::Bn1>;
inline constexpr auto &TVX_zsyr2k_putU_bX =
    qm::core::syr2k_put<qm::zcomplex, false, qm::core::Uplo::U, qm::core::PutBeta::BX>;
inline constexpr auto &TVX_zsyr2k_putU_bXi0 =
    qm::core::syr2k_put<qm::zcomplex, false, qm::core::Uplo::U, qm::core::PutBeta::BXi0>;
inline constexpr auto &TVX_zher2k_putL_b0 =
    qm::core::syr2k_put<qm::zcomplex, true, qm::core::Uplo::L, qm::core::PutBeta::B0>;
inline constexpr auto &TVX_zher2k_putL_b1 =
    qm::core::syr2k_put<qm::zcomplex, true, qm::core::Uplo::L, qm::core::PutBeta::B1>;
inline constexpr auto &TVX_zher2k_putL_bXi0 =
    qm::core::syr2k_put<qm::zcomplex, true, qm::core::Uplo::L, qm::core::PutBeta::BXi0>;
inline constexpr auto &TVX_zher2k_putU_b0 =
    qm::core::syr2k_put<qm::zcomplex, true, qm::core::Uplo::U, qm::core::PutBeta::B0>;
inline constexpr auto &TVX_zher2k_putU_b1 =
    qm::core::syr2k_put<qm::zcomplex, true, qm::core::Uplo::U, qm::core::PutBeta::B1>;
inline constexpr auto &TVX_zher2k_putU_bXi0 =
    qm::core::syr2k_put<qm::zcomplex, true, qm::core::Uplo::U, qm::core::PutBeta::BXi0>;
