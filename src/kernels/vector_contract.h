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
// then take their own baseline path). A wide set's slots walk peel-free:
// blocks of lanes from element 0, the elements left over in whole and then
// masked vectors, lane sums combined in a fixed tree, so their results
// depend only on the values and the lengths, never on the addresses or on
// how a caller splits rows over threads. Each Level 2 output element keeps
// one order whatever group of rows or columns it falls in.
//
// Instruction sets, building and choice as for the Level 3 records
// (contract.h, sets/choice.h): the baseline record is assembled in
// sets/baseline_vector.cpp from the Level 1 and 2 routines, a wide record is the baseline overlaid with the slots its set improves.
#pragma once

#include <atomic>

#include "common/defs.h"
#include "kernels/slot_walk.h"

// The argument list shared by every GEMV kernel (level2/gemv.h).
template <class T>
using GemvKernel = void (*)(int M, int N, T alpha, const T *A, int lda, const T *X, int incX,
                            T beta, T *Y, int incY);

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
// x := op(A)*x or op(A)*x = b on a band triangle (K off-diagonals, lda
// apart), x contiguous; unit nonzero: the diagonal is taken as ones.
template <class T>
using BandTriSlot = void (*)(int N, int K, int unit, const T *A, int lda, T *X);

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
  // Wide sets only. The same updates on a block of a packed triangle
  // (TVX_?tpmv with alpha one, TVX_?tpsv with alpha -1; ld as the packed
  // routines count it), [upper][transposed].
  GemvKernel<T> gpmv_alpha[2][2] = {};
  // How a split cblas_dgemv cuts y: 0, the drivers' own chunk counts; 1,
  // for a set whose row kernels give each element of y the same bits
  // however the rows or columns are cut: at lines, in runs the threads
  // take as they come free. 0 also keeps the GEMV driver (gemv_n,
  // gemv_t) on the calling thread; 1 lets it share y out the same way.
  int split_chunks = 0;
  // Wide sets only: TVX_?symv's whole product in one pass over the stored
  // triangle (unit strides, alpha one, beta read), [0] upper, [1] lower;
  // the same product's terms of columns c0 .. c1-1 alone, summed from zero
  // into W (rows c0 .. N-1 lower, 0 .. c1-1 upper) in the order symv gives
  // them; spmv and spmv_columns the same on packed storage (lda not read).
  void (*symv[2])(int N, const T *A, int lda, const T *X, T beta, T *Y) = {};
  void (*symv_columns[2])(int N, const T *A, int lda, const T *X, int c0, int c1, T *W) = {};
  void (*spmv[2])(int N, const T *A, int lda, const T *X, T beta, T *Y) = {};
  void (*spmv_columns[2])(int N, const T *A, int lda, const T *X, int c0, int c1, T *W) = {};
  // Wide sets only: TVX_?gbmv on unit strides, [0] y := alpha*A*x + beta*y,
  // [1] y := alpha*A'*x + beta*y, M the length of y as the driver counts it;
  // alpha and beta read (beta zero: y not read).
  void (*gbmv[2])(int M, int N, int KL, int KU, T alpha, const T *A, int lda, const T *X, T beta, T *Y) = {};
  // Wide sets only: TVX_?tbmv and TVX_?tbsv on a contiguous x, [1 upper,
  // 0 lower][1 transposed, 0 not].
  BandTriSlot<T> tbmv[2][2] = {}, tbsv[2][2] = {};
  // Wide sets only: TVX_?sbmv's whole product in one pass over the band
  // (unit strides, alpha one, beta read; zero: y not read), [0] upper, [1]
  // lower.
  void (*sbmv[2])(int N, int K, const T *A, int lda, const T *X, T beta, T *Y) = {};
  // Wide sets only, float only: cblas_dsdot (float vectors, the products
  // summed in double) as the dot slot takes its operands; cblas_sdsdot adds
  // its scalar to this sum.
  double (*dsdot)(int N, const float *X, int incX, const float *Y, int incY) = nullptr;
  // Wide sets only: the symmetric rank updates' whole triangle on unit
  // strides, alpha folded into XS (and YS) by the caller, [0] upper, [1]
  // lower: syr A(i,j) := fma(XS[i], X[j], A(i,j)); syr2 A(i,j) :=
  // fma(YS[i], XS[j], fma(XS[i], YS[j], A(i,j))); spr and spr2 the same on
  // packed storage (lda not read). ger1: TVX_sger's columns, A(i,j) :=
  // fma(X[i], Y[j], A(i,j)) over M rows, unit strides.
  void (*syr[2])(int N, const T *XS, const T *X, T *A, int lda) = {};
  void (*spr[2])(int N, const T *XS, const T *X, T *A, int lda) = {};
  void (*syr2[2])(int N, const T *XS, const T *YS, T *A, int lda) = {};
  void (*spr2[2])(int N, const T *XS, const T *YS, T *A, int lda) = {};
  void (*ger1)(int M, int N, const T *X, const T *Y, T *A, int lda) = nullptr;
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
  // Wide sets only: the rank-1 column kernels of the complex GER drivers
  // (alpha one, incX one, any incY), [0] A += x*y', [1] A += x*conj(y)'.
  void (*ger1[2])(int M, int N, const C *alpha, const C *X, int incX, const C *Y, int incY, C *A,
                  int lda) = {};
  // Wide sets only: TVX_?hemv's whole product on full storage, in the block
  // routines' form (unit strides, alpha one, beta read), [0] upper, [1]
  // lower.
  void (*hemv[2])(int N, const C *A, int lda, const C *X, const C *beta, C *Y) = {};
  // Wide sets only: the same product's terms of columns c0 .. c1-1 alone,
  // summed from zero into W (rows c0 .. N-1 lower, 0 .. c1-1 upper), in the
  // order hemv gives them; [0] upper, [1] lower.
  void (*hemv_columns[2])(int N, const C *A, int lda, const C *X, int c0, int c1, C *W) = {};
  // Wide sets only: hemv and hemv_columns on packed storage (TVX_?hpmv;
  // lda not read).
  void (*hpmv[2])(int N, const C *A, int lda, const C *X, const C *beta, C *Y) = {};
  void (*hpmv_columns[2])(int N, const C *A, int lda, const C *X, int c0, int c1, C *W) = {};
  // Wide sets only: the packed triangular updates' general block products
  // (level2/complex_gpmv.h's layout, unit strides, M the length of Y), [0]
  // upper layout, [1] lower; family as for gemv (S as N); [0] Y += op(A)*X,
  // [1] Y -= op(A)*X.
  void (*gpmv[2][5][2])(int M, int N, const C *A, int lda, const C *X, C *Y) = {};
  // Wide sets only: the full-storage solves' updates Y -= op(A)*X (unit
  // strides, M the length of Y, A as gemv's), family as for gemv. A set
  // that fills them walks its full-storage solves by long runs of columns
  // (level2/triangular.h), subtracting through them without staging.
  void (*gemv_sub[5])(int M, int N, const C *A, int lda, const C *X, C *Y) = {};
  // Wide sets only: TVX_?gbmv with unit strides (alpha and beta read; beta
  // zero: y not read), [family N, Nc, S, T, C], S as N.
  void (*gbmv[5])(int M, int N, int KL, int KU, const C *alpha, const C *A, int lda, const C *X,
                  const C *beta, C *Y) = {};
  // Wide sets only: TVX_?tbmv and TVX_?tbsv on a contiguous x, [1 upper, 0
  // lower][op: N, T, C (conjugate transpose), Nc (conjugate)].
  BandTriSlot<C> tbmv[2][4] = {}, tbsv[2][4] = {};
  // Wide sets only: TVX_?hbmv's whole product in one pass over the band
  // (unit strides, alpha one, beta read; zero: y not read; the diagonal's
  // imaginary parts not used), [0] upper, [1] lower.
  void (*hbmv[2])(int N, int K, const C *A, int lda, const C *X, const C *beta, C *Y) = {};
  // Wide sets only: TVX_?her (A += alpha*x*conj(x)') and TVX_?her2 (A +=
  // alpha*x*conj(y)' + conj(alpha)*y*conj(x)') on the whole stored triangle,
  // unit strides, alpha read; [0 full, 1 packed (lda not read)][0 upper, 1
  // lower]. The diagonal's imaginary parts come out +0.
  void (*her[2][2])(int N, R alpha, const C *X, C *A, int lda) = {};
  void (*her2[2][2])(int N, const C *alpha, const C *X, const C *Y, C *A, int lda) = {};
};

