// Scale of the trapezoid of a triangular or Hermitian matrix.
//
// Uplo is compared with CblasLower only; any other value is upper.
// Lower: (i, j) with i >= j in the columns j < min(M, N).
// Upper: (i, j) with i <= j + M - N, the diagonal ending bottom-right.
#pragma once

#include "matrix/elem.h"

namespace qm::matrix {

template <class T>
void trscal(int Uplo, int M, int N, Scal<T> beta, T *C, int ldc);
// Hermitian: real beta; diagonal real parts scaled, imaginary parts cleared.
template <class T>
void hescal(int Uplo, int M, int N, real_t<T> beta, T *C, int ldc);

}  // namespace qm::matrix

inline constexpr auto &TVX_strscal = qm::matrix::trscal<float>;
inline constexpr auto &TVX_dtrscal = qm::matrix::trscal<double>;
inline constexpr auto &TVX_ctrscal = qm::matrix::trscal<qm::ccomplex>;
inline constexpr auto &TVX_ztrscal = qm::matrix::trscal<qm::zcomplex>;
inline constexpr auto &TVX_chescal = qm::matrix::hescal<qm::ccomplex>;
inline constexpr auto &TVX_zhescal = qm::matrix::hescal<qm::zcomplex>;
