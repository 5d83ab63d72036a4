// The wide sets' Level 2 kernels on the walk of lanes.h: sweeps, in which
// each element of y goes through its vectors (columns, or rows of a
// row-major view) one after the other, y := fma(a, s, y); and dots, each a
// sum in two vectors of partial sums over its length, chunked as lanes.h's
// cascade says. Groups of vectors share the loads of x or y, but every
// output element keeps one order whatever group or thread chunk it falls in.
#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "common/scalar_class.h"
#include "kernels/vector_contract.h"
#include "kernels/wide/lanes.h"

namespace qm::wide {

template <class Isa, class T>
struct Level2 {
  using S = simd::Simd<Isa, T>;
  using V = typename S::V;
  static constexpr int L = S::L;
  using Unit = View<Isa, T, 1, true, const T>;
  using Out = View<Isa, T, 1, true, T>;
  using Sx = Scalars<Isa>;

  // Runs up to this long are fetched ahead by group (measured; the hardware
  // follows longer ones by itself).
  static constexpr idx kShortRun = 2048;
  // The triangular walks' updates fetch no run by group: theirs are whole
  // runs of 64 columns or so, which the hardware follows from L3 at any
  // length, while a software fetch of a line far ahead holds one of the few
  // line buffers for its whole trip (measured at n = 2000 on one thread:
  // strsv and stpsv 15-25% faster without, the double forms no slower).
  static constexpr idx kWalkShortRun = 0;
  // How far ahead of a solve update's longer runs each of its vectors is
  // fetched (measured at n = 4000 on one thread, whole columns: 256 to 384
  // bytes some 5% faster than none, 1024 slower than none; the plain
  // products run faster without it).
  static constexpr std::uintptr_t kAheadBytes = 384;
  // The row kernels' bits do not follow the cut (each element keeps its
  // order), so a split may cut anywhere.
  static constexpr int kSplitChunks = 1;

  // Asks for the line of row i of each of the G vectors at next[g] (two
  // groups on) once per line of rows: a group's runs of rows are short, and
  // the hardware would meet each run cold. Addresses formed as
  // integers (they may lie past the matrix).
  template <int G>
  QM_LANES_INLINE static void fetch_next(const std::uintptr_t *next, idx i) {
    if (next && (i * sizeof(T)) % 64 == 0)
      for (int g = 0; g < G; ++g) __builtin_prefetch(reinterpret_cast<const void *>(next[g] + i * sizeof(T)));
  }
  // The line of the last of m elements of each vector at next: a run that
  // does not start a line ends in one that fetch_next, one line in eight
  // elements, never asks for.
  template <int G>
  QM_LANES_INLINE static void fetch_last(const std::uintptr_t *next, idx m) {
    if (next && m > 0)
      for (int g = 0; g < G; ++g) __builtin_prefetch(reinterpret_cast<const void *>(next[g] + (m - 1) * sizeof(T)));
  }

  // y := y + sum over g of a[g]*s[g], in g order, over m elements; with
  // `ahead`, runs too long for next are fetched kAheadBytes ahead.
  template <int G, class YV>
  QM_LANES_APART static void sweep(idx m, const T *const *a, const T *s, const YV &y,
                                   const std::uintptr_t *next, bool ahead) {
    V sv[G];
    // Local copies: the vector stores may alias anything, and would make
    // every step reload the pointers.
    const T *ap[G];
    std::uintptr_t np[G];
    unrolled<G>([&](auto g) QM_LAMBDA_INLINE {
      sv[g()] = S::splat(s[g()]);
      ap[g()] = a[g()];
      np[g()] = next ? next[g()] : 0;
    });
    const std::uintptr_t *nx = next ? np : nullptr;
    fetch_last<G>(nx, m);
    const YV yl = y;
    ahead = ahead && !next && m > kShortRun;
    lanes<4, YV::E>(m, [&](int, idx i, int k) QM_LAMBDA_INLINE {
      fetch_next<G>(nx, i);
      if (ahead && (i * sizeof(T)) % 64 == 0)
        unrolled<G>([&](auto g) QM_LAMBDA_INLINE {
          __builtin_prefetch(reinterpret_cast<const void *>(reinterpret_cast<std::uintptr_t>(ap[g()] + i) + kAheadBytes));
        });
      V acc = yl.load(i, k);
      unrolled<G>([&](auto g) QM_LAMBDA_INLINE { acc = S::fma(Unit{ap[g()] + i, 1}.load(0, k), sv[g()], acc); });
      yl.store(i, k, acc);
    });
  }

