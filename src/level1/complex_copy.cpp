// cblas_ccopy, cblas_zcopy, cblas_cswap, cblas_zswap and the double-complex
// strided kernels behind them.
#include <quelmor/level1_complex.h>

#include <cstring>
#include <utility>

#include "kernels/vector_contract.h"
#include "level1/baseline.h"
#include "level1/complex_kernels.h"
#include "level1/complex_real.h"
#include "level1/complex_simd.h"

namespace qm::l1c {
namespace {

template <class C> struct Copy {
  // The old y is not needed, which sets the third flag apart from the one in Swap.
  static constexpr Io io{true, false, false, true};
  template <class V> void operator()(V &x, V &y) const { y = x; }
};
template <class C> struct Swap {
  // Both vectors are read and written, so all four flags are set. The second, false in Copy,
  // covers storing x back.
  static constexpr Io io{true, true, true, true};
  template <class V> void operator()(V &x, V &y) const { std::swap(x, y); }
};

}  // namespace

namespace base {
template <class C> void copy(int N, const C *X, int incX, C *Y, int incY) {
  if (N <= 0) return;
  Copy<C> op;
  // A zero stride sends every step to the same element, so the order decides the result: copying
  // 1, 2, 3 in order with incY 0 must leave 3. This test has to come before the strides are
  // classified.
  if (incX == 0 || incY == 0) return walk_in_order(N, X, incX, Y, incY, op);
  const Steps s = steps(N, incX, incY);
  if (s.kind == Walk::same) {
    // memmove: the same array given twice is harmless, as in the loops.
    std::memmove(Y, X, static_cast<std::size_t>(s.n) * sizeof(C));
    return;
  }
  walk<Tab<C>::copy_reversed, Tab<C>::opposite_vector>(s, X, Y, op);
}

template <class C> void swap(int N, C *x, int incX, C *y, int incY) {
  if (N <= 0) return;
  Swap<C> op;
  if (incX == 0 || incY == 0) return walk_in_order(N, x, incX, y, incY, op);
  const Steps s = steps(N, incX, incY);
  // Exchanging complex elements is the same as exchanging their reals, two for each element. The
  // offset counts complex elements, so it is added before the pointer is viewed as reals; the
  // piece length counts reals and is an int.
  if (s.kind == Walk::same) {
    over_real_view(s.n, [&](idx off, int reals) {
      Real<C>::swap(reals, Real<C>::view(x + off), Real<C>::view(y + off));
    });
    return;
  }
  // Both vectors are stored to, which is why x is not const here as it is in copy.
  walk<Tab<C>::swap_reversed, Tab<C>::opposite_vector>(s, x, y, op);
}
template void copy(int, const ccomplex *, int, ccomplex *, int);
template void copy(int, const zcomplex *, int, zcomplex *, int);
template void swap(int, ccomplex *, int, ccomplex *, int);
template void swap(int, zcomplex *, int, zcomplex *, int);
}  // namespace base
}  // namespace qm::l1c

using namespace qm;
using namespace qm::l1c;

// Unlike the base routine this has no separate path for zero strides or for memmove; each call
// with N above 0 takes the strided walk.
void MRV_zcopy(idx N, const zcomplex *X, idx incX, zcomplex *Y, idx incY) {
  Copy<zcomplex> op;
  if (N > 0) walk_strided(N, first_element(X, N, incX), incX, Y, incY, op);
}
// X is adjusted by first_element and Y is used as passed, just as in MRV_zcopy.
void MRV_zswap(idx N, zcomplex *X, idx incX, zcomplex *Y, idx incY) {
  Swap<zcomplex> op;
  if (N > 0) walk_strided(N, first_element(X, N, incX), incX, Y, incY, op);
}

// This and the three entries below only restore the element type and call the active kernel
// record, so argument checks belong in the kernels.
QM_API void cblas_ccopy(const int N, const void *X, const int incX, void *Y, const int incY) {
  kernels::vector_set<ccomplex>().copy(N, static_cast<const ccomplex *>(X), incX,
                                       static_cast<ccomplex *>(Y), incY);
}
QM_API void cblas_zcopy(const int N, const void *X, const int incX, void *Y, const int incY) {
  kernels::vector_set<zcomplex>().copy(N, static_cast<const zcomplex *>(X), incX,
                                       static_cast<zcomplex *>(Y), incY);
}
QM_API void cblas_cswap(const int N, void *X, const int incX, void *Y, const int incY) {
  kernels::vector_set<ccomplex>().swap(N, static_cast<ccomplex *>(X), incX,
                                       static_cast<ccomplex *>(Y), incY);
}
QM_API void cblas_zswap(const int N, void *X, const int incX, void *Y, const int incY) {
  kernels::vector_set<zcomplex>().swap(N, static_cast<zcomplex *>(X), incX,
                                       static_cast<zcomplex *>(Y), incY);
}
