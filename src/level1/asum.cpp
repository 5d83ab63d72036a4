// Sums of magnitudes, in the fixed order of each path.
#include <cmath>

#include "kernels/vector_contract.h"
#include "level1/baseline.h"
#include "level1/elem.h"
#include "simd/sse3.h"
#include <quelmor/level1_real.h>

namespace qm::l1 {
namespace {

// Elements at even positions into E, odd ones into O; E + O.
template <class T> T asum_pairs(idx n, const T *x, idx inc) {
  T e = 0, o = 0;
  idx i = 0;
  for (; i + 1 < n; i += 2) {
    e = e + std::fabs(ld(x + i * inc));
    o = o + std::fabs(ld(x + (i + 1) * inc));
  }
  if (i < n) e = e + std::fabs(ld(x + i * inc));
  return e + o;
}

// Unit stride, x element-aligned: the dot product's unit plan on |x|,
// except that the vectors left at the low end go to A, B and C in turn.
template <class T> T asum_unit(idx n, const T *x) {
  using S = simd::Simd<simd::Sse3, T>;
  using V = typename S::V;
  constexpr idx L = S::L;
  auto av = [&](idx j) { return S::abs(S::load(x + j)); };
  T s = 0;
  idx lo = 0, hi = n;
  while (lo < hi && !aligned16(x + lo)) s = s + std::fabs(x[lo++]);
  while ((hi - lo) % L) s = s + std::fabs(x[--hi]);
  V a = S::zero(), b = a, c = a, d = a;
  while (hi - lo >= 4 * L) {
    hi -= 4 * L;
    a = a + av(hi), b = b + av(hi + L), c = c + av(hi + 2 * L), d = d + av(hi + 3 * L);
  }
  if (hi - lo >= L) a = a + av(lo);
  if (hi - lo >= 2 * L) b = b + av(lo + L);
  if (hi - lo >= 3 * L) c = c + av(lo + 2 * L);
  c = c + d, a = a + b, a = a + c;
  return s + S::hsum(a);
}

}  // namespace

namespace base {
template <class T> T asum(int N, const T *X, int incX) {
  if (incX < 1 || N < 1) return T(0);
  const idx n = N;
  constexpr idx kMin = sizeof(T) == 8 ? 8 : 16;
  if (incX == 1 && n >= kMin && elem_aligned<T>(X)) return asum_unit(n, X);
  return asum_pairs(n, X, idx{incX});
}
template float asum(int, const float *, int);
template double asum(int, const double *, int);
}  // namespace base
}  // namespace qm::l1

using namespace qm::l1;

QM_API float cblas_sasum(const int N, const float *X, const int incX) {
  return qm::kernels::vector_set<float>().asum(N, X, incX);
}
QM_API double cblas_dasum(const int N, const double *X, const int incX) {
  return qm::kernels::vector_set<double>().asum(N, X, incX);
}