  // Where column c of an operand starts, in elements from its first: full
  // storage, or a block of a packed triangle (its columns ld + c apart in an
  // upper triangle, ld - c in a lower one, as the packed routines count ld).
  struct FullCols {
    idx ld;
    QM_LANES_INLINE idx operator()(idx c) const { return c * ld; }
  };
  template <bool Upper>
  struct PackedCols {
    idx ld;
    QM_LANES_INLINE idx operator()(idx c) const { return Upper ? c * ld + c * (c - 1) / 2 : c * ld - c * (c + 1) / 2; }
  };

  // The vectors A + col(c) (c < count) in groups of the sizes in Gs,
  // largest first: run(g, c, a, next) with g the size as a constant, a its
  // vectors and next the addresses to fetch ahead (null when there is none,
  // or when runs of `len` are longer than `short_run`: the hardware follows
  // those by itself).
  template <int... Gs, class Col, class Run>
  QM_LANES_INLINE static void groups(idx count, idx len, const T *A, const Col &col, Run run, idx short_run = kShortRun) {
    idx c = 0;
    auto take = [&](auto g) QM_LAMBDA_INLINE {
      constexpr int G = decltype(g)::value;
      for (; c + G <= count; c += G) {
        const T *a[G];
        std::uintptr_t next[G];
        const bool fetch = c + 3 * G <= count && len <= short_run;
        for (int k = 0; k < G; ++k) {
          a[k] = A + col(c + k);
          next[k] = fetch ? reinterpret_cast<std::uintptr_t>(A) + static_cast<std::uintptr_t>(col(c + 2 * G + k)) * sizeof(T) : 0;
        }
        run(g, c, a, fetch ? next : nullptr);
      }
    };
    (take(std::integral_constant<int, Gs>{}), ...);
  }

  // The vectors A + col(c) (c < count, m elements each) times s(c) swept
  // into y; runs up to short_run long fetched by group.
  template <class YV, class Scalar, class Col = FullCols>
  static void sweeps(idx m, idx count, const T *A, Col col, Scalar s, const YV &y, bool ahead = false,
                     idx short_run = kShortRun) {
    groups<8, 4, 1>(count, m, A, col, [&](auto g, idx c, const T *const *a, const std::uintptr_t *next) QM_LAMBDA_INLINE {
      constexpr int G = decltype(g)::value;
      T sc[G];
      for (int k = 0; k < G; ++k) sc[k] = s(c + k);
      sweep<G>(m, a, sc, y, next, ahead);
    }, short_run);
  }

  // d[g] := a[g].x over n elements; Ahead: each vector fetched
  // kShortAheadBytes ahead, once a line.
  template <int G, bool Ahead, class XV>
  QM_LANES_APART static void dot_group(idx n, const T *const *a, const XV &x, T *d,
                                       const std::uintptr_t *next) {
    fetch_last<G>(next, n);
    const auto sums = cascade<S, G, 2, XV::E>(n, [&](int, idx i, int k, auto acc) QM_LAMBDA_INLINE {
      fetch_next<G>(next, i);
      if (Ahead && (i * sizeof(T)) % 64 == 0)
        for (int g = 0; g < G; ++g)
          __builtin_prefetch(reinterpret_cast<const void *>(reinterpret_cast<std::uintptr_t>(a[g] + i) + kShortAheadBytes));
      const V xv = x.load(i, k);
      for (int g = 0; g < G; ++g) acc(g) = S::fma(Unit{a[g] + i, 1}.load(0, k), xv, acc(g));
    });
    for (int g = 0; g < G; ++g) d[g] = S::hsum(sums[g]);
  }