// Calls f(name, dst.slot, src.slot) for every slot, as for the Level 3
// records (contract.h).
template <class T, class F>
void for_each_slot(VectorKernels<T> &dst, const VectorKernels<T> &src, F f) {
  auto v = [&f](const char *name, auto &d, const auto &s) { visit_slot(name, d, s, f); };
  v("isa", dst.isa, src.isa), v("dot", dst.dot, src.dot), v("axpy", dst.axpy, src.axpy);
  v("axpby", dst.axpby, src.axpby), v("scal", dst.scal, src.scal), v("copy", dst.copy, src.copy);
  v("swap", dst.swap, src.swap), v("rot", dst.rot, src.rot), v("asum", dst.asum, src.asum);
  v("nrm2", dst.nrm2, src.nrm2), v("iamax", dst.iamax, src.iamax);
  v("gemv_n", dst.gemv_n, src.gemv_n), v("gemv_s", dst.gemv_s, src.gemv_s);
  v("gemv_t", dst.gemv_t, src.gemv_t);
  v("row_dots", dst.row_dots, src.row_dots), v("row_sums", dst.row_sums, src.row_sums);
  v("ger_tile", dst.ger_tile, src.ger_tile), v("ger_rows", dst.ger_rows, src.ger_rows);
  v("gemv_n_alpha", dst.gemv_n_alpha, src.gemv_n_alpha), v("gemv_t_alpha", dst.gemv_t_alpha, src.gemv_t_alpha);
  v("gpmv_alpha", dst.gpmv_alpha, src.gpmv_alpha);
  v("split_chunks", dst.split_chunks, src.split_chunks);
  v("symv", dst.symv, src.symv), v("symv_columns", dst.symv_columns, src.symv_columns);
  v("spmv", dst.spmv, src.spmv), v("spmv_columns", dst.spmv_columns, src.spmv_columns);
  v("gbmv", dst.gbmv, src.gbmv), v("sbmv", dst.sbmv, src.sbmv);
  v("tbmv", dst.tbmv, src.tbmv), v("tbsv", dst.tbsv, src.tbsv);
  v("dsdot", dst.dsdot, src.dsdot);
  v("syr", dst.syr, src.syr), v("spr", dst.spr, src.spr);
  v("syr2", dst.syr2, src.syr2), v("spr2", dst.spr2, src.spr2), v("ger1", dst.ger1, src.ger1);
}
template <class C, class R, class F>
void for_each_slot(ComplexVectorKernels<C, R> &dst, const ComplexVectorKernels<C, R> &src, F f) {
  auto v = [&f](const char *name, auto &d, const auto &s) { visit_slot(name, d, s, f); };
  v("isa", dst.isa, src.isa), v("dot", dst.dot, src.dot), v("axpy", dst.axpy, src.axpy);
  v("scal", dst.scal, src.scal), v("rscal", dst.rscal, src.rscal), v("copy", dst.copy, src.copy);
  v("swap", dst.swap, src.swap), v("rot", dst.rot, src.rot), v("asum", dst.asum, src.asum);
  v("nrm2", dst.nrm2, src.nrm2), v("iamax", dst.iamax, src.iamax);
  v("gemv", dst.gemv, src.gemv), v("ger1", dst.ger1, src.ger1);
  v("hemv", dst.hemv, src.hemv), v("hemv_columns", dst.hemv_columns, src.hemv_columns);
  v("hpmv", dst.hpmv, src.hpmv), v("hpmv_columns", dst.hpmv_columns, src.hpmv_columns);
  v("gpmv", dst.gpmv, src.gpmv), v("gemv_sub", dst.gemv_sub, src.gemv_sub);
  v("gbmv", dst.gbmv, src.gbmv), v("hbmv", dst.hbmv, src.hbmv);
  v("tbmv", dst.tbmv, src.tbmv), v("tbsv", dst.tbsv, src.tbsv);
  v("her", dst.her, src.her), v("her2", dst.her2, src.her2);
}

// A copy of `base` with every slot that `wide` fills replaced. Defined in
// the baseline's objects (overlay.cpp): a wide set calls it, and an inline
// copy in two sets' objects would be one symbol between them.
template <class T>
VectorKernels<T> overlay(const VectorKernels<T> &base, const VectorKernels<T> &wide);
template <class C, class R>
ComplexVectorKernels<C, R> overlay(const ComplexVectorKernels<C, R> &base, const ComplexVectorKernels<C, R> &wide);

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
// of sets/choice.h. After the first call one load finds it: short Level 1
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
