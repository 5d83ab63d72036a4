// TEMPORARY: stand-ins until the vector routines and the work queue land.
#include <cstring>

#include "level1/vector.h"
#include "platform/work_queue.h"

using qm::idx;
// Runs strided vector operations as plain serial loops, and task groups by calling each task on
// the spot. The templates hold the arithmetic once, and thin TVX_ wrappers fix it to float or
// double. Unless a routine drops the stride's sign, a negative stride walks down from the pointer
// given, so that pointer must be at element 0.
template <class T> static void cpsc(int n, T a, const T *x, int ix, T *y, int iy) {
  if (n < 1) return;
  // A zero factor stores zeros without reading x, so a NaN there does not spread.
  for (idx i = 0; i < n; ++i) y[i * iy] = a == T(0) ? T(0) : a == T(1) ? x[i * ix] : x[i * ix] * a;
}
void TVX_scpsc(int n, float a, const float *x, int ix, float *y, int iy) { cpsc(n, a, x, ix, y, iy); }
void TVX_dcpsc(int n, double a, const double *x, int ix, double *y, int iy) { cpsc(n, a, x, ix, y, iy); }
template <class T> static void axpby(int n, T a, const T *x, int ix, T b, T *y, int iy) {
  // With b zero, y is only written, so it may hold NaN or nothing yet.
  for (idx i = 0; i < n; ++i) y[i * iy] = b == T(0) ? a * x[i * ix] : a * x[i * ix] + b * y[i * iy];
}
void TVX_saxpby(int n, float a, const float *x, int ix, float b, float *y, int iy) { axpby(n, a, x, ix, b, y, iy); }
void TVX_daxpby(int n, double a, const double *x, int ix, double b, double *y, int iy) { axpby(n, a, x, ix, b, y, iy); }
template <class T> static void scal(int n, T a, T *x, int ix) {
  // The sign only reverses the order: n = 3 with ix = -2 touches x[0], x[2] and x[4].
  if (ix < 0) ix = -ix;
  for (idx i = 0; i < n; ++i) x[i * ix] = a == T(0) ? T(0) : x[i * ix] * a;
}
void TVX_sscal(int n, float a, float *x, int ix) { scal(n, a, x, ix); }
void TVX_dscal(int n, double a, double *x, int ix) { scal(n, a, x, ix); }
void TVX_dset(int n, double a, double *x, int ix) {
  if (ix < 0) ix = -ix;
  for (idx i = 0; i < n; ++i) x[i * ix] = a;
}
void TVX_dzero(int n, double *x, int ix) { for (idx i = 0; i < n; ++i) x[i * ix] = 0.0; }
template <class T> static void axpy(int n, T a, const T *x, int ix, T *y, int iy) {
  for (idx i = 0; i < n; ++i) y[i * iy] = a * x[i * ix] + y[i * iy];
}
void TVX_saxpy(int n, float a, const float *x, int ix, float *y, int iy) { axpy(n, a, x, ix, y, iy); }
void TVX_daxpy(int n, double a, const double *x, int ix, double *y, int iy) { axpy(n, a, x, ix, y, iy); }
template <class T> static T dot(int n, const T *x, int ix, const T *y, int iy) {
  T s = 0;
  // Terms are added in index order, which fixes the rounding; n < 1 gives 0.
  for (idx i = 0; i < n; ++i) s += x[i * ix] * y[i * iy];
  return s;
}
float TVX_sdot(int n, const float *x, int ix, const float *y, int iy) { return dot(n, x, ix, y, iy); }
double TVX_ddot(int n, const double *x, int ix, const double *y, int iy) { return dot(n, x, ix, y, iy); }

namespace qm::platform {
struct TaskGroup {};
// Shared by all callers; it carries no state, so release has nothing to free.
static TaskGroup g_one;
TaskGroup *group_create() { return &g_one; }
// The task has finished on the caller's thread before this returns, which leaves group_wait
// nothing to wait for. A task that blocks on a later submission would never return.
void group_submit(TaskGroup *, void (*fn)(void *), void *arg) { fn(arg); }
void group_wait(TaskGroup *) {}
void group_release(TaskGroup *) {}
}  // namespace qm::platform
