// A wide set's large triangular product (TRMV, TPMV) as one shared region:
// the outputs cut into blocks of kProductBlock, fixed by N alone, each
// output its block's triangle in place, then the rest of its row (op N)
// or column (a transpose) times a copy of x as it came. The threads only
// choose who forms which runs of blocks, never how a sum is formed; one
// thread forms them in the same way.
//
// Walking one diagonal block after another instead, with each block's
// update shared out, costs a fork-join for every few microseconds of work.
#pragma once

#include <algorithm>
#include <cstring>

#include "common/defs.h"
#include "level2/split.h"
#include "level2/triangular.h"
#include "platform/work_queue.h"
#include "platform/workspace.h"

namespace qm::l2::tri {

// Rows of a block: 32 blocks at N = 2000 share out over 15 threads, and
// one thread runs as fast as the walk (measured at N = 2000, 128 no
// better).
inline constexpr idx kProductBlock = 64;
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

// The outputs of blocks k0 .. k1-1 of x := op(A)*x, `in` x as it came.
// Every output takes its block's triangle (in place), then the rest of its
// row or column. Op N sweeps the columns into each row one after the other
// (the wide sweeps keep that order however the rows or columns are cut),
// so the run takes the columns in panels a block wide down all its rows:
// in an upper triangle in column order, in a lower one panel by panel from
// the diagonal leftwards. A transpose's dots are formed block by block,
// each over the same rows whatever the run. Each block's triangle goes
// next to the panel or dots that share its columns, which lie beside it in
// memory.
template <class T, Store S, bool Upper, Op O, bool Unit>
void product_run(idx n, const Tri<T> &A, idx k0, idx k1, T *x, const T *in) {
  using U = Updates<T, S>;
  const idx nb = kProductBlock, r0 = k0 * nb, r1 = std::min(n, k1 * nb);
  auto len = [&](idx k) { return std::min(nb, n - k * nb); };
  auto tri = [&](idx k) {
    recursive<T, S, Upper, O, Unit, Work::product>(len(k), Addr<S, Upper>::diag(A, k * nb), x + k * nb, Ctx<T>{});
  };
  T *src = const_cast<T *>(in);  // read only
  // Rows i0.. and columns j0.. of the stored side: x_rows += B*in_cols, or
  // x_cols += B'*in_rows.
  auto add = [&](idx i0, idx rows, idx j0, idx cols) {
    if (rows <= 0 || cols <= 0) return;
    if constexpr (!transposed(O)) U::template add<Upper, O, false>(rect_piece<T, S, Upper>(A, i0, rows, j0, cols, x + i0, src + j0));
    else U::template add<Upper, O, false>(rect_piece<T, S, Upper>(A, i0, rows, j0, cols, src + i0, x + j0));
  };
  if constexpr (!transposed(O) && !Upper) {
    for (idx k = k1 - 1; k >= k0; --k) {
      tri(k);
      add((k + 1) * nb, r1 - (k + 1) * nb, k * nb, nb);
    }
    for (idx k = k0 - 1; k >= 0; --k) add(r0, r1 - r0, k * nb, nb);
  } else if constexpr (!transposed(O)) {
    for (idx k = k0; k < k1; ++k) {
      add(r0, k * nb - r0, k * nb, len(k));
      tri(k);
    }
    add(r0, r1 - r0, r1, n - r1);
  } else {
    for (idx k = k0; k < k1; ++k) {
      const idx b0 = k * nb, b1 = b0 + len(k);
      tri(k);  // its outputs are the dots' too
      if constexpr (Upper) add(0, b0, b0, len(k));
      else add(b1, n - b1, b0, len(k));
    }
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
  const idx nb = kProductBlock, blocks = (n + nb - 1) / nb;
  if (threads <= 1) return product_run<T, S, Upper, O, Unit>(n, A, 0, blocks, x, copy);
  // Rows past their block's triangle in an upper triangle's rows and a
  // lower one's columns, before it otherwise.
  const bool after = Upper != transposed(O);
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

// x := op(A)*x by blocks for the option set, x unit-strided.
template <class T, Store S>
void blocked_product_case(int uplo, int trans, int diag, idx n, const Tri<T> &A, T *x, const T *copy,
                          int threads) {
  const bool upper = uplo == CblasUpper, unit = diag != CblasNonUnit;
  const Op o = decode_op<T>(trans);
  if constexpr (is_complex_v<T>) {
    if (o == Op::C) return blocked_product_op<T, S, Op::C>(upper, unit, n, A, x, copy, threads);
    if (o == Op::Nc) return blocked_product_op<T, S, Op::Nc>(upper, unit, n, A, x, copy, threads);
  }
  if (o == Op::N) return blocked_product_op<T, S, Op::N>(upper, unit, n, A, x, copy, threads);
  blocked_product_op<T, S, Op::T>(upper, unit, n, A, x, copy, threads);
}

// The blocked product when the set has the kernels and N is large enough:
// takes its workspace (the copy, and a strided x's gather) before x is
// touched, and returns false, with x unchanged, when refused.
// `wide` says the set has the kernels; gather(x, X) and scatter(X, x)
// move a strided x.
template <class T, Store S, class Gather, class Scatter>
bool try_blocked_product(bool wide, int uplo, int trans, int diag, idx n, const Tri<T> &A, T *X, int incX,
                         const Gather &gather, const Scatter &scatter) {
  if (!wide || n < kBlockedProductOrder) return false;
  const idx area = n * (n + 1) / 2;
  const int threads = static_cast<int>(std::clamp<idx>(area / kRunProducts, 1, split_threads()));
  const idx xn = incX != 1 ? n : 0;
  const platform::Aligned<T> buf = platform::ws_aligned<T>(static_cast<std::size_t>(xn + n));
  if (!buf) return false;
  T *x = incX != 1 ? buf.data : X, *copy = buf.data + xn;
  if (incX != 1) gather(x, X);
  std::memcpy(static_cast<void *>(copy), x, static_cast<std::size_t>(n) * sizeof(T));
  blocked_product_case<T, S>(uplo, trans, diag, n, A, x, copy, threads);
  if (incX != 1) scatter(X, x);
  platform::ws_free(buf.raw);
  return true;
}

}  // namespace qm::l2::tri
