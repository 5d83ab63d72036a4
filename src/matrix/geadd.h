// Copy, move (C := alpha*A) and add (C := alpha*A + beta*C) of general
// matrices. A and C never overlap.
//
// Every add variant takes the same eight arguments (M, N, alpha, A, lda,
// beta, C, ldc) so that the variants of one precision share one routine
// pointer type. A variant never reads a scalar its suffix fixes: _a1/_b1
// take it as exactly one, _b0 never reads beta or C, _aXi0/_bXi0 read the
// real part only. Real precisions have the _a1/_aX x _b1/_bX four, complex
// ones _a1/_aXi0/_aX x _b0/_b1/_bXi0/_bX.
#pragma once

#include "matrix/elem.h"

namespace qm::matrix {

template <class T>
void gecopy(int M, int N, const T *A, int lda, T *C, int ldc);
// Dispatcher: C := alpha*A; C is not read.
template <class T>
void gemove(int M, int N, const T *alpha, const T *A, int lda, T *C, int ldc);
template <class T, Sc AC>
void gemove_as(int M, int N, const T *alpha, const T *A, int lda, T *C, int ldc);
// Dispatcher: C := alpha*A + beta*C.
template <class T>
void geadd(int M, int N, const T *alpha, const T *A, int lda, const T *beta, T *C, int ldc);
template <class T, Sc AC, Sc BC>
void geadd_as(int M, int N, Scal<T> alpha, const T *A, int lda, Scal<T> beta, T *C, int ldc);

template <class T>
using geadd_fn = void (*)(int, int, Scal<T>, const T *, int, Scal<T>, T *, int);

}  // namespace qm::matrix

inline constexpr auto &TVX_cgecopy = qm::matrix::gecopy<qm::ccomplex>;
inline constexpr auto &TVX_zgecopy = qm::matrix::gecopy<qm::zcomplex>;

inline constexpr auto &TVX_cgemove = qm::matrix::gemove<qm::ccomplex>;
inline constexpr auto &TVX_zgemove = qm::matrix::gemove<qm::zcomplex>;
inline constexpr auto &TVX_cgemove_a1 = qm::matrix::gemove_as<qm::ccomplex, qm::matrix::Sc::One>;
inline constexpr auto &TVX_zgemove_a1 = qm::matrix::gemove_as<qm::zcomplex, qm::matrix::Sc::One>;
inline constexpr auto &TVX_cgemove_aXi0 = qm::matrix::gemove_as<qm::ccomplex, qm::matrix::Sc::Real>;
inline constexpr auto &TVX_zgemove_aXi0 = qm::matrix::gemove_as<qm::zcomplex, qm::matrix::Sc::Real>;
inline constexpr auto &TVX_cgemove_aX = qm::matrix::gemove_as<qm::ccomplex, qm::matrix::Sc::Gen>;
inline constexpr auto &TVX_zgemove_aX = qm::matrix::gemove_as<qm::zcomplex, qm::matrix::Sc::Gen>;

inline constexpr auto &TVX_cgeadd = qm::matrix::geadd<qm::ccomplex>;
inline constexpr auto &TVX_zgeadd = qm::matrix::geadd<qm::zcomplex>;

// The add variants by name. Real: s, d; complex: c, z.
namespace qm::matrix::add_names {
using enum Sc;
inline constexpr auto &TVX_sgeadd_a1_b1 = geadd_as<float, One, One>;
inline constexpr auto &TVX_sgeadd_a1_bX = geadd_as<float, One, Gen>;
inline constexpr auto &TVX_sgeadd_aX_b1 = geadd_as<float, Gen, One>;
inline constexpr auto &TVX_sgeadd_aX_bX = geadd_as<float, Gen, Gen>;
inline constexpr auto &TVX_dgeadd_a1_b1 = geadd_as<double, One, One>;
inline constexpr auto &TVX_dgeadd_a1_bX = geadd_as<double, One, Gen>;
inline constexpr auto &TVX_dgeadd_aX_b1 = geadd_as<double, Gen, One>;
inline constexpr auto &TVX_dgeadd_aX_bX = geadd_as<double, Gen, Gen>;
inline constexpr auto &TVX_cgeadd_a1_b0 = geadd_as<ccomplex, One, Zero>;
inline constexpr auto &TVX_cgeadd_a1_b1 = geadd_as<ccomplex, One, One>;
inline constexpr auto &TVX_cgeadd_a1_bXi0 = geadd_as<ccomplex, One, Real>;
inline constexpr auto &TVX_cgeadd_a1_bX = geadd_as<ccomplex, One, Gen>;
inline constexpr auto &TVX_cgeadd_aXi0_b0 = geadd_as<ccomplex, Real, Zero>;
inline constexpr auto &TVX_cgeadd_aXi0_b1 = geadd_as<ccomplex, Real, One>;
inline constexpr auto &TVX_cgeadd_aXi0_bXi0 = geadd_as<ccomplex, Real, Real>;
inline constexpr auto &TVX_cgeadd_aXi0_bX = geadd_as<ccomplex, Real, Gen>;
inline constexpr auto &TVX_cgeadd_aX_b0 = geadd_as<ccomplex, Gen, Zero>;
inline constexpr auto &TVX_cgeadd_aX_b1 = geadd_as<ccomplex, Gen, One>;
inline constexpr auto &TVX_cgeadd_aX_bXi0 = geadd_as<ccomplex, Gen, Real>;
inline constexpr auto &TVX_cgeadd_aX_bX = geadd_as<ccomplex, Gen, Gen>;
inline constexpr auto &TVX_zgeadd_a1_b0 = geadd_as<zcomplex, One, Zero>;
inline constexpr auto &TVX_zgeadd_a1_b1 = geadd_as<zcomplex, One, One>;
inline constexpr auto &TVX_zgeadd_a1_bXi0 = geadd_as<zcomplex, One, Real>;
inline constexpr auto &TVX_zgeadd_a1_bX = geadd_as<zcomplex, One, Gen>;
inline constexpr auto &TVX_zgeadd_aXi0_b0 = geadd_as<zcomplex, Real, Zero>;
inline constexpr auto &TVX_zgeadd_aXi0_b1 = geadd_as<zcomplex, Real, One>;
inline constexpr auto &TVX_zgeadd_aXi0_bXi0 = geadd_as<zcomplex, Real, Real>;
inline constexpr auto &TVX_zgeadd_aXi0_bX = geadd_as<zcomplex, Real, Gen>;
inline constexpr auto &TVX_zgeadd_aX_b0 = geadd_as<zcomplex, Gen, Zero>;
inline constexpr auto &TVX_zgeadd_aX_b1 = geadd_as<zcomplex, Gen, One>;
inline constexpr auto &TVX_zgeadd_aX_bXi0 = geadd_as<zcomplex, Gen, Real>;
inline constexpr auto &TVX_zgeadd_aX_bX = geadd_as<zcomplex, Gen, Gen>;
}  // namespace qm::matrix::add_names
using namespace qm::matrix::add_names;