  // Dots over more than this many bytes of A are read from memory rather
  // than the caches, and take their vectors eight at a time: more streams in
  // flight (measured on one thread, whole columns, n = 2000 to 4000: sgemv T
  // 3-9% and dgemv T 5-15% faster than four at a time). Within the caches four
  // do better (eight 2-9% slower at n = 500 to 1000, floats and doubles).
  static constexpr idx kStreamBytes = idx{12} << 20;

  // Whole-column dots of a matrix past the L2 (512 KiB on the cores
  // measured) whose columns are this short fetch each column this far
  // ahead: the hardware meets each short column cold from L3 (measured on
  // one thread: sgemv T some 4% faster at n = 400 and 500; as fast at 700
  // and 1000, where the columns are longer, and a little slower within L2).
  static constexpr idx kL2Bytes = idx{512} << 10, kShortColumnBytes = 2048;
  static constexpr std::uintptr_t kShortAheadBytes = 256;
  QM_LANES_INLINE static bool fetch_ahead(idx count, idx n) {
    const idx column = n * idx{sizeof(T)};
    return column <= kShortColumnBytes && count * column > kL2Bytes;
  }

  // put(c, d) with d the dot of A + col(c) (n elements) and x, c < count;
  // short_run as for groups; Near the group sizes within the caches; Ahead
  // as for dot_group. No sum depends on its group.
  template <class Near = std::integer_sequence<int, 4, 1>, bool Ahead = false, class XV, class Put,
            class Col = FullCols>
  static void dots(idx count, idx n, const T *A, Col col, const XV &x, Put put, idx short_run = kShortRun) {
    auto run = [&](auto g, idx c, const T *const *a, const std::uintptr_t *next) QM_LAMBDA_INLINE {
      constexpr int G = decltype(g)::value;
      T d[G];
      dot_group<G, Ahead>(n, a, x, d, next);
      for (int k = 0; k < G; ++k) put(c + k, d[k]);
    };
    if (count * n * idx{sizeof(T)} > kStreamBytes) groups<8, 4, 1>(count, n, A, col, run, short_run);
    else [&]<int... G>(std::integer_sequence<int, G...>) { groups<G...>(count, n, A, col, run, short_run); }(Near{});
  }

  // The plain products (GEMV) fetch their vectors by group (this run limit,
  // else 0) only for pieces of vectors (runs of len at least twice as far
  // apart, as a split of y cuts them). Whole vectors, read in turn, the hardware follows on its
  // own, and fetching the group after next as well evicts lines before their
  // use (one-thread products at n = 500 to 2000 ran up to 40% slower with it,
  // in cache or not).
  QM_LANES_INLINE static idx product_fetch(idx len, idx ld) { return 2 * len <= ld ? kShortRun : 0; }

  // TVX_?gemvN / S: y := A*x + beta*y, A M x N. beta is applied first (b0
  // stores zeros, y not read), then the columns are swept in.
  template <qm::Sc B>
  static void gemv_n(int M, int N, T, const T *A, int lda, const T *X, int, T beta, T *Y, int) {
    if (M <= 0) return;
    const Out y{Y, 1};
    if constexpr (B != qm::Sc::One) {
      const V b = S::splat(beta);
      lanes<4, L>(M, [&](int, idx i, int k) QM_LAMBDA_INLINE {
        y.store(i, k, B == qm::Sc::Zero ? S::zero() : S::mul(b, y.load(i, k)));
      });
    }
    sweeps(M, N, A, FullCols{lda}, [X](idx c) { return Sx::get(X + c); }, y, false, product_fetch(M, lda));
  }

