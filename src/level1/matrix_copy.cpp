// Copy and zero of a column-major matrix or of the lower triangle (diagonal
// included) of a square one, one block move or clear per column (memmove:
// a copy of a matrix onto itself stays defined).
#include <cstring>

#include "level1/elem.h"
#include <quelmor/level1_real.h>

namespace qm::l1 {
namespace {

// Column j holds rows [first(j), M): first is 0 for a whole matrix and j
// for the lower triangle.
template <bool kLower, class T>
void copy_columns(int M, int N, T *dst, int ldd, const T *src, int lds) {
  if (M <= 0 || N <= 0) return;
  for (idx j = 0; j < N; ++j) {
    const idx r = kLower ? j : 0;
    std::memmove(dst + j * idx{ldd} + r, src + j * idx{lds} + r,
                static_cast<std::size_t>(M - r) * sizeof(T));
  }
}

template <bool kLower, class T> void zero_columns(int M, int N, T *a, int lda) {
  if (M <= 0 || N <= 0) return;
  for (idx j = 0; j < N; ++j) {
    const idx r = kLower ? j : 0;
    std::memset(static_cast<void *>(a + j * idx{lda} + r), 0,
                static_cast<std::size_t>(M - r) * sizeof(T));
  }
}

}  // namespace
}  // namespace qm::l1

using namespace qm::l1;

QM_API void sgeCopy(int M, int N, float *Dst, int ldd, const float *Src, int lds) {
  copy_columns<false>(M, N, Dst, ldd, Src, lds);
}
QM_API void dgeCopy(int M, int N, double *Dst, int ldd, const double *Src, int lds) {
  copy_columns<false>(M, N, Dst, ldd, Src, lds);
}
QM_API void sgeSetZero(int M, int N, float *A, int lda) { zero_columns<false>(M, N, A, lda); }
QM_API void dgeSetZero(int M, int N, double *A, int lda) { zero_columns<false>(M, N, A, lda); }
QM_API void strCopyLower(int N, float *Dst, int ldd, const float *Src, int lds) {
  copy_columns<true>(N, N, Dst, ldd, Src, lds);
}
QM_API void dtrCopyLower(int N, double *Dst, int ldd, const double *Src, int lds) {
  copy_columns<true>(N, N, Dst, ldd, Src, lds);
}
QM_API void strSetZeroLower(int N, float *A, int lda) { zero_columns<true>(N, N, A, lda); }
QM_API void dtrSetZeroLower(int N, double *A, int lda) { zero_columns<true>(N, N, A, lda); }
