#include "level3/syrk/tri_worker.h"

#include <algorithm>

#include "common/unaligned.h"
#include "kernels/wide_set.h"
#include "level3/blocking.h"
#include "level3/product_without_workspace.h"

namespace qm::l3 {
namespace {

template <class T>
constexpr const char *kPath =
    sizeof(T) == sizeof(double) ? "BLAS/Tuned/Packed Level 3/dsyrk_repack"
                                : "BLAS/Tuned/Packed Level 3/ssyrk_repack";

template <bool Trans, class T>
const T *at(const T *X, idx ld, idx r, idx c) {
  return Trans ? X + c + r * ld : X + r + c * ld;
}

// The scratch block: whole register strips of one column group. Its
// leading dimension keeps every column on the kernels' alignment, so it
// takes the same kernel set as C.
// Sized for the widest register block built in (48 x 8 floats: 8 + 2 * 48 rows).
constexpr int kScratchLd = 112, kScratchCols = 16;

idx round_down(idx v, idx m) { return v <= 0 ? 0 : v / m * m; }
idx round_up(idx v, idx m) { return (v + m - 1) / m * m; }

// One block row (rows i0 .. i0+mb-1 of the triangle, packed at Ap) against
// one column group or the single columns of a B panel.
template <class T, bool Upper>
struct Sweep {
  const kernels::KernelSet<T> &ks;
  const kernels::GebpKernels<T> &kset;
  const T *Ap;
  int kb;
  bool first;
  T beta;
  T *C;
  idx ldc;
  idx i0;
  int mb;
  idx n;  // order of the triangle

  // Columns c0 .. c0+w-1 (w == nr: the group kernel; fewer: single columns).
  void columns(idx c0, int w, const T *Bg) const {
    const idx lo = c0 - i0, hi = c0 + w - 1 - i0;  // local rows of the first and last diagonal
    const idx mr = ks.mr;
    if constexpr (Upper) {
      if (hi < 0) return;  // the block row lies below the diagonal of every column
      const idx a = std::min<idx>(mb, round_down(lo + 1, mr));
      const idx z = std::min<idx>(mb, round_up(hi + 1, mr));
      if (a > 0) straight(0, a, c0, w, Bg);
      if (z > a) diagonal(a, z, c0, w, Bg);
    } else {
      if (lo >= mb) return;  // above the diagonal of every column
      if (hi <= 0) {
        straight(0, mb, c0, w, Bg);
        return;
      }
      const idx s = round_down(lo, mr);
      const idx e = std::min<idx>(mb, s + round_up(hi - s, mr));
      if (e > s) diagonal(s, e, c0, w, Bg);
      // The next group's strip comes first in its columns: have its lines
      // of C on the way while the rows below run.
      warm(c0 + w, w);
      if (e < mb) straight(e, mb, c0, w, Bg);
    }
  }

  void warm(idx c0, int w) const {
    constexpr int line = 64 / sizeof(T);
    const idx r0 = round_down(c0 - i0, ks.mr), r1 = std::min<idx>(mb, r0 + 2 * ks.mr);
    for (idx c = c0; c < std::min<idx>(n, c0 + w); ++c)
      for (idx r = r0; r < r1; r += line) __builtin_prefetch(C + i0 + r + c * ldc, 1);
  }

  // The kernel for rows r0 .. r0+h-1 of the block and w columns into out:
  // the group or single-column form, Scale in the first k-block.
  void kernel(idx r0, int h, int w, const T *Bg, T *out, int ld) const {
    const T *A = Ap + r0 * kb;
    if (w == ks.nr) {
      if (first) kset.group_scale(A, Bg, out, ld, h, w, kb, beta);
      else kset.group(A, Bg, out, ld, h, w, kb);
    } else {
      if (first) kset.single_scale(A, Bg, out, ld, h, w, kb, beta);
      else kset.single(A, Bg, out, ld, h, w, kb);
    }
  }

  // Rows r0 .. r1-1 lie wholly in the triangle: straight into C.
  void straight(idx r0, idx r1, idx c0, int w, const T *Bg) const {
    kernel(r0, static_cast<int>(r1 - r0), w, Bg, C + i0 + r0 + c0 * ldc, static_cast<int>(ldc));
  }