  // TVX_?gemvT: y[j] := column j of A (N x M stored) . x + beta*y[j].
  template <qm::Sc B>
  static void gemv_t(int M, int N, T, const T *A, int lda, const T *X, int, T beta, T *Y, int) {
    if (M <= 0) return;
    auto put = [Y, beta](idx j, T d) {
      (void)beta;  // unused by the b0 and b1 members
      if constexpr (B == qm::Sc::Zero) Sx::put(Y + j, d);
      else if constexpr (B == qm::Sc::One) Sx::put(Y + j, Sx::get(Y + j) + d);
      else Sx::put(Y + j, std::fma(beta, Sx::get(Y + j), d));
    };
    const idx fetch = product_fetch(N, lda);
    if (fetch == 0 && fetch_ahead(M, N))
      dots<std::integer_sequence<int, 4, 1>, true>(M, N, A, FullCols{lda}, Unit{X, 1}, put, fetch);
    else dots(M, N, A, FullCols{lda}, Unit{X, 1}, put, fetch);
  }

  // The triangular walks' dots, y[j] := fma(alpha, d, y[j]), six vectors a
  // pass within the caches: each load of x serves more of them than four
  // do, and twelve sums still leave registers for x and the loads of A
  // (measured on one thread at n = 500, the transposed products and solves
  // up to 10% faster than four).
  template <class Col>
  static void walk_dots(idx count, idx n, const T *A, Col col, const T *X, T *Y, T alpha) {
    dots<std::integer_sequence<int, 6, 4, 1>>(count, n, A, col, Unit{X, 1}, [Y, alpha](idx j, T d) {
      Sx::put(Y + j, std::fma(alpha, d, Sx::get(Y + j)));
    }, kWalkShortRun);
  }

  // y := alpha*A*x + y and y := alpha*A'*x + y (the solves' updates, alpha
  // -1): alpha*x[c] swept in for column c, or y[j] := fma(alpha, d, y[j]).
  static void gemv_n_alpha(int M, int N, T alpha, const T *A, int lda, const T *X, int, T, T *Y, int) {
    if (M > 0) sweeps(M, N, A, FullCols{lda}, [X, alpha](idx c) { return alpha * Sx::get(X + c); }, Out{Y, 1}, true, kWalkShortRun);
  }
  static void gemv_t_alpha(int M, int N, T alpha, const T *A, int lda, const T *X, int, T, T *Y, int) {
    if (M > 0) walk_dots(M, N, A, FullCols{lda}, X, Y, alpha);
  }

  // The packed triangular updates' blocks (TVX_?tpmv, TVX_?tpsv): y :=
  // alpha*B*x + y and y := alpha*B'*x + y, B a block of a packed triangle,
  // formed as gemv_n_alpha and gemv_t_alpha form them.
  template <bool Upper>
  static void gpmv_n_alpha(int M, int N, T alpha, const T *A, int lda, const T *X, int, T, T *Y, int) {
    if (M > 0) sweeps(M, N, A, PackedCols<Upper>{lda}, [X, alpha](idx c) { return alpha * Sx::get(X + c); }, Out{Y, 1}, false, kWalkShortRun);
  }
  template <bool Upper>
  static void gpmv_t_alpha(int M, int N, T alpha, const T *A, int lda, const T *X, int, T, T *Y, int) {
    if (M > 0) walk_dots(M, N, A, PackedCols<Upper>{lda}, X, Y, alpha);
  }

  // cblas_dgemv's row dots and row sums; X and Y at element 0.
  static void row_dots(int rows, int cols, const T *A, int lda, const T *X, int incX, T *Y, int incY,
                       T alpha, T beta) {
    auto put = [=](idx r, T d) { Sx::put(Y + r * incY, std::fma(alpha, d, beta * Sx::get(Y + r * incY))); };
    const idx fetch = product_fetch(cols, lda);
    if (incX == 1) dots(rows, cols, A, FullCols{lda}, Unit{X, 1}, put, fetch);
    else dots(rows, cols, A, FullCols{lda}, View<Isa, T, 1, false, const T>{X, incX}, put, fetch);
  }
  static void row_sums(int rows, int cols, const T *A, int lda, const T *X, int incX, T *Y, int incY,
                       T alpha) {
    auto s = [=](idx i) { return alpha * Sx::get(X + i * incX); };
    const idx fetch = product_fetch(cols, lda);
    if (incY == 1) sweeps(cols, rows, A, FullCols{lda}, s, Out{Y, 1}, false, fetch);
    else sweeps(cols, rows, A, FullCols{lda}, s, View<Isa, T, 1, false, T>{Y, incY}, false, fetch);
  }

