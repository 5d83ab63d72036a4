/*
 * Copies blocks of op(A) and scaled op(B) into contiguous panels in the order the block-panel
 * kernels read them. cpack_a writes strips of mr rows, with the rows of one k side by side, and
 * then the leftover rows singly; cpack_b writes whole columns. op_at() resolves the operation on
 * each read, and p advances through put_a() or put_b().
 */
#include "kernels/sse3/complex/cpack.h"

namespace qm::sse3 {

template <class T, int Op, bool Aligned>
void cpack_a(int mb, int kb, const T *A, int lda, real_t<T> *p) {
  using R = real_t<T>;
  constexpr int h = CPanel<T>::mr;
  if (mb < 1 || kb < 1) return;
  const idx ld = lda, full = mb / h * h;
  for (idx i = 0; i < full; i += h)
    for (idx k = 0; k < kb; ++k)
      for (int t = 0; t < h; ++t) p = put_a<T>(p, op_at<Op>(A, ld, i + t, k));
  if constexpr (!Aligned) {
    for (idx i = full; i < mb; ++i) {
      // With kb = 3, single complex writes three pairs and a pad, 8 reals in all, matching
      // c_row_elems().
      for (idx k = 0; k < kb; ++k) p = put_a<T>(p, op_at<Op>(A, ld, i, k));
      // The pad goes through the same sign change as the data.
      if (CPanel<T>::pad_rows && kb % 2)
        p = put_a<T>(p, {R(0), Op == kConjTran ? R(0) * R(-1) : R(0)});
    }
  }
}

template <class T, int Op, bool Aligned>
void cpack_b(int kb, int n, const T *B, int ldb, real_t<T> *p, const T *s) {
  if (n < 1 || kb < 1) return;
  // The factor is read for any non-empty block, so s must be valid even when it is one.
  const Cx<T> sc{s->real, s->imag};
  const idx ld = ldb;
  for (idx j = 0; j < n; ++j)
    for (idx k = 0; k < kb; ++k) p = put_b<T>(p, sc, op_at<Op>(B, ld, k, j));
}

#define QM_CPACK(T, OP)                                                                        \
  template void cpack_a<T, OP, true>(int, int, const T *, int, real_t<T> *);         \
  template void cpack_a<T, OP, false>(int, int, const T *, int, real_t<T> *);        \
  template void cpack_b<T, OP, true>(int, int, const T *, int, real_t<T> *, const T *); \
  template void cpack_b<T, OP, false>(int, int, const T *, int, real_t<T> *, const T *);
QM_CPACK(zcomplex, kNoTran)
QM_CPACK(zcomplex, kTran)
QM_CPACK(zcomplex, kConjTran)
QM_CPACK(ccomplex, kNoTran)
QM_CPACK(ccomplex, kTran)
QM_CPACK(ccomplex, kConjTran)
#undef QM_CPACK

}  // namespace qm::sse3
