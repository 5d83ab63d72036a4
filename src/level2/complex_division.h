// Complex arithmetic of the triangular reference loops: products formed
// directly, (ar*br - ai*bi, ar*bi + ai*br), and Smith's scaled division.
// The operators are constrained to the two complex types and declared in
// the framework's namespace, so the loops' ordinary expressions pick them.
#pragma once

#include <cmath>

#include "common/scalar_class.h"

namespace qm::l2::tri {

template <class C>
concept Complex = is_complex_v<C>;

template <Complex C> C operator+(C a, C b) { return {a.real + b.real, a.imag + b.imag}; }
template <Complex C> C operator-(C a, C b) { return {a.real - b.real, a.imag - b.imag}; }
template <Complex C> C operator*(C a, C b) {
  return {a.real * b.real - a.imag * b.imag, a.real * b.imag + a.imag * b.real};
}

// t / d by Smith's method: the ratio of the smaller part to the larger, one
// common denominator, two true divisions (no reciprocal). Equal magnitudes
// and NaN parts take the second branch; a zero divisor gives NaN there.
template <Complex C> C smith_div(C t, C d) {
  if (std::fabs(d.real) > std::fabs(d.imag)) {
    const auto ratio = d.imag / d.real, den = d.imag * ratio + d.real;
    return {(t.imag * ratio + t.real) / den, (t.imag - t.real * ratio) / den};
  }
  const auto ratio = d.real / d.imag, den = d.real * ratio + d.imag;
  return {(t.real * ratio + t.imag) / den, (t.imag * ratio - t.real) / den};
}
template <Complex C> C operator/(C t, C d) { return smith_div(t, d); }

}  // namespace qm::l2::tri