  // cblas_dger on the row-major view: A(i,:) := fma(u_i*alpha, v, A(i,:)).
  template <int R, class VV>
  QM_LANES_APART static void rank1_rows(idx cols, T *const *a, const T *s, const VV &v) {
    V sv[R];
    unrolled<R>([&](auto r) QM_LAMBDA_INLINE { sv[r()] = S::splat(s[r()]); });
    lanes<4, VV::E>(cols, [&](int, idx j, int k) QM_LAMBDA_INLINE {
      const V vv = v.load(j, k);
      for (int r = 0; r < R; ++r) {
        const Out row{a[r] + j, 1};
        row.store(0, k, S::fma(sv[r], vv, row.load(0, k)));
      }
    });
  }
  template <class VV>
  static void rank1(int rows, int cols, const T *u, int incU, const VV &v, T *A, int lda, T alpha) {
    auto group = [&](auto g, idx i) QM_LAMBDA_INLINE {
      constexpr int R = decltype(g)::value;
      T *a[R];
      T s[R];
      for (int r = 0; r < R; ++r) a[r] = A + (i + r) * idx{lda}, s[r] = Sx::get(u + (i + r) * incU) * alpha;
      rank1_rows<R>(cols, a, s, v);
    };
    idx i = 0;
    for (; i + 4 <= rows; i += 4) group(std::integral_constant<int, 4>{}, i);
    for (; i < rows; ++i) group(std::integral_constant<int, 1>{}, i);
  }
  static void ger_tile(int rows, int cols, const T *u, int incU, const T *v, T *A, int lda, T alpha) {
    rank1(rows, cols, u, incU, Unit{v, 1}, A, lda, alpha);
  }
  static void ger_rows(int rows, int cols, const T *u, int incU, const T *v, int incV, T *A, int lda,
                       T alpha) {
    if (incV == 1) rank1(rows, cols, u, incU, Unit{v, 1}, A, lda, alpha);
    else rank1(rows, cols, u, incU, View<Isa, T, 1, false, const T>{v, incV}, A, lda, alpha);
  }

  // The Level 2 slots of a record.
  static void fill(kernels::VectorKernels<T> &k) {
    constexpr GemvKernel<T> n[3] = {gemv_n<qm::Sc::Zero>, gemv_n<qm::Sc::One>, gemv_n<qm::Sc::Gen>};
    constexpr GemvKernel<T> t[3] = {gemv_t<qm::Sc::Zero>, gemv_t<qm::Sc::One>, gemv_t<qm::Sc::Gen>};
    for (int b = 0; b < 3; ++b) k.gemv_n[b] = k.gemv_s[b] = n[b], k.gemv_t[b] = t[b];
    k.gemv_n_alpha = gemv_n_alpha;
    k.gemv_t_alpha = gemv_t_alpha;
    k.gpmv_alpha[0][0] = gpmv_n_alpha<false>, k.gpmv_alpha[0][1] = gpmv_t_alpha<false>;
    k.gpmv_alpha[1][0] = gpmv_n_alpha<true>, k.gpmv_alpha[1][1] = gpmv_t_alpha<true>;
    k.split_chunks = kSplitChunks;
    if constexpr (std::is_same_v<T, double>) {
      k.row_dots = row_dots;
      k.row_sums = row_sums;
      k.ger_tile = ger_tile;
      k.ger_rows = ger_rows;
    }
  }
};

}  // namespace qm::wide
