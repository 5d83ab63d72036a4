// The contract between the Level 1 and Level 2 routines and a kernel set:
// the vector kernels and matrix-vector kernels that decide their speed, as
// slots of one record per precision and instruction set.
//
// Level 1 slots are whole routines in the CBLAS form (pointer at the
// lowest address touched, any stride, zero included), with every special
// case of their routine: the exported front ends only forward to them.
// Level 2 slots are the fixed-scalar GEMV kernels of the drivers (unit
// strides, alpha 1, beta by class: [0] b0, [1] b1, [2] bX) and the row-major
// kernels of cblas_dgemv and cblas_dger (double only; null for float).
// The baseline's own routines (the internal vector routines, the kernels
// that call Level 1 inside) call the baseline's Level 1 directly, so the
// baseline's bits never depend on the set chosen.
//
// Order. The baseline fills every slot with the routines of the baseline
// order, whose bits may depend on the operands' alignment, but for the
// slots that only a wide set fills (null or 0 in the baseline: the callers
// then take the Parts' own path). A wide set's
// slots walk peel-free: blocks of lanes from element 0, the elements left
// over in whole and then masked vectors, lane sums combined in a fixed tree,
// so their results depend only on the values and the lengths, never on the
// addresses or on how a caller splits rows over threads. Each Level 2 output
// element keeps one order whatever group of rows or columns it falls in.
//
// Instruction sets, building and choice as for the Level 3 records
// (contract.h, set_choice.h): the baseline record lives in kernels/sse3/, a
// wide record is the baseline overlaid with the slots its set improves.
#pragma once

#include <atomic>

#include "common/defs.h"
#include "level2/gemv.h"

