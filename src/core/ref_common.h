// What the reference loops share: sweeps in either direction, the zeroing
// of a block, and the dispatcher of the triangular families.
#pragma once

#include "common/defs.h"
#include "core/ref_options.h"

namespace qm::core {

// f(i) for i = 0 .. n-1 (Down: n-1 .. 0).
template <bool Down, class F>
inline void sweep(idx n, F f) {
  for (idx s = 0; s < n; ++s) f(Down ? n - 1 - s : s);
}

// B(0..M-1, 0..N-1) := +0, column after column, without reading B.
template <class T>
inline void zero_block(idx M, idx N, T *B, idx ldb) {
  for (idx j = 0; j < N; ++j)
    for (idx i = 0; i < M; ++i) B[i + j * ldb] = T{0, 0};
}

// The dispatcher of a triangular reference family F (F::loop<T, S, U,
// Tr, D> is its loop routine): M or N of 0 returns; alpha exactly 0 sets
// B to +0 without reading A; otherwise Side is tested against CblasLeft,
// Uplo against CblasUpper, TransA against CblasNoTrans then CblasTrans,
// Diag against CblasNonUnit, and every other value takes the alternative.
template <class F, class T>
void tri_dispatch(int side, int uplo, int transa, int diag, int M, int N, const T *alpha,
                  const T *A, int lda, T *B, int ldb) {
  if (M == 0 || N == 0) return;
  const T al = *alpha;
  if (is_zero(al)) {
    if (M > 0 && N > 0) zero_block<T>(M, N, B, ldb);
    return;
  }
  auto by_diag = [&]<Side S, Uplo U, Trans Tr>() {
    return diag == CblasNonUnit ? &F::template loop<T, S, U, Tr, Diag::N>
                                : &F::template loop<T, S, U, Tr, Diag::U>;
  };
  auto by_trans = [&]<Side S, Uplo U>() {
    return transa == CblasNoTrans ? by_diag.template operator()<S, U, Trans::N>()
           : transa == CblasTrans ? by_diag.template operator()<S, U, Trans::T>()
                                  : by_diag.template operator()<S, U, Trans::C>();
  };
  const bool upper = uplo == CblasUpper;
  auto *loop = side == CblasLeft
                   ? (upper ? by_trans.template operator()<Side::L, Uplo::U>()
                            : by_trans.template operator()<Side::L, Uplo::L>())
                   : (upper ? by_trans.template operator()<Side::R, Uplo::U>()
                            : by_trans.template operator()<Side::R, Uplo::L>());
  loop(M, N, &al, A, lda, B, ldb);
}

}  // namespace qm::core
