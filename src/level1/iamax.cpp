// Index of the first element of largest magnitude, NaN elements ignored;
// 0 when every element is zero or NaN.
#include <algorithm>
#include <cmath>

#include "kernels/vector_contract.h"
#include "level1/baseline.h"
#include "level1/elem.h"
#include "simd/sse3.h"
#include <quelmor/level1_real.h>

namespace qm::l1 {
namespace {

// Largest |x| over len elements, starting from 0; an ordered comparison,
// so a NaN element never wins. The maximum is exact in any order.
template <class T> T chunk_max(const T *x, idx len, idx inc) {
  T m = 0;
  idx i = 0;
  if (inc == 1) {
    using S = simd::Simd<simd::Sse3, T>;
    constexpr idx L = S::L;
    auto m0 = S::zero(), m1 = m0, m2 = m0, m3 = m0;
    for (; i + 4 * L <= len; i += 4 * L) {
      m0 = S::max(S::abs(S::loadu(x + i)), m0);
      m1 = S::max(S::abs(S::loadu(x + i + L)), m1);
      m2 = S::max(S::abs(S::loadu(x + i + 2 * L)), m2);
      m3 = S::max(S::abs(S::loadu(x + i + 3 * L)), m3);
    }
    m = S::hmax(S::max(S::max(m0, m1), S::max(m2, m3)));
  }
  for (; i < len; ++i) {
    const T a = std::fabs(ld(x + i * inc));
    if (a > m) m = a;
  }
  return m;
}

}  // namespace

namespace base {
template <class T> int iamax(int N, const T *X, int incX) {
  if (incX < 1 || N < 1) return 0;
  const idx n = N, inc = incX;
  constexpr idx kChunk = sizeof(T) == 8 ? 128 : 256;
  auto mag = [&](idx i) { return std::fabs(ld(X + i * inc)); };
  T best = 0;
  if (n < kChunk) {
    int index = 0;
    for (idx i = 0; i < n; ++i)
      if (mag(i) > best) best = mag(i), index = static_cast<int>(i);
    return index;
  }
  // One pass keeping only maxima, chunk by chunk; the best changes only
  // when the maximum grows, so the winner holds its first occurrence.
  // Nothing exceeds an infinity: the pass ends there.
  idx win = 0;
  for (idx c = 0; c < n; c += kChunk) {
    const T m = chunk_max(X + c * inc, std::min(kChunk, n - c), inc);
    if (m > best) {
      best = m, win = c;
      if (std::isinf(m)) break;
    }
  }
  if (best == T(0)) return 0;
  const idx end = std::min(win + kChunk, n);
  for (idx i = win; i < end; ++i)
    if (mag(i) == best) return static_cast<int>(i);
  return 0;  // not reached: the winning chunk holds the maximum
}
template int iamax(int, const float *, int);
template int iamax(int, const double *, int);
}  // namespace base
}  // namespace qm::l1

using namespace qm::l1;

QM_API int cblas_isamax(const int N, const float *X, const int incX) {
  return qm::kernels::vector_set<float>().iamax(N, X, incX);
}
QM_API int cblas_idamax(const int N, const double *X, const int incX) {
  return qm::kernels::vector_set<double>().iamax(N, X, incX);
}
