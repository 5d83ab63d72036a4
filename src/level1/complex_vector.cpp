// The complex internal vector routines: adapters from the internal operand
// form (pointer to element 0, element i at pointer + i*inc) to the CBLAS
// form (pointer to the lowest address), onto the baseline's bodies.
#include <quelmor/level1_complex.h>

#include "level1/baseline.h"
#include "level1/complex_kernels.h"
#include "level1/elem.h"
#include "level1/vector.h"

namespace qm::l1c {
namespace {

using qm::lowest_element;

template <class C> struct Api;
template <> struct Api<ccomplex> {
  static constexpr auto copy = &base::copy<ccomplex>;
  static constexpr auto axpby = &ctarvex_caxpby;
};
template <> struct Api<zcomplex> {
  static constexpr auto copy = &base::copy<zcomplex>;
  static constexpr auto axpby = &ctarvex_zaxpby;
};

template <class C> void copy(int N, const C *X, int incX, C *Y, int incY) {
  Api<C>::copy(N, lowest_element(X, N, incX), incX, lowest_element(Y, N, incY), incY);
}
template <class C>
void axpby(int N, const C *alpha, const C *X, int incX, const C *beta, C *Y, int incY) {
  Api<C>::axpby(N, alpha, lowest_element(X, N, incX), incX, beta, lowest_element(Y, N, incY), incY);
}
// Scaling gives the same result in either order, so |incX| serves; it is
// kept in 64 bits (|INT_MIN| has no int).
template <class C> void scal(int N, const C *alpha, C *X, int incX) {
  l1c::scal<C>(N, alpha, lowest_element(X, N, incX), incX < 0 ? -idx{incX} : idx{incX});
}

}  // namespace
}  // namespace qm::l1c

using namespace qm::l1c;
using qm::ccomplex;
using qm::zcomplex;

void TVX_ccopy(int N, const ccomplex *X, int incX, ccomplex *Y, int incY) { copy(N, X, incX, Y, incY); }
void TVX_zcopy(int N, const zcomplex *X, int incX, zcomplex *Y, int incY) { copy(N, X, incX, Y, incY); }

void TVX_caxpby(int N, const ccomplex *alpha, const ccomplex *X, int incX, const ccomplex *beta,
                ccomplex *Y, int incY) {
  axpby(N, alpha, X, incX, beta, Y, incY);
}
void TVX_zaxpby(int N, const zcomplex *alpha, const zcomplex *X, int incX, const zcomplex *beta,
                zcomplex *Y, int incY) {
  axpby(N, alpha, X, incX, beta, Y, incY);
}

void TVX_cscal(int N, const ccomplex *alpha, ccomplex *X, int incX) {
  const ccomplex a = *alpha;
  scal(N, &a, X, incX);
}
void TVX_zscal(int N, const zcomplex *alpha, zcomplex *X, int incX) {
  const zcomplex a = *alpha;
  scal(N, &a, X, incX);
}

// Positive strides only (every caller passes 1): the pointers go on unchanged.
void TVX_caxpy(int N, const ccomplex *alpha, const ccomplex *X, int incX, ccomplex *Y, int incY) {
  base::axpy<ccomplex>(N, *alpha, lowest_element(X, N, incX), incX, lowest_element(Y, N, incY), incY);
}
void TVX_zaxpy(int N, const zcomplex *alpha, const zcomplex *X, int incX, zcomplex *Y, int incY) {
  base::axpy<zcomplex>(N, *alpha, lowest_element(X, N, incX), incX, lowest_element(Y, N, incY), incY);
}
