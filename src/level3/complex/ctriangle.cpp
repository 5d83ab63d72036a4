#include "level3/complex/ctriangle.h"

#include <quelmor/types.h>

#include <algorithm>
#include <cassert>
#include <cstdio>

#include "frame/error.h"
#include "kernels/complex_contract.h"
#include "level3/complex/k_blocks.h"
#include "level3/complex/workspace.h"

namespace qm::l3c {
namespace {


// The tallest strip and the most columns per call of any complex kernel set,
// and the temporary that holds the rows a group of columns' diagonal cuts.
constexpr idx kMaxGroup = 32, kMaxCols = 16, kTempElems = (2 * kMaxGroup + kMaxCols) * kMaxCols;

// Row r of op(X) at depth k.
template <class T>
const T *row_at(const T *X, idx ld, bool trans, idx r, idx k) {
  return trans ? X + k + r * ld : X + r + k * ld;
}

// The same pass without workspace: per element one complex sum over
// ascending k, then C = beta*C + alpha*s (He: the diagonal from real parts;
// a zero beta: alpha*s, C not read).
template <class T, bool He, bool Upper>
void tri_elementwise(bool trans, int N, int K, const T *alpha, const T *A, idx la, const T *B,
                     idx lb, const T *beta, T *C, idx lc) {
  using R = real_t<T>;
  const T al = *alpha, be = *beta;
  const bool store = be.real == 0 && be.imag == 0;
  for (idx j = 0; j < N; ++j)
    for (idx i = Upper ? 0 : j; i < (Upper ? j + 1 : N); ++i) {
      R sr = 0, si = 0;
      for (idx k = 0; k < K; ++k) {
        const T a = *row_at(A, la, trans, i, k), b = *row_at(B, lb, trans, j, k);
        const R ai = He && trans ? -a.imag : a.imag, bi = He && !trans ? -b.imag : b.imag;
        sr += a.real * b.real - ai * bi;
        si += a.real * bi + ai * b.real;
      }
      T &c = C[i + j * lc];
      const R tr = al.real * sr - al.imag * si;
      if (store) {
        c = {tr, He && i == j ? R(0) : al.real * si + al.imag * sr};
        continue;
      }
      const R cr = c.real, ci = c.imag;
      if (He && i == j) {
        c = {be.real * cr + tr, R(0)};
        continue;
      }
      c.real = be.real * cr - be.imag * ci + tr;
      c.imag = be.real * ci + be.imag * cr + (al.real * si + al.imag * sr);
    }
}

}  // namespace

template <class T, bool He, bool Upper, bool Aligned>
void tri_pack(const char *family, int Trans, int N, int K, const T *alpha, const T *A, int lda,
              const T *B, int ldb, const T *beta, T *C, int ldc) {
  using R = real_t<T>;
  if (N < 1 || K < 1) return;
  const kernels::ComplexKernelSet<T> &ks = kernels::active_complex_set<T>();
  const bool trans = Trans == (He ? CblasConjTrans : CblasTrans);
  const idx la = lda, lb = ldb, lc = ldc;
  // A block and B panel (all N columns, or chunks of the set's nc).
  l3c::TileBuffer<T> buf(ks, N, N, K);
  if (!buf) {
    char path[128];
    std::snprintf(path, sizeof path, "BLAS/Tuned/Packed Level 3/%s_Pack_%s_%s", family,
                  Upper ? "Upper" : "Lower", Aligned ? "Aligned" : "Unaligned");
    report_internal({path, "buffer != NULL", __LINE__});
    tri_elementwise<T, He, Upper>(trans, N, K, alpha, A, la, B, lb, beta, C, lc);
    return;
  }
  R *const Ap = buf.a, *const Bp = buf.b;
  const int opa = trans ? (He ? 2 : 1) : 0, opb = trans ? 0 : (He ? 2 : 1);
  const auto pack_a = ks.pack_a[opa][Aligned];
  const auto pack_b = ks.pack_b[opb][Aligned];
  const bool c_ok = ks.c_aligned(C, ldc);
  const idx G = ks.mr, NB = ks.block;
  const KBlocks ks_k(ks, K);
  // Row blocks: half a block where a whole block's A panel would not stay
  // in a 512 KiB L2 beside the B columns but half of it would (double
  // complex at 192: about 1% faster and steadier at 1024, measured). Where
  // neither half fits, the whole block (double complex at 384: 1-2% ahead
  // of 192 at 1024, measured): the A stream comes from L3 either way, and
  // each B column then serves twice the rows. Only the call that forms an
  // element changes, not its bits.
  const idx a_bytes = NB * NB * static_cast<idx>(sizeof(T)), l2 = idx{512} << 10;
  // A set that names its own row block (a multiple of its strip) takes it.
  const idx MB = ks.rows ? ks.rows
                 : a_bytes > l2 && a_bytes / 2 <= l2 ? std::max(G, NB / 2 / G * G)
                                                     : NB;
  const T be = *beta;
  const bool store = be.real == 0 && be.imag == 0;  // the first k-block then leaves C unread
  alignas(64) T tmp[kTempElems];
  // Every set's strips and calls fit (checked by the kernel-set tests).
  assert(G <= kMaxGroup && ks.nr <= kMaxCols);
  const idx NR = ks.nr;

  // One operand (SYRK, HERK): each row block's packed A block gives the B
  // panel its own columns, in place of a second, strided read of A (the
  // transposing packer was a twentieth of a zherk at 1024, measured). The
  // row blocks then run so that every column is formed before any block
  // reads it: ascending for Lower, descending for Upper. The panel's bits
  // are pack_b's either way.
  const bool derive = ks.pack_b_from_a && A == B && la == lb;

  for (idx j0 = 0; j0 < N; j0 += ks.nc) {
    const idx j1 = std::min<idx>(N, j0 + ks.nc);
    // The row blocks that meet this chunk's part of the triangle.
    const idx r_begin = Upper ? 0 : j0 / MB * MB, r_end = Upper ? j1 : N;
    const idx blocks = (r_end - r_begin + MB - 1) / MB;
    for (idx kk = 0; kk < K; kk += ks_k.len(kk)) {
      const int kb = ks_k.len(kk);
      const bool first = kk == 0;
      const idx col = ks.b_col_elems(kb);
      if (!derive) pack_b(kb, static_cast<int>(j1 - j0), row_at(B, lb, trans, j0, kk), ldb, Bp, alpha);
      for (idx q = 0; q < blocks; ++q) {
        const idx ii = r_begin + (derive && Upper ? blocks - 1 - q : q) * MB;
        const idx mb = std::min<idx>(MB, N - ii);
        const bool aligned = c_ok && kb % ks.k_unroll == 0 && mb % G == 0;
        const kernels::CKernelPair<T> &kp = aligned ? ks.aligned_c : ks.unaligned_c;
        pack_a(static_cast<int>(mb), kb, row_at(A, la, trans, ii, kk), lda, Ap);
        const idx jb = Upper ? std::max(j0, ii) : j0, je = Upper ? j1 : std::min(j1, ii + mb);
        // Rows r0 .. r1-1 of w columns from column j straight into C.
        auto direct = [&](idx j, idx w, idx r0, idx r1) {
          if (r1 <= r0) return;
          const R *bc = Bp + (j - j0) * col;
          T *cc = C + ii + r0 + j * lc;
          const int m = static_cast<int>(r1 - r0), n = static_cast<int>(w);
          if (first) kp.scale(Ap + r0 * 2 * kb, bc, cc, ldc, m, n, kb, &be);
          else kp.plain(Ap + r0 * 2 * kb, bc, cc, ldc, m, n, kb);
          if (He)
            for (idx t = 0; t < w; ++t)
              if (const idx c = j + t - ii; r0 <= c && c < r1) C[j + t + (j + t) * lc].imag = 0;
        };
        // Rows g .. g+m-1 of w columns from column j into the zeroed
        // temporary in one call; of them the rows inside the triangle reach C.
        auto through_temp = [&](idx j, idx w, idx g, idx m) {
          if (m <= 0) return;
          std::fill_n(tmp, m * w, T{});
          kp.plain(Ap + g * 2 * kb, Bp + (j - j0) * col, tmp, static_cast<int>(m),
                   static_cast<int>(m), static_cast<int>(w), kb);
          for (idx t = 0; t < w; ++t) {
            const idx c = j + t - ii;  // block row of the column's diagonal element
            const idx r0 = Upper ? g : std::max(g, c), r1 = Upper ? std::min(g + m, c + 1) : g + m;
            T *cc = C + ii + (j + t) * lc;
            for (idx r = r0; r < r1; ++r) {
              T &x = cc[r];
              const T v = tmp[r - g + t * m];
              if (first && store) {
                x = {v.real, He && r == c ? R(0) : v.imag};
                continue;
              }
              const R xr = x.real, xi = x.imag;
              if (He && r == c) x = {(first ? be.real * xr : xr) + v.real, R(0)};
              else if (first)
                x = {be.real * xr - be.imag * xi + v.real, be.real * xi + be.imag * xr + v.imag};
              else x = {xr + v.real, xi + v.imag};
            }
          }
        };
        // Up to nr columns at a time: the rows inside the triangle in all of
        // them straight into C, and the groups the diagonal cuts in one call
        // through the temporary. An element's bits do not depend on the call
        // that formed it.
        idx made = std::max(j0, ii);  // the block's columns in the panel end here
        for (idx j = jb; j < je; j += NR) {
          const idx w = std::min<idx>(NR, je - j);
          // The block's own columns a strip at a time, just before their
          // first call, which then finds them in L1.
          if (derive && j + w > made) {
            const idx c1 = std::min({je, ii + mb, ii + (j + w - ii + G - 1) / G * G});
            ks.pack_b_from_a(Ap, kb, static_cast<int>(made - ii), static_cast<int>(c1 - made), He,
                             Bp + (made - j0) * col, alpha);
            made = c1;
          }
          const idx cf = j - ii, cl = cf + w - 1;  // block rows of the first and last diagonal
          if (Upper) {
            const idx hi = cf + 1 >= mb ? mb : (cf + 1) / G * G;
            const idx e = std::min(mb, (cl + G) / G * G);
            direct(j, w, 0, hi);
            through_temp(j, w, hi, e - hi);
            continue;
          }
          if (cl < 0) {
            direct(j, w, 0, mb);
            continue;
          }
          const idx g0 = std::max<idx>(cf, 0) / G * G;
          // A last partial strip the diagonal starts goes through the temporary.
          idx lo = (cl + G - 1) / G * G;
          if (lo == cl && G != 2 && cl + G > mb) lo = mb;
          lo = std::min(lo, mb);
          through_temp(j, w, g0, lo - g0);
          direct(j, w, lo, mb);
        }
      }
    }
  }
}

template <class T, bool He, bool Upper>
void tri_pack_dist(const char *family, int Trans, int N, int K, const T *alpha, const T *A,
                   int lda, const T *B, int ldb, const T *beta, T *C, int ldc) {
  if (kernels::active_complex_set<T>().gemm_tile_aligned(N, N, A, lda, B, ldb))
    tri_pack<T, He, Upper, true>(family, Trans, N, K, alpha, A, lda, B, ldb, beta, C, ldc);
  else tri_pack<T, He, Upper, false>(family, Trans, N, K, alpha, A, lda, B, ldb, beta, C, ldc);
}

template <class T>
using TriPass = void(const char *, int, int, int, const T *, const T *, int, const T *, int,
                     const T *, T *, int);
template TriPass<ccomplex> tri_pack<ccomplex, false, false, true>;
template TriPass<ccomplex> tri_pack<ccomplex, false, false, false>;
template TriPass<ccomplex> tri_pack_dist<ccomplex, false, false>;
template TriPass<ccomplex> tri_pack<ccomplex, false, true, true>;
template TriPass<ccomplex> tri_pack<ccomplex, false, true, false>;
template TriPass<ccomplex> tri_pack_dist<ccomplex, false, true>;
template TriPass<ccomplex> tri_pack<ccomplex, true, false, true>;
template TriPass<ccomplex> tri_pack<ccomplex, true, false, false>;
template TriPass<ccomplex> tri_pack_dist<ccomplex, true, false>;
template TriPass<ccomplex> tri_pack<ccomplex, true, true, true>;
template TriPass<ccomplex> tri_pack<ccomplex, true, true, false>;
template TriPass<ccomplex> tri_pack_dist<ccomplex, true, true>;
template TriPass<zcomplex> tri_pack<zcomplex, false, false, true>;
template TriPass<zcomplex> tri_pack<zcomplex, false, false, false>;
template TriPass<zcomplex> tri_pack_dist<zcomplex, false, false>;
template TriPass<zcomplex> tri_pack<zcomplex, false, true, true>;
template TriPass<zcomplex> tri_pack<zcomplex, false, true, false>;
template TriPass<zcomplex> tri_pack_dist<zcomplex, false, true>;
template TriPass<zcomplex> tri_pack<zcomplex, true, false, true>;
template TriPass<zcomplex> tri_pack<zcomplex, true, false, false>;
template TriPass<zcomplex> tri_pack_dist<zcomplex, true, false>;
template TriPass<zcomplex> tri_pack<zcomplex, true, true, true>;
template TriPass<zcomplex> tri_pack<zcomplex, true, true, false>;
template TriPass<zcomplex> tri_pack_dist<zcomplex, true, true>;

}  // namespace qm::l3c
