// cblas_cscal, cblas_zscal, cblas_csscal, cblas_zdscal, ctarvex_cset,
// ctarvex_zset and the double-complex kernels behind them.
#include <quelmor/level1_complex.h>

#include "kernels/vector_contract.h"
#include "level1/baseline.h"
#include "level1/complex_kernels.h"
#include "level1/complex_real.h"
#include "level1/complex_simd.h"

namespace qm::l1c {
namespace {

// One-vector operations work on y; x is neither read nor written.
template <class C> struct Scal {
  // The unused x stays out of the io flags, so a walk hands over a zero register for it, never
  // loads or stores through its pointer and leaves its alignment out of account.
  static constexpr Io io{false, false, true, true};
  Mul<C> a;
  template <class V> void operator()(V &, V &y) const { y = a(y); }
};
// Multiplies each part by the real factor alone. A complex scale by (alpha, 0) would also form
// xi*0, which turns an infinite xi into NaN in the real part.
template <class C> struct RealScal {
  static constexpr Io io{false, false, true, true};
  typename Vec<C>::V a;
  template <class V> void operator()(V &, V &y) const { y = Vec<C>::mul(y, a); }
};
// Stores the scalar's own bits (signed zeros, NaN payloads) into y.
template <class C> struct Fill {
  static constexpr Io io{false, false, false, true};
  typename Vec<C>::V a;
  template <class V> void operator()(V &, V &y) const { y = a; }
};
template <class C> Fill<C> fill_of(const C &a) { return {Vec<C>::splat(a.real, a.imag)}; }

// The walks take two operands, so x is passed twice; only the y side touches memory.
template <class C, idx Block, class Op> void unit(idx n, C *x, Op op) { walk_unit<Block, false>(n, x, x, op); }
template <class C, class Op> void strided(idx n, C *x0, idx step, Op op) { walk_strided(n, x0, step, x0, step, op); }

// Single complex fills in order; double complex from the last element down.
template <class C> void set(idx n, const C *alpha, C *x, idx incX) {
  if (n < 1 || incX < 1) return;
  const Fill<C> op = fill_of(*alpha);
  // Two registers per block: 4 elements in single complex, 2 in double complex.
  if (incX == 1) return unit<C, 2 * Vec<C>::lanes>(n, x, op);
  // With n = 3 and incX = 2 the downward fill starts at x + 4 and stores at offsets 4, 2, 0.
  if constexpr (Tab<C>::set_downwards)
    strided(n, x + (n - 1) * incX, -incX, op);
  else
    strided(n, x, incX, op);
}

}  // namespace

// alpha zero (both parts 0) stores alpha's own zeros without reading x.
template <class C> void scal(idx n, const C *alpha, C *x, idx incX) {
  if (n < 1 || incX < 1) return;
  // Read once before the first store, so alpha may point into x.
  const C a = *alpha;
  // A stored zero also replaces NaN and infinity in x, which a multiplication by zero would turn
  // into NaN.
  if (is_zero(a)) return set(n, &a, x, incX);
  if (incX == 1) return unit<C, Tab<C>::scal>(n, x, Scal<C>{Mul<C>(a)});
  strided(n, x, incX, Scal<C>{Mul<C>(a)});
}

template void scal<ccomplex>(idx, const ccomplex *, ccomplex *, idx);
template void scal<zcomplex>(idx, const zcomplex *, zcomplex *, idx);

namespace base {
template <class C> void scal(int N, C alpha, C *X, int incX) { l1c::scal(N, &alpha, X, incX); }
template void scal(int, ccomplex, ccomplex *, int);
template void scal(int, zcomplex, zcomplex *, int);

// alpha 0 stores +0 in both parts; unit stride runs the real scale.
template <class C, class R> void rscal(int N, R alpha, C *x, int incX) {
  if (N < 1 || incX < 1) return;
  // -0.0 compares equal to 0 and so stores +0 too, whereas the complex scale keeps the signs of
  // its zeros.
  if (alpha == 0) {
    const C zero{0, 0};
    return set(N, &zero, x, incX);
  }
  // The real routine counts in int, so long vectors go in pieces: N = 1073741824 gives one call
  // with 2147483646 reals, then one with 2 at offset 1073741823.
  if (incX == 1)
    return over_real_view(N, [&](idx off, int reals) { Real<C>::scal(reals, alpha, Real<C>::view(x + off)); });
  strided(N, x, incX, RealScal<C>{Vec<C>::splat(alpha, alpha)});
}
template void rscal(int, float, ccomplex *, int);
template void rscal(int, double, zcomplex *, int);
}  // namespace base

namespace {
template <class C> void scal_front(int N, const void *alpha, void *X, int incX) {
  kernels::vector_set<C>().scal(N, read<C>(alpha), static_cast<C *>(X), incX);
}
template <class C> void real_scal(int N, real_t<C> alpha, void *X, int incX) {
  kernels::vector_set<C>().rscal(N, alpha, static_cast<C *>(X), incX);
}
// Calls set directly, not through the kernel table. The local copy allows an alpha of any
// alignment.
template <class C> void set_front(int N, const void *alpha, void *X, int incX) {
  const C a = read<C>(alpha);
  set(N, &a, static_cast<C *>(X), incX);
}

}  // namespace
}  // namespace qm::l1c

using namespace qm;
using namespace qm::l1c;

// Has no test for a zero alpha: it is multiplied through, so a NaN in X stays NaN here, unlike in
// scal.
void MRV_zscal_stride1(idx N, const zcomplex *alpha, zcomplex *X) {
  if (N > 0) unit<zcomplex, Tab<zcomplex>::scal>(N, X, Scal<zcomplex>{Mul<zcomplex>(*alpha)});
}
void MRV_zscal(idx N, const zcomplex *alpha, zcomplex *X, idx incX) {
  if (N > 0) strided(N, X, incX, Scal<zcomplex>{Mul<zcomplex>(*alpha)});
}
// The N > 0 test comes before the start address is formed, since N = 0 would give X - incX.
void MRV_zset(idx N, const zcomplex *alpha, zcomplex *X, idx incX) {
  if (N > 0) strided(N, X + (N - 1) * incX, -incX, fill_of(*alpha));
}

QM_API void cblas_cscal(const int N, const void *alpha, void *X, const int incX) {
  scal_front<ccomplex>(N, alpha, X, incX);
}
QM_API void cblas_zscal(const int N, const void *alpha, void *X, const int incX) {
  scal_front<zcomplex>(N, alpha, X, incX);
}
QM_API void cblas_csscal(const int N, const float alpha, void *X, const int incX) {
  real_scal<ccomplex>(N, alpha, X, incX);
}
QM_API void cblas_zdscal(const int N, const double alpha, void *X, const int incX) {
  real_scal<zcomplex>(N, alpha, X, incX);
}
// N < 1 or incX < 1 leaves X untouched, but alpha is read even then.
QM_API void ctarvex_cset(const int N, const void *alpha, void *X, const int incX) {
  set_front<ccomplex>(N, alpha, X, incX);
}
QM_API void ctarvex_zset(const int N, const void *alpha, void *X, const int incX) {
  set_front<zcomplex>(N, alpha, X, incX);
}
