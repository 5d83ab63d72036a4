// Plain loops for the complex symmetric and Hermitian products
//   C := alpha·A·B + beta·C  (A on the left, M×M) or
//   C := alpha·B·A + beta·C  (A on the right, N×N),
// reading only the stored triangle of A (and, for Hermitian A, only the
// real part of its diagonal). The small-size fallback of the SYMM and HEMM
// leaves: no workspace, no copies, each loop in its documented order.
//
// TVX_?refsymm / TVX_?refhemm (Side, Uplo, M, N, alpha, A, lda, B, ldb,
// beta, C, ldc): Side CblasLeft puts A on the left, any other value on the
// right; Uplo CblasUpper means the upper triangle is stored, any other
// value the lower one. They settle the empty and alpha = 0 calls and hand
// the rest to the loop of their side and triangle, TVX_?ref{symm,hemm}
// {LL,LU,RL,RU} (M, N, alpha, A, lda, B, ldb, beta, C, ldc).
#pragma once

#include "core/ref_options.h"

namespace qm::core {

template <class T, bool He, Side S, Uplo U>
void refsymm_loop(int M, int N, const T *alpha, const T *A, int lda, const T *B, int ldb,
                  const T *beta, T *C, int ldc);

template <class T, bool He>
void refsymm(int side, int uplo, int M, int N, const T *alpha, const T *A, int lda, const T *B,
             int ldb, const T *beta, T *C, int ldc);

}  // namespace qm::core

inline constexpr auto &TVX_crefsymm = qm::core::refsymm<qm::ccomplex, false>;
inline constexpr auto &TVX_zrefsymm = qm::core::refsymm<qm::zcomplex, false>;
inline constexpr auto &TVX_crefhemm = qm::core::refsymm<qm::ccomplex, true>;
inline constexpr auto &TVX_zrefhemm = qm::core::refsymm<qm::zcomplex, true>;

// The loops by name: kind, side of A, stored triangle.
inline constexpr auto &TVX_crefsymmLL =
    qm::core::refsymm_loop<qm::ccomplex, false, qm::core::Side::L, qm::core::Uplo::L>;
inline constexpr auto &TVX_crefsymmLU =
    qm::core::refsymm_loop<qm::ccomplex, false, qm::core::Side::L, qm::core::Uplo::U>;
inline constexpr auto &TVX_crefsymmRL =
    qm::core::refsymm_loop<qm::ccomplex, false, qm::core::Side::R, qm::core::Uplo::L>;
inline constexpr auto &TVX_crefsymmRU =
    qm::core::refsymm_loop<qm::ccomplex, false, qm::core::Side::R, qm::core::Uplo::U>;
inline constexpr auto &TVX_crefhemmLL =
    qm::core::refsymm_loop<qm::ccomplex, true, qm::core::Side::L, qm::core::Uplo::L>;
inline constexpr auto &TVX_crefhemmLU =
    qm::core::refsymm_loop<qm::ccomplex, true, qm::core::Side::L, qm::core::Uplo::U>;
inline constexpr auto &TVX_crefhemmRL =
    qm::core::refsymm_loop<qm::ccomplex, true, qm::core::Side::R, qm::core::Uplo::L>;
inline constexpr auto &TVX_crefhemmRU =
    qm::core::refsymm_loop<qm::ccomplex, true, qm::core::Side::R, qm::core::Uplo::U>;
inline constexpr auto &TVX_zrefsymmLL =
    qm::core::refsymm_loop<qm::zcomplex, false, qm::core::Side::L, qm::core::Uplo::L>;
inline constexpr auto &TVX_zrefsymmLU =
    qm::core::refsymm_loop<qm::zcomplex, false, qm::core::Side::L, qm::core::Uplo::U>;
inline constexpr auto &TVX_zrefsymmRL =
    qm::core::refsymm_loop<qm::zcomplex, false, qm::core::Side::R, qm::core::Uplo::L>;
inline constexpr auto &TVX_zrefsymmRU =
    qm::core::refsymm_loop<qm::zcomplex, false, qm::core::Side::R, qm::core::Uplo::U>;
inline constexpr auto &TVX_zrefhemmLL =
    qm::core::refsymm_loop<qm::zcomplex, true, qm::core::Side::L, qm::core::Uplo::L>;
inline constexpr auto &TVX_zrefhemmLU =
    qm::core::refsymm_loop<qm::zcomplex, true, qm::core::Side::L, qm::core::Uplo::U>;
inline constexpr auto &TVX_zrefhemmRL =
    qm::core::refsymm_loop<qm::zcomplex, true, qm::core::Side::R, qm::core::Uplo::L>;
inline constexpr auto &TVX_zrefhemmRU =
    qm::core::refsymm_loop<qm::zcomplex, true, qm::core::Side::R, qm::core::Uplo::U>;
