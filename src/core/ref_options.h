// The option letters of the core complex Level 3 families (reference
// loops, small-count solves, leaves, recursion), as template arguments,
// and the complex scalar arithmetic those loops are written in.
//
// Every routine reads an option by testing one CBLAS value and taking any
// other value as the alternative; which value is tested differs between
// routines, so each routine decodes its own options.
#pragma once

#include "common/defs.h"
#include "common/scalar_class.h"
#include "core/precision.h"

namespace qm::core {

enum class Side { L, R };
enum class Uplo { L, U };
enum class Trans { N, T, C };
enum class Diag { N, U };

inline constexpr char letter(Side s) { return s == Side::L ? 'L' : 'R'; }
inline constexpr char letter(Uplo u) { return u == Uplo::L ? 'L' : 'U'; }
inline constexpr char letter(Trans t) { return t == Trans::N ? 'N' : t == Trans::T ? 'T' : 'C'; }
inline constexpr char letter(Diag d) { return d == Diag::N ? 'N' : 'U'; }

// One rounded operation at a time, no fused multiply-add (the library is
// built with -ffp-contract=off). A product is formed in full before it is
// added or subtracted. Complex products commute bit for bit, so the order
// of the two factors is free.
template <class T>
inline T cmul(T u, T v) {
  return {u.real * v.real - u.imag * v.imag, u.real * v.imag + u.imag * v.real};
}
template <class T>
inline T cadd(T a, T b) {
  return {a.real + b.real, a.imag + b.imag};
}
template <class T>
inline T csub(T a, T b) {
  return {a.real - b.real, a.imag - b.imag};
}
template <class T>
inline T conj(T a) {
  return {a.real, -a.imag};
}
// A factor taken from A: conjugated for the C letter.
template <bool Conj, class T>
inline T maybe_conj(T a) {
  if constexpr (Conj)
    return conj(a);
  else
    return a;
}

}  // namespace qm::core

// Every member of a triangular family, (precision, Side, Uplo, Trans,
// Diag) as X(P, Sd, Ul, Tr, Dg), for the explicit instantiation lists.
#define QM_CORE_TRI_DIAGS(X, P, Sd, Ul, Tr) X(P, Sd, Ul, Tr, N) X(P, Sd, Ul, Tr, U)
#define QM_CORE_TRI_TRANS(X, P, Sd, Ul) \
  QM_CORE_TRI_DIAGS(X, P, Sd, Ul, N) QM_CORE_TRI_DIAGS(X, P, Sd, Ul, T) QM_CORE_TRI_DIAGS(X, P, Sd, Ul, C)
#define QM_CORE_TRI_UPLOS(X, P, Sd) QM_CORE_TRI_TRANS(X, P, Sd, L) QM_CORE_TRI_TRANS(X, P, Sd, U)
#define QM_CORE_TRI_SIDES(X, P) QM_CORE_TRI_UPLOS(X, P, L) QM_CORE_TRI_UPLOS(X, P, R)
#define QM_CORE_TRI_FAMILY(X) QM_CORE_TRI_SIDES(X, ccomplex) QM_CORE_TRI_SIDES(X, zcomplex)
