// Rank-1 kernels A(i,j) := y[j]*x[i] + A(i,j): TVX_sger1_a1_x1_yX and
// TVX_dger1_a1_x1_yX. x unit stride, y any stride, N >= 1; from 9 rows on
// one axpy per column, below that x is held for the whole call.
#include <array>
#include <utility>

#include "common/unaligned.h"
#include "frame/error.h"
#include "level2/gemv.h"
#include "level1/vector_by_type.h"

namespace qm::l2 {
namespace {

// Adds a multiple of x to each column of A, choosing the loop by the row count. The two entry
// points drop alpha and incX and call ger1, which settles negative and zero M first and then
// either calls axpy per column or jumps through a table to a few_rows instance built for that
// exact M.
template <class T>
constexpr FailureSite kNegativeM{"BLAS/Tuned/Level 2/Single/Intel/TVX_sger1", "M == 0", 177};
template <>
constexpr FailureSite kNegativeM<double>{"BLAS/Tuned/Level 2/Double/Intel/TVX_dger1", "M == 0",
                                         174};

template <class T, int R>
void few_rows(int N, const T *X, const T *Y, idx incY, T *A, idx ld) {
  T x[R];
  // The copy is complete before the first store to A, so no store can change the x used for later
  // columns.
  for (int i = 0; i < R; ++i) x[i] = qm::ld(X + i);
  for (idx j = 0; j < N; ++j) {
    const T yj = qm::ld(Y + j * incY);
    T *a = A + j * ld;
    for (int i = 0; i < R; ++i) qm::st(a + i, yj * x[i] + qm::ld(a + i));
  }
}

template <class T, int... R>
constexpr auto make_few_rows(std::integer_sequence<int, R...>) {
  using Fn = void (*)(int, const T *, const T *, idx, T *, idx);
  // R runs from 0, hence R + 1: slot 0 handles one row and slot 7 eight.
  return std::array<Fn, sizeof...(R)>{&few_rows<T, R + 1>...};
}

template <class T>
void ger1(int M, int N, const T *X, const T *Y, int incY, T *A, int lda) {
  // Both this test and the zero test must come before the table lookup, where M - 1 would be a
  // negative index.
  if (M < 0) {
    qm::report_internal(kNegativeM<T>);
    return;
  }
  if (M == 0) return;
  const idx ld = lda, iy = incY;
  if (M >= 9) {
    for (idx j = 0; j < N; ++j) vec::axpy(M, qm::ld(Y + j * iy), X, 1, A + j * ld, 1);
    return;
  }
  static constexpr auto kFew = make_few_rows<T>(std::make_integer_sequence<int, 8>{});
  // M is 1 to 8 here; M = 3 takes slot 2, which is few_rows<T, 3>.
  kFew[M - 1](N, X, Y, iy, A, ld);
}

}  // namespace
}  // namespace qm::l2

void TVX_sger1_a1_x1_yX(int M, int N, float, const float *X, int, const float *Y, int incY,
                        float *A, int lda) {
  qm::l2::ger1(M, N, X, Y, incY, A, lda);
}
void TVX_dger1_a1_x1_yX(int M, int N, double, const double *X, int, const double *Y, int incY,
                        double *A, int lda) {
  qm::l2::ger1(M, N, X, Y, incY, A, lda);
}
