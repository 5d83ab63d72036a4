/*
 * Multiplies complex matrices by reading both operands in place and forming each entry of C as one
 * dot product. The operand forms are template parameters, and no_copy_for picks among the nine
 * instances by the two option codes. The explicit instantiations at the end let other sources link
 * to templates defined only here.
 */
#include "level3/complex/cnocopy.h"

#include "kernels/sse3/complex/cpanels.h"
#include "level3/complex/ops.h"

namespace qm::l3c {

template <class T, int OpA, int OpB>
void gemm_no_copy(int M, int N, int K, const T *alpha, const T *A, int lda, const T *B, int ldb,
                  const T *beta, T *C, int ldc) {
  using R = real_t<T>;
  if (N < 1 || M < 1) return;
  // Copied before the first store, since a scalar lying inside C would otherwise change midway.
  const T al = *alpha, be = *beta;
  const idx la = lda, lb = ldb, lc = ldc;
  for (idx j = 0; j < N; ++j)
    for (idx i = 0; i < M; ++i) {
      // With K = 0 the sums stay zero and C still gets its beta scaling.
      R sr = 0, si = 0;
      for (idx k = 0; k < K; ++k) {
        const auto a = sse3::op_at<OpA>(A, la, i, k);
        const auto b = sse3::op_at<OpB>(B, lb, k, j);
        // No conjugation happens here, so op_at must deliver it. For 1+2i and 3+4i the sums gain
        // -5 and 10.
        sr += a.re * b.re - a.im * b.im;
        si += a.re * b.im + a.im * b.re;
      }
      beta_c_plus_alpha_s(C[i + j * lc], al, be, sr, si);
    }
}

template <class T>
NoCopy<T> no_copy_for(int TransA, int TransB) {
  // Rows follow TransA and columns TransB: 112 with 113 picks <T, 1, 2>.
  static constexpr NoCopy<T> table[3][3] = {
      {gemm_no_copy<T, 0, 0>, gemm_no_copy<T, 0, 1>, gemm_no_copy<T, 0, 2>},
      {gemm_no_copy<T, 1, 0>, gemm_no_copy<T, 1, 1>, gemm_no_copy<T, 1, 2>},
      {gemm_no_copy<T, 2, 0>, gemm_no_copy<T, 2, 1>, gemm_no_copy<T, 2, 2>}};
  return table[op_index(TransA)][op_index(TransB)];
}

#define QM_NOCOPY(T, A, B)                                                                   \
  template void gemm_no_copy<T, A, B>(int, int, int, const T *, const T *, int, const T *, int, \
                                      const T *, T *, int);
#define QM_NOCOPY_ALL(T)                                                                      \
  QM_NOCOPY(T, 0, 0) QM_NOCOPY(T, 0, 1) QM_NOCOPY(T, 0, 2) QM_NOCOPY(T, 1, 0) QM_NOCOPY(T, 1, 1) \
  QM_NOCOPY(T, 1, 2) QM_NOCOPY(T, 2, 0) QM_NOCOPY(T, 2, 1) QM_NOCOPY(T, 2, 2)
QM_NOCOPY_ALL(ccomplex)
QM_NOCOPY_ALL(zcomplex)
#undef QM_NOCOPY_ALL
#undef QM_NOCOPY
template NoCopy<ccomplex> no_copy_for<ccomplex>(int, int);
template NoCopy<zcomplex> no_copy_for<zcomplex>(int, int);

}  // namespace qm::l3c
