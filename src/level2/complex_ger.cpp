// The complex GER drivers: A walked in chunks of rows whose piece of x stays
// in cache while every column takes its axpy; alpha folded into a staged y
// (when y is much shorter than x) or into each staged chunk of x. A large
// update shares its columns out over the threads, each running the same
// walk of row chunks on its columns with its own chunk buffer; every
// element is formed from its own values alone, so the split never changes
// a bit.
#include <algorithm>
#include <array>
#include <utility>
#include <cstdint>

#include "common/prefetch.h"
#include "frame/error.h"
#include "kernels/vector_contract.h"
#include "level1/complex_simd.h"
#include "simd/sse3.h"
#include "level1/vector.h"
#include "level2/complex_ger.h"
#include "matrix/cvector.h"
#include "level2/split.h"
#include "platform/workspace.h"

namespace qm::l2c {
namespace {

template <class C, bool Conj> struct Site {
  static constexpr idx RB = per<C, idx>(1360, 336);
  static constexpr const char *path =
      Conj ? per<C>("BLAS/Tuned/Level 2/Single Complex/Intel/TVX_gerc",
                    "BLAS/Tuned/Level 2/Double Complex/Intel/TVX_gerc")
           : per<C>("BLAS/Tuned/Level 2/Single Complex/Intel/TVX_geru",
                    "BLAS/Tuned/Level 2/Double Complex/Intel/TVX_geru");
  static constexpr int line_y = Conj ? 92 : 90, line_x = Conj ? 108 : 106;
};

// Updates from this many elements of A are large: long row chunks, their
// columns shared out over the threads.
constexpr idx kSplitElements = 65536;
// Rows to a chunk of a large update (x's chunk stays in the second level).
constexpr idx kLongRows = 8192;
// Columns to a share at the least: a share's columns go four to a sweep.
constexpr idx kShareColumns = 16;

// The number of column shares of a large update of N columns.
inline int column_shares(idx n) {
  return static_cast<int>(std::max<idx>(1, std::min<idx>(qm::l2::split_threads(), n / kShareColumns)));
}

}  // namespace

// Column j gains t*x with t = conj(y[j]) or y[j], each element formed as
// the Level 1 axpy forms it (A := t*x + A). Columns go K at a time through
// one sweep of x; every step also fetches, for writing, one line of the
// group after next (the columns in turn), as the columns' short runs of
// rows start far apart.
template <class C, bool Conj, int K>
void ger1_columns(idx m, const C *X, const C *Y, idx iy, C *A, idx ld) {
  using T = simd::Simd<simd::Sse3, C>;
  constexpr idx L = T::lanes;
  const std::uintptr_t next = static_cast<std::uintptr_t>(2 * K * ld) * sizeof(C);
  auto factor = [&](int k) {
    const C yk = Y[k * iy];
    return l1c::Mul<C>(Conj ? conj(yk) : yk);
  };
  const auto t = [&]<std::size_t... k>(std::index_sequence<k...>) {
    return std::array<l1c::Mul<C>, K>{factor(k)...};
  }(std::make_index_sequence<K>{});
  C *a[K];
  for (int k = 0; k < K; ++k) a[k] = A + k * ld;
  idx i = 0;
  for (idx s = 0; i + L <= m; i += L, ++s) {
    if (s % (4 / K == 0 ? 1 : 4 / K) == 0) __builtin_prefetch(ahead_of(a[(s * K / 4) % K] + i, next), 1, 3);
    const auto x = T::load(X + i);
    for (int k = 0; k < K; ++k) T::store(a[k] + i, T::add(t[k](x), T::load(a[k] + i)));
  }
  for (; i < m; ++i) {
    const auto x = T::load1(X + i);
    for (int k = 0; k < K; ++k) T::store1(a[k] + i, T::add(t[k](x), T::load1(a[k] + i)));
  }
}

template <class C, bool Conj>
void ger1(int M, int N, const C *, const C *X, int, const C *Y, int incY, C *A, int lda) {
  const idx m = M, n = N, ld = lda, iy = incY;
  idx j = 0;
  for (; j + 4 <= n; j += 4) ger1_columns<C, Conj, 4>(m, X, Y + j * iy, iy, A + j * ld, ld);
  for (; j < n; ++j) ger1_columns<C, Conj, 1>(m, X, Y + j * iy, iy, A + j * ld, ld);
}

template <class C, bool Conj>
void ger(int M, int N, const C *alpha, const C *X, int incX, const C *Y, int incY, C *A, int lda) {
  using S = Site<C, Conj>;
  constexpr idx elt = sizeof(C);
  const C a = read(alpha);
  if (M <= 0 || N <= 0 || is_zero(a)) return;
  const idx m = M;
  // A first chunk that brings every later chunk's columns to a 32-byte
  // boundary, when lda keeps all columns at one offset.
  idx k = 0;
  const auto addr = reinterpret_cast<std::uintptr_t>(A);
  if ((idx{lda} * elt) % 32 == 0 && addr % elt == 0 && addr % 32 != 0)
    k = static_cast<idx>(32 - addr % 32) / elt;
  // A large update walks long row chunks: the short runs of rows that a
  // chunk small enough for the first cache level leaves in each column
  // defeat the stream prefetch, and the update is bound by memory anyway.
  const bool large = m * N >= kSplitElements;
  const idx rb = large ? kLongRows : S::RB, xrows = std::min(m, rb);
  const int shares = large ? column_shares(N) : 1;
  const C u = one<C>();
  platform::Aligned<C> buf;
  const C *ys = Y;
  int incys = incY;
  // A wide set's column kernels where it has them.
  const auto &set = kernels::vector_set<C>();
  Ger1Kernel<C> kernel = set.ger1[Conj] ? set.ger1[Conj] : ger1<C, Conj>;
  bool stage_x = false;
  if (incX == 1 && is_one(a)) {
  } else if (incX == 1 && M / 16 > N) {
    buf = platform::ws_aligned<C>(static_cast<std::size_t>(N));
    if (!buf) return report_internal({S::path, "vx", S::line_y});
    if constexpr (Conj) matrix::moveConj(N, &a, Y, incY, buf.data, 1);
    else matrix::cpsc(N, &a, Y, incY, buf.data, 1);
    ys = buf.data;
    incys = 1;
    kernel = set.ger1[0] ? set.ger1[0] : ger1<C, false>;
  } else {
    // One chunk buffer for each share.
    buf = platform::ws_aligned<C>(static_cast<std::size_t>(shares * xrows));
    if (!buf) return report_internal({S::path, "vx", S::line_x});
    stage_x = true;
  }
  // Columns c0 .. c1-1 of every row chunk in row order, x chunks staged in xb.
  auto walk = [&](idx c0, idx c1, C *xb) {
    idx r0 = 0;
    idx mb = k != 0 ? std::min(k, m) : xrows;
    while (r0 < m) {
      const C *xs = X + r0 * incX;
      if (stage_x) {
        matrix::cpsc(static_cast<int>(mb), &a, xs, incX, xb, 1);
        xs = xb;
      }
      kernel(static_cast<int>(mb), static_cast<int>(c1 - c0), &u, xs, 1, ys + c0 * incys, incys,
             A + r0 + c0 * lda, lda);
      r0 += mb;
      mb = std::min(m - r0, rb);
    }
  };
  if (shares == 1) walk(0, N, buf.data);
  else
    qm::l2::run_chunks(shares, [&](int t) {
      const Slice s = slice(N, shares, t);
      walk(s.first, s.first + s.len, stage_x ? buf.data + t * xrows : nullptr);
    });
  platform::ws_free(buf.raw);
}

#define QM_ARGS(Ty) int, int, const Ty *, const Ty *, int, const Ty *, int, Ty *, int
template void ger<ccomplex, true>(QM_ARGS(ccomplex));
template void ger<ccomplex, false>(QM_ARGS(ccomplex));
template void ger<zcomplex, true>(QM_ARGS(zcomplex));
template void ger<zcomplex, false>(QM_ARGS(zcomplex));
template void ger1<ccomplex, true>(QM_ARGS(ccomplex));
template void ger1<ccomplex, false>(QM_ARGS(ccomplex));
template void ger1<zcomplex, true>(QM_ARGS(zcomplex));
template void ger1<zcomplex, false>(QM_ARGS(zcomplex));
#undef QM_ARGS

}  // namespace qm::l2c
