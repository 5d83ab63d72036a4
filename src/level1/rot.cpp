// Plane rotation and modified rotation of two vectors.
#include "kernels/vector_contract.h"
#include "level1/baseline.h"
#include "level1/pairwise.h"
#include <quelmor/level1_real.h>

namespace qm::l1 {
namespace {

// Both results from the old values, products rounded separately.
template <class T> struct Rot {
  // Kept as plain scalars because the operator runs both on single elements and on whole SSE
  // vectors; bc turns them into whichever operand type U is.
  T c, s;
  static constexpr bool kReadsY = true, kWritesX = true;
  template <class U> void operator()(U &x, U &y) const {
    const U cv = simd::sse3::bc<U>(c), sv = simd::sse3::bc<U>(s);
    // Both results must exist before x is assigned, since ny needs the old x. With c = 0, s = 1, x
    // = 3, y = 5 the pair becomes (5, -3); assigning x first would give -5 for y.
    const U nx = cv * x + sv * y;
    const U ny = cv * y - sv * x;
    x = nx;
    y = ny;
  }
};

// Maps (x, y) to (h11*x + h12*y, h21*x + h22*y). The fields are declared column by column because
// rotm fills them positionally from P[1] to P[4]; reordering them would silently swap h21 and h12.
template <class T> struct Rotm {
  T h11, h21, h12, h22;
  static constexpr bool kReadsY = true, kWritesX = true;
  template <class U> void operator()(U &x, U &y) const {
    const U nx = simd::sse3::bc<U>(h11) * x + simd::sse3::bc<U>(h12) * y;
    const U ny = simd::sse3::bc<U>(h21) * x + simd::sse3::bc<U>(h22) * y;
    x = nx;
    y = ny;
  }
};

template <class T> void rotm(int N, T *X, int incX, T *Y, int incY, const T *P) {
  const T flag = P[0];
  // This flag means the identity, so neither vector nor the other entries of P are touched.
  if (flag == T(-2)) return;
  Rotm<T> h{P[1], P[2], P[3], P[4]};
  // The fixed entries are used as numbers; any other flag, NaN included,
  // takes all four entries.
  if (flag == T(0)) h.h11 = h.h22 = T(1);
  else if (flag == T(1)) h.h21 = T(-1), h.h12 = T(1);
  // With flag 0, h21 = -0.5 and h12 = 0.25, the pair (4, 8) becomes (4 + 2, -2 + 8) = (6, 6).
  pair_apply(N, X, incX, Y, incY, h);
}

}  // namespace

namespace base {
template <class T> void rot(int N, T *X, int incX, T *Y, int incY, T c, T s) {
  pair_apply(N, X, incX, Y, incY, Rot<T>{c, s});
}
template void rot(int, float *, int, float *, int, float, float);
template void rot(int, double *, int, double *, int, double, double);
}  // namespace base
}  // namespace qm::l1

using namespace qm::l1;

QM_API void cblas_srot(const int N, float *X, const int incX, float *Y, const int incY,
                       const float c, const float s) {
  qm::kernels::vector_set<float>().rot(N, X, incX, Y, incY, c, s);
}
QM_API void cblas_drot(const int N, double *X, const int incX, double *Y, const int incY,
                       const double c, const double s) {
  qm::kernels::vector_set<double>().rot(N, X, incX, Y, incY, c, s);
}
QM_API void cblas_srotm(const int N, float *X, const int incX, float *Y, const int incY,
                        const float *P) {
  rotm(N, X, incX, Y, incY, P);
}
QM_API void cblas_drotm(const int N, double *X, const int incX, double *Y, const int incY,
                        const double *P) {
  rotm(N, X, incX, Y, incY, P);
}
