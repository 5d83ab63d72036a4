// Fortran Level 1 entry points, from the rows of level1.def.
#include "fortran/entry.h"

namespace qm::f77 {
namespace {

// Shifts the 0-based CBLAS index to Fortran's 1-based one: index 0 comes back as 1, which leaves 0
// free to mean that no element was found.
template <auto F>
int iamax(const int *n, param_t<F, 1> x, const int *incx) {
  const int len = *n, inc = *incx;
  // Has to come before the call: with the + 1 below, an index of 0 from F for an empty vector
  // would read as element 1.
  if (len < 1 || inc < 1) return 0;
  return F(len, x, inc) + 1;
}

}  // namespace
}  // namespace qm::f77

#define QM_F77_IAMAX(lower, UPPER, cblas)                                               \
  QM_F77_VISIBLE int lower##_(const int *n, ::qm::f77::param_t<&cblas, 1> x,           \
                              const int *incx) {                                        \
    return ::qm::f77::iamax<&cblas>(n, x, incx);                                        \
  }                                                                                     \
  QM_F77_ALIASES(lower, UPPER);

// The result pointer comes first in the Fortran list but last in the CBLAS call, so these rows
// cannot go through forward, which keeps the argument order.
#define QM_F77_DOT_SUB(lower, UPPER, cblas)                                             \
  QM_F77_VISIBLE void lower##_(void *dot, const int *n, const void *x, const int *incx, \
                               const void *y, const int *incy) {                        \
    cblas(*n, x, *incx, y, *incy, dot);                                                 \
  }                                                                                     \
  QM_F77_ALIASES(lower, UPPER);

#include "fortran/level1.def"
