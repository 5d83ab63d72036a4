// Plain reference loops for the tests' oracles, computed in long double.
#pragma once

#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <random>
#include <type_traits>
#include <vector>

#include <quelmor/types.h>

namespace qmtest {

template <class T> struct is_cplx : std::false_type {};
template <> struct is_cplx<TVX_ccomplex_t> : std::true_type {};
template <> struct is_cplx<TVX_zcomplex_t> : std::true_type {};
template <class T> inline constexpr bool is_cplx_v = is_cplx<T>::value;

// The real type of a precision: float for s and c, double for d and z.
template <class T> struct real_of { using type = T; };
template <> struct real_of<TVX_ccomplex_t> { using type = float; };
template <> struct real_of<TVX_zcomplex_t> { using type = double; };
template <class T> using real_t = typename real_of<T>::type;

using lcplx = std::complex<long double>;

// Widening to the oracle's type and back.
template <class T> lcplx wide(const T &v) {
  if constexpr (is_cplx_v<T>) return {static_cast<long double>(v.real), static_cast<long double>(v.imag)};
  else return {static_cast<long double>(v), 0.0L};
}
template <class T> T narrow(lcplx v) {
  if constexpr (is_cplx_v<T>) return {static_cast<real_t<T>>(v.real()), static_cast<real_t<T>>(v.imag())};
  else return static_cast<T>(v.real());
}
template <class T> T make(double re, double im = 0) {
  if constexpr (is_cplx_v<T>) return {static_cast<real_t<T>>(re), static_cast<real_t<T>>(im)};
  else return static_cast<T>(re);
}

// Bitwise equality (tells -0 from +0 and NaN payloads apart).
template <class T> bool same_bits(const T &a, const T &b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }

// Unit roundoff of a precision.
template <class T> constexpr long double eps() { return std::numeric_limits<real_t<T>>::epsilon(); }

// |got - want| <= tol * (scale + |want|): tolerance for a sum of `terms`
// products, scaled by the sum of magnitudes.
template <class T> bool close(const T &got, lcplx want, long double magnitude, long terms) {
  const long double tol = 4 * eps<T>() * (terms + 2) * (magnitude + 1e-300L);
  return std::abs(wide(got) - want) <= tol;
}

// Random values in [-1, 1) (both parts for complex), from a fixed seed.
template <class T> std::vector<T> random_vector(std::size_t n, unsigned seed = 1) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> d(-1.0, 1.0);
  std::vector<T> v(n);
  for (auto &x : v) x = make<T>(d(gen), d(gen));
  return v;
}
// Small integers: exact in any order of summation.
template <class T> std::vector<T> integer_vector(std::size_t n, unsigned seed = 1) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int> d(-4, 4);
  std::vector<T> v(n);
  for (auto &x : v) x = make<T>(d(gen), d(gen));
  return v;
}

}  // namespace qmtest
