// One case of the triangular Level 3 routines, real and complex (Side,
// Uplo, the operation on A and Diag), the run-time reading that picks it,
// and the view the real leaves and block routines share.
//
// Every case is seen from its unknowns (TRSM) or result indices (TRMM):
// the triangular dimension of B, rows for Side Left and columns for Side
// Right. coef(r, k) is the coefficient of index k in the equation of index
// r: op(A)(r, k) on the Left, op(A)(k, r) on the Right, conjugated for
// ConjTrans. "Lower" means that coefficient triangle is lower, which makes
// a solve walk forward and a multiply a prefix case (index r has the terms
// k = 0 .. r).
#pragma once

#include <utility>

#include "common/defs.h"
#include "simd/isa.h"

#include <cstring>

namespace qm::tri {

// The operation on A as the complex packers index it.
enum Op : int { kN = 0, kT = 1, kC = 2 };

struct Case {
  bool left, upper, trans, unit;
  bool conj = false;  // ConjTrans (complex only; trans is set too)
  constexpr bool lower() const { return left ? upper == trans : upper != trans; }
  // True when coef(r, k) is A(r, k); else it is A(k, r).
  constexpr bool direct() const { return left != trans; }
  constexpr int op() const { return !trans ? kN : conj ? kC : kT; }
  constexpr int trans_a() const {
    return !trans ? CblasNoTrans : conj ? CblasConjTrans : CblasTrans;
  }
  // Slot of the case in a real kernel set's leaf tables.
  constexpr int index() const { return left << 3 | upper << 2 | trans << 1 | unit; }
};
constexpr Case case_at(int index) {
  return {bool(index & 8), bool(index & 4), bool(index & 2), bool(index & 1), bool(index & 16)};
}

// Case from its four letters, as the routine names spell them (C for
// ConjTrans).
constexpr Case make_case(char side, char uplo, char trans, char diag) {
  return {side == 'L', uplo == 'U', trans != 'N', diag == 'U', trans == 'C'};
}

template <Case C, bool Unit>
constexpr Case with_unit() {
  return {C.left, C.upper, C.trans, Unit, C.conj};
}

// leaf.operator()<case>() with C's unit flag set from a run-time diagonal.
template <Case C, class Leaf>
void with_diag(bool unit, Leaf leaf) {
  if (unit) leaf.template operator()<with_unit<C, true>()>();
  else leaf.template operator()<with_unit<C, false>()>();
}

namespace detail {
// Cases I .. N-1 (a conjugate without a transpose is no case), the last
// one taking every code not matched before it.
template <int I, int N, class F>
decltype(auto) case_from(int code, F &f) {
  constexpr Case c = case_at(I);
  if constexpr (c.conj && !c.trans) {
    return case_from<I + 1, N>(code, f);
  } else {
    if constexpr (I + 1 < N) {
      if (code != I) return case_from<I + 1, N>(code, f);
    }
    return f.template operator()<c>();
  }
}
}  // namespace detail

// Calls f.template operator()<Case>() for run-time options: anything but
// NoTrans is a transpose, and ConjTrans conjugates where the element is
// Complex (the triangle and the diagonal as each driver reads them).
template <bool Complex, class F>
decltype(auto) with_case(bool left, bool upper, int TransA, bool unit, F &&f) {
  const bool trans = TransA != CblasNoTrans, conj = Complex && TransA == CblasConjTrans;
  const int code = conj << 4 | left << 3 | upper << 2 | trans << 1 | unit;
  return detail::case_from<0, Complex ? 32 : 16>(code, f);
}

// Calls f.template operator()<Op>() for TransA read as with_case reads it.
template <bool Complex, class F>
decltype(auto) with_op(int TransA, F &&f) {
  if (TransA == CblasNoTrans) return f.template operator()<kN>();
  if constexpr (Complex) {
    if (TransA == CblasConjTrans) return f.template operator()<kC>();
  }
  return f.template operator()<kT>();
}

// Isa only tags the instance: a leaf built for a wider set gets its own
// copies of these members, never shared with the baseline's.
template <class T, Case C, class Isa = simd::Baseline>
struct View {
  const T *A;
  idx lda;
  T *B;
  idx ldb;

  // Elements go through memcpy: a double may sit at 4 mod 8.
  static T ld(const T *p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  T coef(int r, int k) const { return ld(C.direct() ? A + r + k * lda : A + k + r * lda); }
  T diag(int r) const { return ld(A + r + r * lda); }
  // B at triangular index u, free position j.
  T *at(int u, int j) const { return C.left ? B + u + j * ldb : B + j + u * ldb; }
  T get(int u, int j) const { return ld(at(u, j)); }
  void put(int u, int j, T v) const { std::memcpy(at(u, j), &v, sizeof v); }
  // Step between free positions (the stride of one triangular index's row
  // of B on the Left, of its column on the Right).
  idx free_stride() const { return C.left ? ldb : 1; }
};

}  // namespace qm::tri
