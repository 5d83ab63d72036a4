// The baseline complex panel layouts (zgePanelA/B, cgePanelA/B) as
// arithmetic, and element access of op(X) for the packers and expanders.
#pragma once

#include "common/defs.h"
#include "kernels/complex_contract.h"

namespace qm::sse3 {

template <class T>
struct CPanel;
template <>
struct CPanel<zcomplex> {
  static constexpr int mr = 2, block = 64, entry = 2;  // entry: reals per B value
  static constexpr bool pad_rows = false;
};
template <>
struct CPanel<ccomplex> {
  static constexpr int mr = 4, block = 128, entry = 4;
  static constexpr bool pad_rows = true;  // leftover rows padded to an even length
};

template <class T>
idx c_row_elems(int kb) {
  return 2 * (static_cast<idx>(kb) + (CPanel<T>::pad_rows ? kb % 2 : 0));
}
template <class T>
idx c_a_panel_elems(int mb, int kb) {
  constexpr int h = CPanel<T>::mr;
  return static_cast<idx>(mb / h) * h * 2 * kb + static_cast<idx>(mb % h) * c_row_elems<T>(kb);
}
template <class T>
idx c_b_col_elems(int kb) {
  return static_cast<idx>(CPanel<T>::entry) * kb;
}

// Operations on an operand: as stored, transposed, conjugate-transposed.
enum COp : int { kNoTran = 0, kTran = 1, kConjTran = 2 };

template <class T>
struct Cx {
  real_t<T> re, im;
};

// op(X)(r, c) of a column-major X; conj multiplies the imaginary part by -1.
template <int Op, class T>
inline Cx<T> op_at(const T *X, idx ld, idx r, idx c) {
  using R = real_t<T>;
  const T &e = Op == kNoTran ? X[r + c * ld] : X[c + r * ld];
  return {e.real, Op == kConjTran ? e.imag * R(-1) : e.imag};
}

// One value of a B panel: s*v as (re, im), or (re, re, im, im) in single complex.
template <class T>
inline real_t<T> *put_b(real_t<T> *p, Cx<T> s, Cx<T> v) {
  const auto re = s.re * v.re - s.im * v.im, im = s.re * v.im + s.im * v.re;
  if constexpr (CPanel<T>::entry == 2) {
    p[0] = re, p[1] = im;
  } else {
    p[0] = re, p[1] = re, p[2] = im, p[3] = im;
  }
  return p + CPanel<T>::entry;
}
template <class T>
inline real_t<T> *put_a(real_t<T> *p, Cx<T> v) {
  p[0] = v.re, p[1] = v.im;
  return p + 2;
}

}  // namespace qm::sse3
