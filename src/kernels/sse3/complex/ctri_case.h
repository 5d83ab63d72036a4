// One case of the complex triangular Level 3 routines (Side, Uplo, the
// operation on A and Diag) and the scalar arithmetic their leaves share.
//
// As for the real cases, every case is seen from the triangular index u of
// B (rows for Side Left, columns for Side Right): coef(u, k) is
// op(A)(u, k) on the Left and op(A)(k, u) on the Right, conjugated for
// ConjTrans. "Lower" means that coefficient triangle is lower: a solve
// walks forward, a product holds the terms k = 0 .. u.
#pragma once

#include <quelmor/types.h>

#include "common/defs.h"
#include "kernels/complex_contract.h"

namespace qm::ctri {

enum Op : int { kN = 0, kT = 1, kC = 2 };

struct CCase {
  bool left, upper;
  int op;
  bool unit;
  constexpr bool trans() const { return op != kN; }
  constexpr bool lower() const { return left ? upper == trans() : upper != trans(); }
  constexpr bool direct() const { return left != trans(); }
  constexpr int trans_a() const { return op == kN ? CblasNoTrans : op == kT ? CblasTrans : CblasConjTrans; }
};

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

template <class T, CCase C>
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

// Calls f.template operator()<Case>() for run-time options: anything but
// Left is Right, anything but NoTrans or ConjTrans is Trans; the triangle
// and the diagonal as the driver read them (their readings of a value
// outside the enumeration differ between TRSM and TRMM).
template <class F>
decltype(auto) with_ccase(int Side, bool upper, int TransA, bool unit, F &&f) {
  const int op = TransA == CblasNoTrans ? kN : TransA == CblasConjTrans ? kC : kT;
  const int code = (Side == CblasLeft) * 12 + upper * 6 + op * 2 + unit;
#define QM_CC(n) \
  case n: return f.template operator()<CCase{n / 12 == 1, n % 12 / 6 == 1, n % 6 / 2, n % 2 == 1}>()
  switch (code) {
    QM_CC(0); QM_CC(1); QM_CC(2); QM_CC(3); QM_CC(4); QM_CC(5); QM_CC(6); QM_CC(7);
    QM_CC(8); QM_CC(9); QM_CC(10); QM_CC(11); QM_CC(12); QM_CC(13); QM_CC(14); QM_CC(15);
    QM_CC(16); QM_CC(17); QM_CC(18); QM_CC(19); QM_CC(20); QM_CC(21); QM_CC(22);
    default: QM_CC(23);
  }
#undef QM_CC
}

}  // namespace qm::ctri
