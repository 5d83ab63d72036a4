// cblas_icamax and cblas_izamax: the first element of largest |re| + |im|.
#include <quelmor/level1_complex.h>

#include <cmath>
#include <limits>

#include "kernels/vector_contract.h"
#include "level1/baseline.h"
#include "level1/complex_simd.h"

namespace qm::l1c {
namespace {

template <class C> real_t<C> magnitude(const C &v) { return std::fabs(v.real) + std::fabs(v.imag); }
template <class C> C at(const C *x, idx i, idx inc) { return read<C>(x + i * inc); }

// Short vectors: one pass with a strict comparison, so NaN never wins and
// the first of equal maxima stays.
template <class C> idx one_pass(idx n, const C *x, idx inc) {
  real_t<C> best = 0;
  idx index = 0;
  for (idx i = 0; i < n; ++i) {
    const real_t<C> m = magnitude(at(x, i, inc));
    if (m > best) best = m, index = i;
  }
  return index;
}

// Long vectors: a pass over chunks of 256 that keeps only packed maxima
// (the first and second element of each pair in separate positions, never
// reset), remembering the chunk in which the maximum grew last; then a scan
// of that chunk for the first element reaching it. An infinite maximum ends
// the pass at once. NaN magnitudes leave the maxima unchanged (the running
// maximum is the second operand of the packed max).
template <class C> idx chunked(idx n, const C *x, idx inc) {
  using T = Vec<C>;
  using R = real_t<C>;
  constexpr idx kChunk = 256;
  typename T::V run = T::zero();
  R best = 0;
  idx winner = 0;
  for (idx c0 = 0; c0 < n; c0 += kChunk) {
    const idx end = std::min(n, c0 + kChunk);
    idx i = c0;
    for (; i + 1 < end; i += 2) run = T::max(T::magnitudes(x + i * inc, x + (i + 1) * inc), run);
    if (i < end) run = T::max(T::magnitude(x + i * inc), run);
    const R m = T::larger_position(run);
    if (m != best) {
      best = m, winner = c0;
      if (m == std::numeric_limits<R>::infinity()) break;
    }
  }
  if (best == 0) return 0;
  for (idx i = winner; i < n; ++i)
    if (magnitude(at(x, i, inc)) == best) return i;
  return winner;  // not reached: both passes form the same sums
}

}  // namespace

namespace base {
template <class C> int iamax(int N, const C *x, int incX) {
  if (N <= 0 || incX <= 0) return 0;
  return static_cast<int>(N <= 255 ? one_pass(N, x, incX) : chunked<C>(N, x, incX));
}
template int iamax(int, const ccomplex *, int);
template int iamax(int, const zcomplex *, int);
}  // namespace base
}  // namespace qm::l1c

QM_API int cblas_icamax(const int N, const void *X, const int incX) {
  return qm::kernels::vector_set<qm::ccomplex>().iamax(N, static_cast<const qm::ccomplex *>(X), incX);
}
QM_API int cblas_izamax(const int N, const void *X, const int incX) {
  return qm::kernels::vector_set<qm::zcomplex>().iamax(N, static_cast<const qm::zcomplex *>(X), incX);
}
