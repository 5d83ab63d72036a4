// The scalar arithmetic and the view of B and A the complex triangular
// leaves share (the case itself is tri::Case, as for the real ones).
#pragma once

#include <quelmor/types.h>

#include "common/defs.h"
#include "kernels/complex_contract.h"
#include "kernels/tri_case.h"

namespace qm::ctri {

using tri::Case;
using tri::kC;
using tri::kN;
using tri::kT;

template <class T>
struct Cv {
  real_t<T> re, im;
};

// a*x, or conj(a)*x, each operation rounded on its own.
template <class T, bool Conj>
inline Cv<T> mul(Cv<T> a, Cv<T> x) {
  if constexpr (Conj) return {a.re * x.re + a.im * x.im, a.re * x.im - a.im * x.re};
  else return {a.re * x.re - a.im * x.im, a.re * x.im + a.im * x.re};
}

template <class T, Case C>
struct CView {
  const T *A;
  idx lda;
  T *B;
  idx ldb;

  Cv<T> coef(int u, int k) const {
    const T &e = C.direct() ? A[u + k * lda] : A[k + u * lda];
    return {e.real, e.imag};
  }
  Cv<T> diag(int u) const { return {A[u + u * lda].real, A[u + u * lda].imag}; }
  T *at(int u, int f) const { return C.left ? B + u + f * ldb : B + f + u * ldb; }
  Cv<T> get(int u, int f) const { return {at(u, f)->real, at(u, f)->imag}; }
  void put(int u, int f, Cv<T> v) const { *at(u, f) = T{v.re, v.im}; }
};

}  // namespace qm::ctri
