// The real members of the triangular framework: the update calls of both
// kinds of work and the drivers TVX_?tr?v, TVX_?tb?v, TVX_?tp?v.
#pragma once

#include "frame/error.h"
#include "level1/vector_by_type.h"
#include "kernels/vector_contract.h"
#include "level2/kernels.h"
#include "level2/split.h"
#include "level2/triangular.h"
#include "level2/triangular_blocks.h"
#include "platform/workspace.h"

namespace qm::l2::tri {

// Products add through the alpha-one, beta-one kernels; solves subtract
// through the general drivers with alpha -1, beta 1.
template <class T> struct RealUpdates {
  using K = Kernels<T>;
  static int i(idx v) { return static_cast<int>(v); }
  template <bool Upper, Op O> static constexpr int ta() {
    static_assert(O == Op::N || O == Op::T, "real data has no conjugating case");
    return O == Op::N ? CblasNoTrans : CblasTrans;
  }
};

// Diagonal blocks of the long-run walk: narrow, so that little of the
// triangle goes through the short runs of the recursion (measured at n =
// 4000, 32 to 128 alike). A transposed solve whose 64-column updates are
// all too small to share out walks by leaves instead: each block then
// goes straight to the leaf loops after one update of its columns
// (measured on one thread at n = 500, 6-20% faster). The order alone
// decides, so the threads never change the sums.
inline constexpr idx kLongRunBlock = 64;

template <class T> struct Updates<T, Store::full> : RealUpdates<T> {
  using R = RealUpdates<T>;
  // A wide set's products share their updates as its solves do; the
  // baseline's kernels may order by alignment, so they take them whole.
  // Share false: on the calling thread, whatever the set. A wide set adds
  // through its solves' kernels with alpha one (the same bits as its
  // beta-one kernels), which fetch as the walks' updates want.
  template <bool Upper, Op O, bool Share = true> static void add(const Piece<T> &p) {
    const auto &set = kernels::vector_set<T>();
    const bool share = Share && set.gemv_n_alpha != nullptr;
    if constexpr (O == Op::N) {
      const GemvKernel<T> k = set.gemv_n_alpha ? set.gemv_n_alpha : set.gemv_n[1];
      auto run = [&](idx r0, idx r) { k(R::i(r), R::i(p.cols), T(1), p.a + r0, R::i(p.ld), p.xc, 1, T(1), p.xr + r0, 1); };
      share ? split_outputs(p.rows, p.cols, 8, run) : run(0, p.rows);
    } else {
      const GemvKernel<T> k = set.gemv_t_alpha ? set.gemv_t_alpha : set.gemv_t[1];
      auto run = [&](idx c0, idx c) { k(R::i(c), R::i(p.rows), T(1), p.a + c0 * p.ld, R::i(p.ld), p.xr, 1, T(1), p.xc + c0, 1); };
      share ? split_outputs(p.cols, p.rows, 4, run) : run(0, p.cols);
    }
  }
  // The diagonal block a plain solve's walk takes after the update by
  // piece p (a walk piece is nb = kLongRunBlock columns wide, the pieces of
  // the recursion inside a block narrower), asked for before the update
  // runs: it lies in columns that no update has read, and its solve would
  // otherwise wait for each of them from memory in turn.
  // Addresses are formed as integers: the block may start before p.a.
  template <bool Upper> static void fetch_next_block(const Piece<T> &p, idx nb) {
    if (p.cols < nb) return;
    // Its corner: just left of the piece's last rows in an upper triangle
    // (the walk goes up), just right of its first rows in a lower one.
    const idx b = std::min(nb, p.rows);
    const idx corner = Upper ? (p.rows - b) - b * p.ld : p.cols * p.ld;
    const auto base = reinterpret_cast<std::uintptr_t>(p.a) + static_cast<std::uintptr_t>(corner * idx{sizeof(T)});
    for (idx j = 0; j < b; ++j) {
      const idx r0 = Upper ? 0 : j, r1 = Upper ? j + 1 : b;
      const std::uintptr_t col = base + static_cast<std::uintptr_t>(j * p.ld * idx{sizeof(T)});
      const std::uintptr_t end = col + static_cast<std::uintptr_t>(r1 * idx{sizeof(T)});
      for (std::uintptr_t q = (col + static_cast<std::uintptr_t>(r0 * idx{sizeof(T)})) & ~std::uintptr_t{63}; q < end; q += 64)
        __builtin_prefetch(reinterpret_cast<const void *>(q));
    }
  }
  template <bool Upper, Op O> static bool sub(const Piece<T> &p, const void *work) {
    const auto &set = kernels::vector_set<T>();
    if (set.gemv_n_alpha && set.gemv_t_alpha) {
      if constexpr (O == Op::N) fetch_next_block<Upper>(p, kLongRunBlock);
      if constexpr (O == Op::N)
        split_outputs(p.rows, p.cols, 8, [&](idx r0, idx r) {
          set.gemv_n_alpha(R::i(r), R::i(p.cols), T(-1), p.a + r0, R::i(p.ld), p.xc, 1, T(1), p.xr + r0, 1);
        });
      else
        split_outputs(p.cols, p.rows, 4, [&](idx c0, idx c) {
          set.gemv_t_alpha(R::i(c), R::i(p.rows), T(-1), p.a + c0 * p.ld, R::i(p.ld), p.xr, 1, T(1), p.xc + c0, 1);
        });
      return true;
    }
    const auto *w = static_cast<const GemvWork<T> *>(work);
    if constexpr (O == Op::N)
      return gemv_status(CblasNoTrans, R::i(p.rows), R::i(p.cols), T(-1), p.a, R::i(p.ld), p.xc, 1,
                         T(1), p.xr, 1, w);
    else
      return gemv_status(CblasTrans, R::i(p.cols), R::i(p.rows), T(-1), p.a, R::i(p.ld), p.xr, 1,
                         T(1), p.xc, 1, w);
  }
};

// The baseline's loops for every set: a band triangle's pieces are short
// runs of varying length, on which a wide set's band kernels lost (measured
// at n = 2000, K = 16, 10-40% slower).
template <class T> struct Updates<T, Store::band> : RealUpdates<T> {
  using R = RealUpdates<T>;
  template <bool Upper, Op O> static void add(const Piece<T> &p) {
    if constexpr (O == Op::N)
      R::K::gbmvN[1](R::i(p.rows), R::i(p.cols), R::i(p.kl), R::i(p.ku), T(1), p.a, R::i(p.ld),
                     p.xc, 1, T(1), p.xr, 1);
    else
      R::K::gbmvT[1](R::i(p.cols), R::i(p.rows), R::i(p.kl), R::i(p.ku), T(1), p.a, R::i(p.ld),
                     p.xr, 1, T(1), p.xc, 1);
  }
  template <bool Upper, Op O> static bool sub(const Piece<T> &p, const void *) {
    if constexpr (O == Op::N)
      gbmv_loops<T>(CblasNoTrans, R::i(p.rows), R::i(p.cols), R::i(p.kl), R::i(p.ku), T(-1), p.a,
                    R::i(p.ld), p.xc, 1, T(1), p.xr, 1);
    else
      gbmv_loops<T>(CblasTrans, R::i(p.cols), R::i(p.rows), R::i(p.kl), R::i(p.ku), T(-1), p.a,
                    R::i(p.ld), p.xr, 1, T(1), p.xc, 1);
    return true;
  }
};

// A wide set forms the blocks with its own kernels (fused sums, several
// columns a pass), shared by the threads; the baseline keeps its loops.
template <class T> struct Updates<T, Store::packed> : RealUpdates<T> {
  using R = RealUpdates<T>;
  template <bool Upper, Op O, bool Share = true> static bool wide(const Piece<T> &p, T alpha) {
    const GemvKernel<T> k = kernels::vector_set<T>().gpmv_alpha[Upper][O == Op::T];
    if (!k) return false;
    if constexpr (!Share)
      k(R::i(O == Op::N ? p.rows : p.cols), R::i(O == Op::N ? p.cols : p.rows), alpha, p.a, R::i(p.ld),
        O == Op::N ? p.xc : p.xr, 1, T(1), O == Op::N ? p.xr : p.xc, 1);
    else if constexpr (O == Op::N)
      split_outputs(p.rows, p.cols, 8, [&](idx r0, idx r) {
        k(R::i(r), R::i(p.cols), alpha, p.a + r0, R::i(p.ld), p.xc, 1, T(1), p.xr + r0, 1);
      });
    else  // columns c0 on: the block from its column c0, as a packed block
      split_outputs(p.cols, p.rows, 4, [&](idx c0, idx c) {
        k(R::i(c), R::i(p.rows), alpha, p.a + packed_at(Upper, p.ld, 0, c0), R::i(packed_ld(Upper, p.ld, c0)), p.xr, 1, T(1), p.xc + c0, 1);
      });
    return true;
  }
  template <bool Upper, Op O, bool Share = true> static void add(const Piece<T> &p) {
    if (wide<Upper, O, Share>(p, T(1))) return;
    if constexpr (O == Op::N)
      R::K::gpmv[Upper][0][1](R::i(p.rows), R::i(p.cols), T(1), p.a, R::i(p.ld), p.xc, 1, T(1),
                              p.xr, 1);
    else
      R::K::gpmv[Upper][1][1](R::i(p.cols), R::i(p.rows), T(1), p.a, R::i(p.ld), p.xr, 1, T(1),
                              p.xc, 1);
  }
  template <bool Upper, Op O> static bool sub(const Piece<T> &p, const void *) {
    if (wide<Upper, O>(p, T(-1))) return true;
    const int uplo = Upper ? CblasUpper : CblasLower;
    if constexpr (O == Op::N)
      R::K::gpmv_driver(uplo, CblasNoTrans, R::i(p.rows), R::i(p.cols), T(-1), p.a, R::i(p.ld),
                        p.xc, 1, T(1), p.xr, 1);
    else
      R::K::gpmv_driver(uplo, CblasTrans, R::i(p.cols), R::i(p.rows), T(-1), p.a, R::i(p.ld),
                        p.xr, 1, T(1), p.xc, 1);
    return true;
  }
};

// Block sizes: those of the GEMV driver (its NoTrans rows, its Trans rows).
template <class T> struct Blocks;
template <> struct Blocks<float> {
  static constexpr idx n = 2416, t = 800;
  static constexpr const char *prec = "Single";
};
template <> struct Blocks<double> {
  static constexpr idx n = 448, t = 816;
  static constexpr const char *prec = "Double";
};

// Elements of T in 32 bytes, and n rounded up to a multiple of them.
template <class T> constexpr idx kPer32 = 32 / sizeof(T);
template <class T> constexpr idx round32(idx n) {
  return (n + kPer32<T> - 1) / kPer32<T> * kPer32<T>;
}

// The driver: N = 0 returns at once; a strided x works in an aligned copy.
// A full-storage solve on the baseline also takes, before it touches x, the
// buffers its GEMV updates stage in, so a failure never leaves x half
// solved; a wide set's updates need none.
template <class T, Store S, Work W>
void drive(int uplo, int trans, int diag, int N, const Tri<T> &A, T *X, int incX,
           const FailureSite &site) {
  if (N <= 0) return;
  const idx n = N;
  const auto &set = kernels::vector_set<T>();
  if constexpr (W == Work::product && S != Store::band) {
    // A refused workspace leaves the walk below, with its own bits.
    const bool wide = S == Store::full ? set.gemv_n_alpha != nullptr : set.gpmv_alpha[0][0] != nullptr;
    if (try_blocked_product<T, S>(
            wide, uplo, trans, diag, n, A, X, incX, [&](T *x, const T *from) { vec::copy(N, from, incX, x, 1); },
            [&](T *to, const T *x) { vec::copy(N, x, 1, to, incX); }))
      return;
  }
  // A wide set's updates take the long-run walk for both kinds of work: the
  // halving walk's updates go down to short runs of rows, on which the
  // hardware does not follow the columns (full storage measured 6-10%
  // faster at n = 2000 on one thread); a packed column's runs lie end to
  // end (measured 5-8% faster at n = 2000), and its solves then keep full
  // storage's bits.
  const bool long_runs = (S == Store::full && set.gemv_n_alpha && set.gemv_t_alpha) ||
                         (S == Store::packed && set.gpmv_alpha[0][0]);
  const bool gemv_work = W == Work::solve && S == Store::full && n > kLeaf && !long_runs;
  const idx gx = gemv_work ? round32<T>(n + kPer32<T>) : 0, gy = gemv_work ? round32<T>(n) : 0;
  const idx xn = incX != 1 ? n : 0;
  platform::Aligned<T> buf;
  if (gx + gy + xn > 0) {
    buf = platform::ws_aligned<T>(static_cast<std::size_t>(gx + gy + xn));
    if (!buf) {
      report_internal(site);
      return;
    }
  }
  GemvWork<T> work;
  if (gemv_work) {
    work.x = buf;
    work.y = {buf.raw, buf.data + gx};
  }
  T *xb = X;
  if (incX != 1) {
    xb = buf.data + gx + gy;
    vec::copy(N, X, incX, xb, 1);
  }
  const Ctx<T> c{gemv_work ? &work : nullptr, long_runs};
  const idx nb_n = c.long_runs ? kLongRunBlock : Blocks<T>::n;
  const idx nb_t = !c.long_runs ? Blocks<T>::t : W == Work::solve && n * kLongRunBlock <= kSplitProducts ? kLeaf : kLongRunBlock;
  bool ok = true;
  const auto whole = S == Store::band ? band_kernel<T, W>(set, uplo, trans, n) : nullptr;
  if (whole) whole(N, static_cast<int>(A.k), diag != CblasNonUnit, A.a, static_cast<int>(A.ld), xb);
  else ok = run_case<T, S, W>(uplo, trans, diag, n, A, xb, nb_n, nb_t, c);
  if (ok && incX != 1) vec::copy(N, xb, 1, X, incX);
  platform::ws_free(buf.raw);
}

}  // namespace qm::l2::tri
