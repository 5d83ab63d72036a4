// The complex CBLAS Level 2 routines by element type, so that one typed
// test covers both precisions.
#pragma once

#include <quelmor/quelmor.h>

namespace qmc {

// Left undefined on purpose of the specializations below: using Api with another element type
// fails to compile instead of picking a wrong routine.
template <class C> struct Api;
// Pastes the precision letter into each routine name, so p = c turns gemv into &cblas_cgemv and
// prefix into the string "c". The members are constant function pointers, called as
// Api<C>::gemv(...). real is the matching scalar type, needed for example for the real alpha of
// her and hpr.
#define QM_API_TABLE(Ty, p, Real)                                                      \
  template <> struct Api<Ty> {                                                         \
    using real = Real;                                                                 \
    static constexpr auto gemv = &cblas_##p##gemv;                                     \
    static constexpr auto gbmv = &cblas_##p##gbmv;                                     \
    static constexpr auto gerc = &cblas_##p##gerc;                                     \
    static constexpr auto geru = &cblas_##p##geru;                                     \
    static constexpr auto hemv = &cblas_##p##hemv;                                     \
    static constexpr auto hbmv = &cblas_##p##hbmv;                                     \
    static constexpr auto hpmv = &cblas_##p##hpmv;                                     \
    static constexpr auto her = &cblas_##p##her;                                       \
    static constexpr auto her2 = &cblas_##p##her2;                                     \
    static constexpr auto hpr = &cblas_##p##hpr;                                       \
    static constexpr auto hpr2 = &cblas_##p##hpr2;                                     \
    static constexpr const char *prefix = #p;                                          \
  };
// The letter and the real type must agree with the element type, since both are given by hand
// here.
QM_API_TABLE(TVX_ccomplex_t, c, float)
QM_API_TABLE(TVX_zcomplex_t, z, double)
#undef QM_API_TABLE

}  // namespace qmc
