#include "core/hecopy.h"

namespace qm::core {

template <class T, Uplo U>
void hecopy(int N, const T *A, int lda, T *W) {
  using R = real_t<T>;
  const idx n = N, ld = lda;
  // Column j of W: above the diagonal, then the diagonal, then below. The
  // stored side is column j of A; the mirrored side is row j of A.
  auto mirrored = [&](idx i, idx j) { return conj(A[j + i * ld]); };  // conj(A(j, i))
  for (idx j = 0; j < n; ++j) {
    T *w = W + j * n;
    const T *a = A + j * ld;
    for (idx i = 0; i < j; ++i) w[i] = U == Uplo::U ? a[i] : mirrored(i, j);
    w[j] = T{a[j].real, R(0)};
    for (idx i = j + 1; i < n; ++i) w[i] = U == Uplo::L ? a[i] : mirrored(i, j);
  }
}

template void hecopy<ccomplex, Uplo::L>(int, const ccomplex *, int, ccomplex *);
template void hecopy<ccomplex, Uplo::U>(int, const ccomplex *, int, ccomplex *);
template void hecopy<zcomplex, Uplo::L>(int, const zcomplex *, int, zcomplex *);
template void hecopy<zcomplex, Uplo::U>(int, const zcomplex *, int, zcomplex *);

}  // namespace qm::core
