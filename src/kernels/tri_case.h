// One case of the real triangular Level 3 routines (Side, Uplo, TransA,
// Diag) and the views the leaves and block routines share.
//
// Every case is seen from its unknowns (TRSM) or result indices (TRMM):
// the triangular dimension of B, rows for Side Left and columns for Side
// Right. coef(r, k) is the coefficient of index k in the equation of index
// r: op(A)(r, k) on the Left, op(A)(k, r) on the Right. "Lower" means that
// coefficient triangle is lower, which makes a solve walk forward and a
// multiply a prefix case (index r has the terms k = 0 .. r).
#pragma once

#include "common/defs.h"
#include "simd/isa.h"

#include <cstring>

namespace qm::tri {

struct Case {
  bool left, upper, trans, unit;
  constexpr bool lower() const { return left ? upper == trans : upper != trans; }
  // True when coef(r, k) is A(r, k); else it is A(k, r).
  constexpr bool direct() const { return left != trans; }
  // Slot of the case in a kernel set's leaf tables.
  constexpr int index() const { return left << 3 | upper << 2 | trans << 1 | unit; }
};
constexpr Case case_at(int index) {
  return {bool(index & 8), bool(index & 4), bool(index & 2), bool(index & 1)};
}

// Case from its four letters, as the routine names spell them.
constexpr Case make_case(char side, char uplo, char trans, char diag) {
  return {side == 'L', uplo == 'U', trans == 'T', diag == 'U'};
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
