// Block sizes of the core GEMM kernels of each precision.
#pragma once

#include "matrix/elem.h"

namespace qm::matrix {

template <class T>
inline constexpr int kNB = 0;
template <>
inline constexpr int kNB<float> = 72;
template <>
inline constexpr int kNB<double> = 60;
template <>
inline constexpr int kNB<ccomplex> = 80;
template <>
inline constexpr int kNB<zcomplex> = 52;

}  // namespace qm::matrix

inline int TVX_sGetNB() { return qm::matrix::kNB<float>; }
inline int TVX_dGetNB() { return qm::matrix::kNB<double>; }
inline int TVX_cGetNB() { return qm::matrix::kNB<qm::ccomplex>; }
inline int TVX_zGetNB() { return qm::matrix::kNB<qm::zcomplex>; }
