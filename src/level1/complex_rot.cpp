// cblas_csrot, cblas_zdrot (with its strided kernel MRV_zdrot), cblas_crotg
// and cblas_zrotg.
#include <quelmor/level1_complex.h>

#include <climits>
#include <cmath>

#include "kernels/vector_contract.h"
#include "level1/baseline.h"
#include "level1/complex_kernels.h"
#include "level1/complex_real.h"
#include "level1/complex_simd.h"

namespace qm::l1c {
namespace {

// x := c*x + s*y, y := c*y - s*x from the old values, both parts alike.
template <class C> struct Rot {
  static constexpr Io io{true, true, true, true};
  using T = Vec<C>;
  using V = typename T::V;
  V c, s;
  Rot(real_t<C> c0, real_t<C> s0) : c(T::splat(c0, c0)), s(T::splat(s0, s0)) {}
  void operator()(V &x, V &y) const {
    const V nx = T::add(T::mul(c, x), T::mul(s, y));
    y = T::sub(T::mul(c, y), T::mul(s, x));
    x = nx;
  }
};

}  // namespace

namespace base {
template <class C, class R> void rot(int N, C *x, int incX, C *y, int incY, R c, R s) {
  if (N <= 0) return;
  Rot<C> op(c, s);
  if (incX == 0 || incY == 0) return walk_in_order(N, x, incX, y, incY, op);
  const Steps st = steps(N, incX, incY);
  if (st.kind == Walk::same)
    return over_real_view(st.n, [&](idx off, int reals) {
      Real<C>::rot(reals, Real<C>::view(x + off), Real<C>::view(y + off), c, s);
    });
  walk<Tab<C>::rot, Tab<C>::opposite_vector>(st, x, y, op);
}
template void rot(int, ccomplex *, int, ccomplex *, int, float, float);
template void rot(int, zcomplex *, int, zcomplex *, int, double, double);
}  // namespace base

namespace {

// The binary exponent by which a part scales, or 0 (no scaling) when the
// largest part is 0, infinite or NaN: ilogb of those is no exponent, and
// negating FP_ILOGB0 would overflow.
int exponent_of(double largest) {
  return largest > 0 && largest < INFINITY ? std::ilogb(largest) : 0;
}

}  // namespace
}  // namespace qm::l1c

using namespace qm;
using namespace qm::l1c;

void MRV_zdrot(idx N, zcomplex *X, idx incX, zcomplex *Y, idx incY, double c, double s) {
  Rot<zcomplex> op(c, s);
  if (N > 0) walk_strided(N, first_element(X, N, incX), incX, Y, incY, op);
}

QM_API void cblas_csrot(const int N, void *X, const int incX, void *Y, const int incY,
                        const float c, const float s) {
  kernels::vector_set<ccomplex>().rot(N, static_cast<ccomplex *>(X), incX,
                                      static_cast<ccomplex *>(Y), incY, c, s);
}
QM_API void cblas_zdrot(const int N, void *X, const int incX, void *Y, const int incY,
                        const double c, const double s) {
  kernels::vector_set<zcomplex>().rot(N, static_cast<zcomplex *>(X), incX,
                                      static_cast<zcomplex *>(Y), incY, c, s);
}

// Every intermediate in double: squares of floats stay in range there.
QM_API void cblas_crotg(void *a, void *b, float *c, void *s) {
  const ccomplex fa = read<ccomplex>(a), fb = read<ccomplex>(b);
  const double ar = fa.real, ai = fa.imag, br = fb.real, bi = fb.imag;
  const double q = ar * ar + ai * ai;
  if (q == 0) {
    *c = 0;
    write(s, ccomplex{1, 0});
    write(a, fb);
    return;
  }
  const double alpha = std::sqrt(q), nu = std::sqrt(br * br + bi * bi + q), d = alpha * nu;
  *c = static_cast<float>(alpha / nu);
  write(s, ccomplex{static_cast<float>((ar * br + ai * bi) / d),
                    static_cast<float>((ai * br - ar * bi) / d)});
  write(a, ccomplex{static_cast<float>((ar / alpha) * nu), static_cast<float>((ai / alpha) * nu)});
}

// All four parts are scaled by 2^-e, e the exponent of the largest, so the
// squares that form nu stay in range. |a| is taken with hypot (its square
// may underflow when a is small beside b), and the direction a/|a| comes
// from a scaled by its own exponent, so that it survives when a vanishes
// beside b after the shared scaling: s = (a/|a|)*conj(b)/nu, r = (a/|a|)*nu.
QM_API void cblas_zrotg(void *a, void *b, double *c, void *s) {
  const zcomplex za = read<zcomplex>(a), zb = read<zcomplex>(b);
  const double ar = za.real, ai = za.imag, br = zb.real, bi = zb.imag;
  if (ar == 0 && ai == 0) {
    *c = 0;
    write(s, zcomplex{1, 0});
    write(a, zb);
    return;
  }
  if (br == 0 && bi == 0) {
    *c = 1;
    write(s, zcomplex{0, 0});
    return;
  }
  const double amax = std::fmax(std::fabs(ar), std::fabs(ai));
  const int e = exponent_of(std::fmax(amax, std::fmax(std::fabs(br), std::fabs(bi))));
  const double ar1 = std::scalbn(ar, -e), ai1 = std::scalbn(ai, -e);
  const double br1 = std::scalbn(br, -e), bi1 = std::scalbn(bi, -e);
  const double alpha = std::hypot(ar1, ai1);
  const double nu = std::sqrt(bi1 * bi1 + br1 * br1 + alpha * alpha);
  const int ea = exponent_of(amax);
  const double ur = std::scalbn(ar, -ea), ui = std::scalbn(ai, -ea), h = std::hypot(ur, ui);
  const double pr = ur / h, pi = ui / h;
  *c = alpha / nu;
  write(s, zcomplex{(pr * br1 + pi * bi1) / nu, (pi * br1 - pr * bi1) / nu});
  write(a, zcomplex{std::scalbn(pr * nu, e), std::scalbn(pi * nu, e)});
}
