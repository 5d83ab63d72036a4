// Construction of a Givens rotation and of a modified Givens transformation.
#include <cmath>

#include "level1/elem.h"
#include <quelmor/level1_real.h>

namespace qm::l1 {
namespace {

// Computes the parameters of plane and modified rotations and hands everything back through the
// caller's pointers. rotg replaces a by the signed length r and b by z, a single number from which
// c and s can be rebuilt. rotmg updates d1, d2 and b1 and fills P, whose flag tells which matrix
// entries are stored and which are implied, the layout rotm reads. Both copy their inputs to
// locals before writing a result.
template <class T> void rotg(T *pa, T *pb, T *pc, T *ps) {
  const T a = *pa, b = *pb;
  const T aa = std::fabs(a), ab = std::fabs(b);
  // hypot avoids the overflow or underflow that squaring a and b directly could cause.
  T r = std::hypot(aa, ab);
  if (r == T(0)) {
    *pc = T(1), *ps = T(0), *pa = T(0), *pb = T(0);
    return;
  }
  T c, s, z;
  // r takes the sign of the larger operand, and z records which case applied. For a = 4, b = 3, z
  // = s = 0.6; for a = 3, b = 4, z = 1/c = 5/3. A z of 1 stands for c = 0.
  if (aa > ab) {
    r = std::copysign(r, a);
    c = a / r, s = b / r, z = s;
  } else {  // also a NaN comparison
    r = std::copysign(r, b);
    c = a / r, s = b / r;
    z = c != T(0) ? T(1) / c : T(1);
  }
  *pa = r, *pb = z, *pc = c, *ps = s;
}

template <class T> void rotmg(T *pd1, T *pd2, T *pb1, T b2, T *P) {
  // Powers of two, so rescaling only shifts exponents and adds no rounding within the normal
  // range.
  constexpr T gam = 4096, rgam = T(1) / 4096, gamsq = 16777216, rgamsq = T(1) / 16777216;
  T d1 = *pd1, d2 = *pd2, b1 = *pb1;
  auto zero_case = [&] {
    P[0] = T(-1), P[1] = P[2] = P[3] = P[4] = T(0);
    *pd1 = T(0), *pd2 = T(0), *pb1 = T(0);
  };
  if (d1 < T(0)) return zero_case();
  const T p2 = d2 * b2;
  // b2 contributes nothing here: d1, d2 and b1 stay as they are, and P[1] to P[4] are not written.
  if (p2 == T(0)) {
    P[0] = T(-2);
    return;
  }
  const T p1 = d1 * b1, q2 = p2 * b2, q1 = p1 * b1;
  T flag, h11 = 0, h21 = 0, h12 = 0, h22 = 0;
  // Dividing by the dominant term keeps the divisors nonzero. For d1 = d2 = 1, b1 = 2, b2 = 1: h21
  // = -0.5, h12 = 0.5, u = 1.25, giving d1 = d2 = 0.8 and b1 = 2.5.
  if (std::fabs(q1) > std::fabs(q2)) {
    h21 = -b2 / b1, h12 = p2 / p1;
    const T u = T(1) - h12 * h21;
    if (u <= T(0)) return zero_case();
    flag = T(0);
    d1 = d1 / u, d2 = d2 / u, b1 = b1 * u;
  } else {
    if (q2 < T(0)) return zero_case();
    flag = T(1);
    h11 = p1 / p2, h22 = b1 / b2;
    const T u = T(1) + h11 * h22;
    // The two weights change places, so the new d1 is held aside until the old one has been used
    // for d2.
    const T nd1 = d2 / u;
    d2 = d1 / u, d1 = nd1, b1 = b2 * u;
  }
  // Rescaling alters entries the flag would otherwise imply, so they are written out first. A
  // second call finds flag -1 and changes nothing.
  auto full_form = [&] {
    if (flag == T(0)) h11 = T(1), h22 = T(1), flag = T(-1);
    else if (flag == T(1)) h21 = T(-1), h12 = T(1), flag = T(-1);
  };
  // The rescaling loops stop at a value that is not finite: an infinite or
  // negative d would otherwise never leave them.
  if ((d1 != T(0) && d1 <= rgamsq) || d1 >= gamsq) {
    full_form();
    // Scaling d1 by gamsq while b1 and the first row go by rgam, or the reverse, keeps d1*b1*b1
    // unchanged.
    if (d1 <= rgamsq) {
      while (std::isfinite(d1) && d1 <= rgamsq) d1 *= gamsq, h11 *= rgam, h12 *= rgam, b1 *= rgam;
    } else {
      while (std::isfinite(d1) && d1 >= gamsq) h11 *= gam, h12 *= gam, b1 *= gam, d1 *= rgamsq;
    }
  }
  // d2 may be negative, hence the magnitudes; only the second row is rescaled with it.
  if ((d2 != T(0) && std::fabs(d2) <= rgamsq) || std::fabs(d2) >= gamsq) {
    full_form();
    if (std::fabs(d2) <= rgamsq) {
      while (std::isfinite(d2) && std::fabs(d2) <= rgamsq) d2 *= gamsq, h21 *= rgam, h22 *= rgam;
    } else {
      while (std::isfinite(d2) && std::fabs(d2) >= gamsq) h21 *= gam, h22 *= gam, d2 *= rgamsq;
    }
  }
  P[0] = flag;
  // Flag -1 stores all four entries, 0 only h21 and h12, 1 only h11 and h22; the remaining slots
  // of P keep the caller's contents.
  if (flag != T(0)) P[1] = h11, P[4] = h22;
  if (flag <= T(0)) P[2] = h21, P[3] = h12;
  *pd1 = d1, *pd2 = d2, *pb1 = b1;
}

}  // namespace
}  // namespace qm::l1

using namespace qm::l1;

QM_API void cblas_srotg(float *a, float *b, float *c, float *s) { rotg(a, b, c, s); }
QM_API void cblas_drotg(double *a, double *b, double *c, double *s) { rotg(a, b, c, s); }
QM_API void cblas_srotmg(float *d1, float *d2, float *b1, const float b2, float *P) {
  rotmg(d1, d2, b1, b2, P);
}
QM_API void cblas_drotmg(double *d1, double *d2, double *b1, const double b2, double *P) {
  rotmg(d1, d2, b1, b2, P);
}
