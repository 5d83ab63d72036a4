// A wide set's large triangular product (TRMV, TPMV) as one shared region.
// A transpose: the outputs cut into blocks of kProductBlock, fixed by N
// alone, each output its block's triangle in place, then the rest of its
// column times a copy of x as it came. The threads only choose who forms
// which runs of blocks, never how a sum is formed; one thread forms them
// in the same way. Op N goes by column runs (triangular_columns.h).
//
// Walking one diagonal block after another instead, with each block's
// update shared out, costs a fork-join for every few microseconds of work.
#pragma once

#include <algorithm>
#include <cstring>

#include "common/defs.h"
#include "level2/split.h"
#include "level2/triangular.h"
#include "level2/triangular_columns.h"
#include "platform/work_queue.h"
#include "platform/workspace.h"

namespace qm::l2::tri {

// Rows of a block: 64 gives 32 blocks at N = 2000 to share out over 15
// threads, and one thread runs as fast as the walk (measured at N = 2000,
// 128 no better). Real blocks are one leaf: their triangle then goes
// straight to the leaf loops, without the recursion's short updates, and
// the dots take the rest (measured on one thread against 64: n = 500
// 10-20% faster, n = 2000 no slower).
template <class T> inline constexpr idx kProductBlock = is_complex_v<T> ? 64 : kLeafOf<T>;
// From this order on a wide set's products go by blocks, on any thread
// count.
inline constexpr idx kBlockedProductOrder = 256;
// Runs a thread, cut by work, taken as the threads come free; none under
// kRunProducts.
inline constexpr int kProductRuns = 2;

// The rectangle of rows i0.., columns j0.. of the triangle's stored side.
template <class T, Store S, bool Upper>
Piece<T> rect_piece(const Tri<T> &A, idx i0, idx rows, idx j0, idx cols, T *xr, T *xc) {
  if constexpr (S == Store::packed)
    return {A.a + packed_at(Upper, A.ld, i0, j0), packed_ld(Upper, A.ld, j0), 0, 0, rows, cols, xr, xc};
  else
    return {A.a + i0 + j0 * A.ld, A.ld, 0, 0, rows, cols, xr, xc};
}

// The outputs of blocks k0 .. k1-1 of x := op(A)*x, op(A) a transpose and
// `in` x as it came.
// Every output takes its block's triangle (in place), then the dots of the
// rest of its column, formed block by block, each over the same rows
// whatever the run. Each block's triangle goes next to the dots that share
// its columns, which lie beside it in memory.
template <class T, Store S, bool Upper, Op O, bool Unit>
void product_run(idx n, const Tri<T> &A, idx k0, idx k1, T *x, const T *in) {
  static_assert(transposed(O), "untransposed products go by column runs");
  using U = Updates<T, S>;
  const idx nb = kProductBlock<T>;
  auto len = [&](idx k) { return std::min(nb, n - k * nb); };
  T *src = const_cast<T *>(in);  // read only
  // x_cols += B'*in_rows over rows i0.. and columns j0.. of the stored side.
  auto add = [&](idx i0, idx rows, idx j0, idx cols) {
    if (rows > 0 && cols > 0) U::template add<Upper, O, false>(rect_piece<T, S, Upper>(A, i0, rows, j0, cols, src + i0, x + j0));
  };
  for (idx k = k0; k < k1; ++k) {
    const idx b0 = k * nb, b1 = b0 + len(k);
    // Its outputs are the dots' too.
    recursive<T, S, Upper, O, Unit, Work::product>(len(k), Addr<S, Upper>::diag(A, b0), x + b0, Ctx<T>{});
    if constexpr (Upper) add(0, b0, b0, len(k));
    else add(b1, n - b1, b0, len(k));
  }
}

// Multiply-adds of the block at b0, len long.
inline idx block_work(bool after, idx n, idx b0, idx len) {
  return len * (len + 1) / 2 + len * (after ? n - b0 - len : b0);
}

// The whole product, `copy` holding x as it came, in runs of whole blocks
// of near-equal work, one run on one thread.
template <class T, Store S, bool Upper, Op O, bool Unit>
void blocked_product(idx n, const Tri<T> &A, T *x, const T *copy, int threads) {
  const idx nb = kProductBlock<T>, blocks = (n + nb - 1) / nb;
  if (threads <= 1) return product_run<T, S, Upper, O, Unit>(n, A, 0, blocks, x, copy);
  // Rows past their block's triangle in a lower triangle's columns, before
  // it in an upper one's.
  const bool after = !Upper;
  auto work = [&](idx b) { return block_work(after, n, b * nb, std::min(nb, n - b * nb)); };
  const idx runs = std::min<idx>({blocks, static_cast<idx>(threads) * kProductRuns,
                                  n * (n + 1) / 2 / kRunProducts, static_cast<idx>(platform::kMaxAffine)});
  idx total = 0;
  for (idx b = 0; b < blocks; ++b) total += work(b);
  idx first[platform::kMaxAffine + 1];
  first[0] = 0;
  for (idx r = 1, b = 0, sum = 0; r < runs; ++r) {
    const idx goal = static_cast<idx>(static_cast<__int128>(total) * r / runs);
    for (; b < blocks && sum + work(b) / 2 < goal; ++b) sum += work(b);
    first[r] = b;
  }
  first[runs] = blocks;
  platform::apply_affine(static_cast<std::size_t>(runs), static_cast<std::size_t>(threads), [&](std::size_t r) {
    if (first[r] < first[r + 1]) product_run<T, S, Upper, O, Unit>(n, A, first[r], first[r + 1], x, copy);
  });
}

template <class T, Store S, Op O>
void blocked_product_op(bool upper, bool unit, idx n, const Tri<T> &A, T *x, const T *copy, int threads) {
  if (upper) unit ? blocked_product<T, S, true, O, true>(n, A, x, copy, threads)
                  : blocked_product<T, S, true, O, false>(n, A, x, copy, threads);
  else unit ? blocked_product<T, S, false, O, true>(n, A, x, copy, threads)
            : blocked_product<T, S, false, O, false>(n, A, x, copy, threads);
}

// x := op(A)*x by blocks for a transposing op(A), x unit-strided.
template <class T, Store S>
void blocked_product_case(int uplo, int trans, int diag, idx n, const Tri<T> &A, T *x, const T *copy,
                          int threads) {
  const bool upper = uplo == CblasUpper, unit = diag != CblasNonUnit;
  const Op o = decode_op<T>(trans);
  if constexpr (is_complex_v<T>)
    if (o == Op::C) return blocked_product_op<T, S, Op::C>(upper, unit, n, A, x, copy, threads);
  blocked_product_op<T, S, Op::T>(upper, unit, n, A, x, copy, threads);
}

template <class T, Store S, Op O>
void column_product_op(bool upper, bool unit, idx n, const Tri<T> &A, T *x, T *work, const ColumnRuns &c,
                       int threads) {
  if (upper) unit ? column_product<T, S, true, O, true>(n, A, x, work, c, threads)
                  : column_product<T, S, true, O, false>(n, A, x, work, c, threads);
  else unit ? column_product<T, S, false, O, true>(n, A, x, work, c, threads)
            : column_product<T, S, false, O, false>(n, A, x, work, c, threads);
}

// The blocked product when the set has the kernels and N is large enough:
// takes its workspace (the copy of x or the column runs' partials, and a
// strided x's gather) before x is touched, and returns false, with x
// unchanged, when refused.
// `wide` says the set has the kernels; gather(x, X) and scatter(X, x)
// move a strided x.
template <class T, Store S, class Gather, class Scatter>
bool try_blocked_product(bool wide, int uplo, int trans, int diag, idx n, const Tri<T> &A, T *X, int incX,
                         const Gather &gather, const Scatter &scatter) {
  if (!wide || n < kBlockedProductOrder) return false;
  const idx area = n * (n + 1) / 2;
  const int threads = static_cast<int>(std::clamp<idx>(area / kRunProducts, 1, split_threads()));
  const Op o = decode_op<T>(trans);
  const bool columns = !transposed(o), upper = uplo == CblasUpper;
  ColumnRuns runs;
  if (columns) runs = upper ? column_runs<T, true>(n) : column_runs<T, false>(n);
  // One run works in place.
  const idx xn = incX != 1 ? n : 0, extra = !columns ? n : runs.count > 1 ? runs.size : 0;
  platform::Aligned<T> buf;
  if (xn + extra > 0) {
    buf = platform::ws_aligned<T>(static_cast<std::size_t>(xn + extra));
    if (!buf) return false;
  }
  T *x = incX != 1 ? buf.data : X, *more = xn + extra > 0 ? buf.data + xn : nullptr;
  if (incX != 1) gather(x, X);
  if (columns) {
    const bool unit = diag != CblasNonUnit;
    if constexpr (is_complex_v<T>)
      if (o == Op::Nc) column_product_op<T, S, Op::Nc>(upper, unit, n, A, x, more, runs, threads);
    if (o == Op::N) column_product_op<T, S, Op::N>(upper, unit, n, A, x, more, runs, threads);
  } else {
    std::memcpy(static_cast<void *>(more), x, static_cast<std::size_t>(n) * sizeof(T));
    blocked_product_case<T, S>(uplo, trans, diag, n, A, x, more, threads);
  }
  if (incX != 1) scatter(X, x);
  platform::ws_free(buf.raw);
  return true;
}

}  // namespace qm::l2::tri
