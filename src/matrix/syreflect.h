// Makes an N x N matrix symmetric by copying its strict Uplo triangle onto
// the other one, without conjugation; the diagonal is not touched. Uplo is
// compared with CblasLower only.
#pragma once

#include "matrix/elem.h"

namespace qm::matrix {
template <class T>
void syreflect(int Uplo, int N, T *C, int ldc);
}  // namespace qm::matrix

inline constexpr auto &TVX_ssyreflect = qm::matrix::syreflect<float>;
inline constexpr auto &TVX_dsyreflect = qm::matrix::syreflect<double>;
inline constexpr auto &TVX_csyreflect = qm::matrix::syreflect<qm::ccomplex>;
inline constexpr auto &TVX_zsyreflect = qm::matrix::syreflect<qm::zcomplex>;