  // Rows r0 .. r1-1 cross the diagonal: through the scratch block, which
  // holds the triangle's elements of C (zeros elsewhere) while the same
  // kernel that would run on C runs on it; only the triangle goes back.
  void diagonal(idx r0, idx r1, idx c0, int w, const T *Bg) const {
    alignas(64) T scratch[kScratchLd * kScratchCols];
    const int h = static_cast<int>(r1 - r0);
    // Column c's stored rows of the block: [lo(c), hi(c)), one run each.
    auto lo = [&](int c) {
      return Upper ? 0 : static_cast<int>(std::clamp<idx>(c0 + c - i0 - r0, 0, h));
    };
    auto hi = [&](int c) {
      return Upper ? static_cast<int>(std::clamp<idx>(c0 + c - i0 - r0 + 1, 0, h)) : h;
    };
    // beta 0 never reads C (the Scale kernel stores the sum alone).
    const bool read_c = !first || beta != T(0);
    for (int c = 0; c < w; ++c) {
      T *s = scratch + c * kScratchLd;
      const T *cc = C + i0 + r0 + (c0 + c) * ldc;
      const int a = read_c ? lo(c) : h, z = read_c ? hi(c) : h;
      for (int r = 0; r < a; ++r) s[r] = T(0);
      // C may hold its elements at any 4-byte boundary.
      for (int r = a; r < z; ++r) s[r] = ld(cc + r);
      for (int r = std::max(a, z); r < h; ++r) s[r] = T(0);
    }
    kernel(r0, h, w, Bg, scratch, kScratchLd);
    for (int c = 0; c < w; ++c) {
      const T *s = scratch + c * kScratchLd;
      T *cc = C + i0 + r0 + (c0 + c) * ldc;
      for (int r = lo(c); r < hi(c); ++r) st(cc + r, s[r]);
    }
  }
};

}  // namespace

template <class T, bool Upper, bool Trans, bool Aligned>
void tri_repack(int N, int K, T alpha, const T *A, int lda, const T *B, int ldb, T beta, T *C,
                int ldc) {
  if (N <= 0 || K <= 0) return;
  const kernels::KernelSet<T> &ks = kernels::active_set<T>();
  // The scratch block holds any diagonal run of whole strips of one group.
  if (ks.nr > kScratchCols || ks.nr + 2 * ks.mr > kScratchLd) {
    report_internal({kPath<T>, "scratch fits the register block", __LINE__});
    return;
  }
  PanelBuffer<T> buf(ks, N, K, N, {kPath<T>, "buffer != NULL", __LINE__});
  if (!buf) {
    // Reported; the triangle is still computed, only its rounding may differ.
    const idx la = lda, lb = ldb, n = N;
    product_without_workspace<T>(
        ks.kc, N, K, alpha, [&](idx i, idx k) { return ld(at<Trans>(A, la, i, k)); },
        [&](idx k, idx j) { return ld(at<Trans>(B, lb, j, k)); }, beta, C, ldc,
        [n](idx j) { return Upper ? std::pair<idx, idx>{0, j + 1} : std::pair<idx, idx>{j, n}; });
    return;
  }
  T *const Ap = buf.A, *const Bp = buf.B;
  const bool c_ok = ks.c_aligned(C, ldc);
  // L = op(A) with its rows along the triangle; R(k, j) = op(B)(j, k).
  const auto pack_a = ks.pack_a[Trans][Aligned];
  const auto pack_b = ks.pack_b[!Trans][Aligned];

  // SYRK (B is A): each A block also gives the B groups of its own rows,
  // so A is read once per k-block. Upper block rows take the columns from
  // their own on, so they run bottom-up to find those groups made.
  const bool derive = ks.b_from_a != nullptr && B == A && ldb == lda;

  // Block rows of mc rows from row `shift` on, the rows above it a block
  // of their own. The rows past the last whole strip run in narrower
  // tiles, some 50% slower per element: a lower triangle on a wide set has
  // them at its top, where they meet a few columns, rather than at its
  // foot, where they meet all of them (ssyrk LN at 600 some 1% faster).
  // The wide kernels give an element the same bits in any tile; the
  // baseline's edge rows sum in another order, so it keeps its blocks.
  const idx mc = ks.mc;
  const bool wide = kernels::is_wide_set(ks.isa);
  const idx shift = !Upper && wide ? N % ks.mr : 0;
  auto block_of = [&](idx i) { return shift == 0 ? i / mc : i < shift ? 0 : 1 + (i - shift) / mc; };
  auto block_start = [&](idx t) { return shift == 0 ? t * mc : t == 0 ? 0 : shift + (t - 1) * mc; };

  for (idx j0 = 0; j0 < N; j0 += ks.nc) {
    const int nb = static_cast<int>(std::min<idx>(ks.nc, N - j0));
    const int groups = nb / ks.nr, rest = nb % ks.nr;
    // Block rows that meet the triangle in these columns, on the same
    // boundaries for every panel.
    const idx t_begin = Upper ? 0 : block_of(j0);
    const idx t_end = 1 + block_of(Upper ? std::min<idx>(N, j0 + nb) - 1 : N - 1);
    const idx blocks = t_end - t_begin;
    for (idx k0 = 0; k0 < K; k0 += ks.kc) {
      const int kb = static_cast<int>(std::min<idx>(ks.kc, K - k0));
      const idx gstride = ks.b_group_elems(kb);
      if (!derive) pack_b(kb, nb, at<!Trans>(B, ldb, k0, j0), ldb, Bp, alpha);
      for (idx b = 0; b < blocks; ++b) {
        const idx t = t_begin + (derive && Upper ? blocks - 1 - b : b);
        const idx i0 = block_start(t);
        const int mb = static_cast<int>(std::min<idx>(block_start(t + 1), N) - i0);
        const bool aligned_c = c_ok && kb % ks.k_unroll == 0 && mb % ks.mr == 0;
        pack_a(mb, kb, at<Trans>(A, lda, i0, k0), lda, Ap);
        const Sweep<T, Upper> sw{ks, aligned_c ? ks.aligned_c : ks.unaligned_c, Ap, kb, k0 == 0,
                                 beta, C, ldc, i0, mb, N};
        for (int g = 0; g < groups + (rest ? 1 : 0); ++g) {
          const idx c0 = j0 + static_cast<idx>(g) * ks.nr;
          const int w = g < groups ? ks.nr : rest;
          T *Bg = Bp + g * gstride;
          if (derive) {
            // The groups this block row is the first to use (those that end
            // in it, upper, or start in it, lower) are made just before
            // their first columns run, so the kernel finds the group and
            // the strips it was made from in L1 (made all before the sweep,
            // they came back from L2 and L3). One that also reaches into a
            // neighbouring block row is packed from A.
            const idx key = Upper ? c0 + w - 1 : c0;
            if (key >= i0 && key < i0 + mb) {
              if (c0 >= i0 && c0 + w <= i0 + mb)
                ks.b_from_a(Ap, kb, static_cast<int>(c0 - i0), w, Bg, alpha);
              else
                ks.pack_b[!Trans][false](kb, w, at<!Trans>(B, ldb, k0, c0), ldb, Bg, alpha);
            }
          }
          sw.columns(c0, w, Bg);
        }
      }
    }
  }
}

template <class T, bool Upper, bool Trans>
void tri_repack_dist(int N, int K, T alpha, const T *A, int lda, const T *B, int ldb, T beta, T *C,
                     int ldc) {
  if (kernels::active_set<T>().tile_aligned(Trans, !Trans, N, N, A, lda, B, ldb))
    tri_repack<T, Upper, Trans, true>(N, K, alpha, A, lda, B, ldb, beta, C, ldc);
  else
    tri_repack<T, Upper, Trans, false>(N, K, alpha, A, lda, B, ldb, beta, C, ldc);
}

template <class T>
TriWorker<T> tri_worker(int Uplo, int Trans) {
  static constexpr TriWorker<T> table[2][2] = {
      {tri_repack_dist<T, false, false>, tri_repack_dist<T, false, true>},
      {tri_repack_dist<T, true, false>, tri_repack_dist<T, true, true>}};
  return table[Uplo == CblasUpper][Trans != CblasNoTrans];
}

template <class T>
using TriRepack = void(int, int, T, const T *, int, const T *, int, T, T *, int);
template TriRepack<float> tri_repack<float, false, false, true>;
template TriRepack<float> tri_repack<float, false, false, false>;
template TriRepack<float> tri_repack_dist<float, false, false>;
template TriRepack<float> tri_repack<float, false, true, true>;
template TriRepack<float> tri_repack<float, false, true, false>;
template TriRepack<float> tri_repack_dist<float, false, true>;
template TriRepack<float> tri_repack<float, true, false, true>;
template TriRepack<float> tri_repack<float, true, false, false>;
template TriRepack<float> tri_repack_dist<float, true, false>;
template TriRepack<float> tri_repack<float, true, true, true>;
template TriRepack<float> tri_repack<float, true, true, false>;
template TriRepack<float> tri_repack_dist<float, true, true>;
template TriRepack<double> tri_repack<double, false, false, true>;
template TriRepack<double> tri_repack<double, false, false, false>;
template TriRepack<double> tri_repack_dist<double, false, false>;
template TriRepack<double> tri_repack<double, false, true, true>;
template TriRepack<double> tri_repack<double, false, true, false>;
template TriRepack<double> tri_repack_dist<double, false, true>;
template TriRepack<double> tri_repack<double, true, false, true>;
template TriRepack<double> tri_repack<double, true, false, false>;
template TriRepack<double> tri_repack_dist<double, true, false>;
template TriRepack<double> tri_repack<double, true, true, true>;
template TriRepack<double> tri_repack<double, true, true, false>;
template TriRepack<double> tri_repack_dist<double, true, true>;
template TriWorker<float> tri_worker<float>(int, int);
template TriWorker<double> tri_worker<double>(int, int);

}  // namespace qm::l3