namespace qm::kernels {

template <class T>
using DotSlot = T (*)(int N, const T *X, int incX, const T *Y, int incY);
template <class T>
using AxpySlot = void (*)(int N, T alpha, const T *X, int incX, T *Y, int incY);
template <class T>
using AxpbySlot = void (*)(int N, T alpha, const T *X, int incX, T beta, T *Y, int incY);
template <class T>
using PairSlot = void (*)(int N, T *X, int incX, T *Y, int incY);
template <class T>
using CopySlot = void (*)(int N, const T *X, int incX, T *Y, int incY);
template <class T, class R>
using RotSlot = void (*)(int N, T *X, int incX, T *Y, int incY, R c, R s);
template <class T, class A>
using ScalSlot = void (*)(int N, A alpha, T *X, int incX);
template <class T, class R>
using NormSlot = R (*)(int N, const T *X, int incX);
template <class T>
using IndexSlot = int (*)(int N, const T *X, int incX);

// cblas_dgemv on the row-major view of A (rows x cols, rows lda apart), X
// and Y at element 0, any nonzero strides: row dots y_i := alpha*(row i.x)
// + beta*y_i, and row sums y := y + alpha*A'*x (beta applied before).
template <class T>
using RowDots = void (*)(int rows, int cols, const T *A, int lda, const T *X, int incX, T *Y,
                         int incY, T alpha, T beta);
template <class T>
using RowSums = void (*)(int rows, int cols, const T *A, int lda, const T *X, int incX, T *Y,
                         int incY, T alpha);
// cblas_dger on the row-major view: A(i,j) += (u_i*alpha)*v_j, u at element
// 0 with any stride. `tile`: v unit stride, cols >= 1; `rows`: v at element
// 0 with any nonzero stride.
template <class T>
using GerTile = void (*)(int rows, int cols, const T *u, int incU, const T *v, T *A, int lda,
                         T alpha);
template <class T>
using GerRows = void (*)(int rows, int cols, const T *u, int incU, const T *v, int incV, T *A,
                         int lda, T alpha);

// Real precisions.
template <class T>
struct VectorKernels {
  const char *isa = nullptr;
  // Level 1: cblas_?dot, ?axpy, ctarvex_?axpby, ?scal, ?copy, ?swap, ?rot,
  // ?asum, ?nrm2, i?amax.
  DotSlot<T> dot = nullptr;
  AxpySlot<T> axpy = nullptr;
  AxpbySlot<T> axpby = nullptr;
  ScalSlot<T, T> scal = nullptr;
  CopySlot<T> copy = nullptr;
  PairSlot<T> swap = nullptr;
  RotSlot<T, T> rot = nullptr;
  NormSlot<T, T> asum = nullptr, nrm2 = nullptr;
  IndexSlot<T> iamax = nullptr;
  // Level 2: y := A*x (N: TVX_?gemvN, S: TVX_?gemvS) and y := A'*x (T).
  GemvKernel<T> gemv_n[3] = {}, gemv_s[3] = {}, gemv_t[3] = {};
  RowDots<T> row_dots = nullptr;
  RowSums<T> row_sums = nullptr;
  GerTile<T> ger_tile = nullptr;
  GerRows<T> ger_rows = nullptr;
  // Wide sets only. The solves' updates y := alpha*op(A)*x + y (unit
  // strides, alpha read, beta not): a set that fills them walks its
  // full-storage solves so that every update reads whole runs of columns
  // (level2/triangular.h), subtracting through them without staging.
  GemvKernel<T> gemv_n_alpha = nullptr, gemv_t_alpha = nullptr;
  // Chunks of a split cblas_dgemv (0: the drivers' own counts). A set
  // whose row kernels give each element of y the same bits however the
  // rows or columns are cut may ask for finer ones, so that the threads
  // share the work evenly.
  int split_chunks = 0;
};

// Complex precisions (ccomplex, zcomplex), R the real type; complex scalars
// by value, read by the front end. dot: [0] unconjugated, [1] conjugated;
// rscal: cblas_csscal / cblas_zdscal; rot: cblas_csrot / cblas_zdrot.
template <class C, class R>
struct ComplexVectorKernels {
  const char *isa = nullptr;
  C (*dot[2])(int N, const C *X, int incX, const C *Y, int incY) = {};
  void (*axpy)(int N, C alpha, const C *X, int incX, C *Y, int incY) = nullptr;
  ScalSlot<C, C> scal = nullptr;
  ScalSlot<C, R> rscal = nullptr;
  CopySlot<C> copy = nullptr;
  PairSlot<C> swap = nullptr;
  RotSlot<C, R> rot = nullptr;
  NormSlot<C, R> asum = nullptr, nrm2 = nullptr;
  IndexSlot<C> iamax = nullptr;
  // Wide sets only: the complex GEMV kernels of the drivers (unit strides,
  // alpha one), [family N, Nc, S, T, C][beta zero, one, any, real].
  void (*gemv[5][4])(int M, int N, const C *alpha, const C *A, int lda, const C *X, int incX,
                     const C *beta, C *Y, int incY) = {};
};

// A copy of `base` with every slot that `wide` fills replaced. Always
// inlined into the wide set that calls it: the avx2 and avx512 units would
// otherwise emit one symbol between them, in either set's instructions.
#define QM_OVERLAY_INLINE __attribute__((always_inline)) inline
template <class Rec>
QM_OVERLAY_INLINE Rec overlay_slots(const Rec &base, const Rec &wide, auto each_slot) {
  Rec s = base;
  each_slot(s, wide, [](auto &dst, const auto &src) __attribute__((always_inline)) {
    if (src) dst = src;
  });
  return s;
}
template <class T>
QM_OVERLAY_INLINE VectorKernels<T> overlay(const VectorKernels<T> &base, const VectorKernels<T> &wide) {
  return overlay_slots(base, wide, [](auto &s, const auto &w, auto take) __attribute__((always_inline)) {
    take(s.isa, w.isa), take(s.dot, w.dot), take(s.axpy, w.axpy), take(s.axpby, w.axpby);
    take(s.scal, w.scal), take(s.copy, w.copy), take(s.swap, w.swap), take(s.rot, w.rot);
    take(s.asum, w.asum), take(s.nrm2, w.nrm2), take(s.iamax, w.iamax);
    for (int b = 0; b < 3; ++b)
      take(s.gemv_n[b], w.gemv_n[b]), take(s.gemv_s[b], w.gemv_s[b]), take(s.gemv_t[b], w.gemv_t[b]);
    take(s.row_dots, w.row_dots), take(s.row_sums, w.row_sums);
    take(s.ger_tile, w.ger_tile), take(s.ger_rows, w.ger_rows);
    take(s.gemv_n_alpha, w.gemv_n_alpha), take(s.gemv_t_alpha, w.gemv_t_alpha);
    take(s.split_chunks, w.split_chunks);
  });
}
template <class C, class R>
QM_OVERLAY_INLINE ComplexVectorKernels<C, R> overlay(const ComplexVectorKernels<C, R> &base,
                                   const ComplexVectorKernels<C, R> &wide) {
  return overlay_slots(base, wide, [](auto &s, const auto &w, auto take) __attribute__((always_inline)) {
    take(s.isa, w.isa), take(s.dot[0], w.dot[0]), take(s.dot[1], w.dot[1]), take(s.axpy, w.axpy);
    take(s.scal, w.scal), take(s.rscal, w.rscal), take(s.copy, w.copy), take(s.swap, w.swap);
    take(s.rot, w.rot), take(s.asum, w.asum), take(s.nrm2, w.nrm2), take(s.iamax, w.iamax);
    for (int f = 0; f < 5; ++f)
      for (int b = 0; b < 4; ++b) take(s.gemv[f][b], w.gemv[f][b]);
  });
}

// The record of a precision, real or complex.
template <class T>
struct VectorRecord {
  using type = VectorKernels<T>;
};
template <>
struct VectorRecord<ccomplex> {
  using type = ComplexVectorKernels<ccomplex, float>;
};
template <>
struct VectorRecord<zcomplex> {
  using type = ComplexVectorKernels<zcomplex, double>;
};
template <class T>
using VectorSet = typename VectorRecord<T>::type;

// The set the Level 1 and 2 routines use, chosen on first use by the rule
// of set_choice.h. After the first call one load finds it: short Level 1
// calls cannot afford more.
template <class T>
inline std::atomic<const VectorSet<T> *> vector_set_in_use{nullptr};
template <class T>
const VectorSet<T> &choose_vector_set();
template <class T>
inline const VectorSet<T> &vector_set() {
  if (const VectorSet<T> *s = vector_set_in_use<T>.load(std::memory_order_acquire)) return *s;
  return choose_vector_set<T>();
}

// Tests: run on `set` (null: back to the chosen one), and the set of a name
// when it is built in and runs here, else null. Not for use while a routine
// runs on another thread.
template <class T>
void select_vector_set_for_testing(const VectorSet<T> *set);
template <class T>
const VectorSet<T> *vector_set_named(const char *isa);

}  // namespace qm::kernels
