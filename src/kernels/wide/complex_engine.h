// The wide complex kernel sets' one design, templated on the instruction
// set and instantiated only in that set's own object library: an MR x NR
// register block of MV vectors (MR = MV * complex lanes) by NR columns of
// B, with separate sums of a*Re(b) and a*Im(b), its panels, packers and
// expanders.
//
// Panels (real scalars, real part first).
//  - A block: ceil(mb/MR) strips of MR rows, strip t at t*2*MR*kb, each kb
//    groups of the MR values op(A)(t*MR .., k); the last strip's missing
//    rows are zeros, read into lanes that are never stored.
//  - B panel: s*op(B)(k, j) as (re, im), column after column, column j at
//    b_col_elems(kb)*j = 2*kb*j.
// Kernels take up to any count of columns per call (the drivers pass at
// most nr) and run them NR at a time, every strip of the block against one
// group.
//
// Order. For each element four sums over ascending k, each one fma running
// sum from zero: rr = sum Re a Re b, ir = sum Im a Re b, ri = sum Re a Im b,
// ii = sum Im a Im b; t = (rr - ii, ir + ri); then once
//   C + t                                                 (plain)
//   (Re C*Re beta + Im C*(-Im beta), Im C*Re beta + Re C*Im beta) + t
//                                                          (Scale)
//   t alone for beta = 0 (Scale), C not read: nothing of the old C
//   survives, as the contract asks of every set.
// The merge has no fma: it is the baseline's, so a rank-K leaf that sends
// a diagonal group through a temporary gets the same bits as a direct row.
// Full tiles store from the vectors, edge tiles through a small buffer with
// the same scalar operations, so a row's bits do not depend on where the
// tile grid put it. The products the driver does not tile run the same
// packers and kernel on panels in the stack, with the same bits.
#pragma once

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include <immintrin.h>

#include "common/defs.h"
#include "kernels/complex_contract.h"
#include "kernels/sse3/complex/cset.h"
#include "kernels/wide/ctri_leaves.h"
#include "simd/isa.h"

namespace qm::wide {

template <class Isa, class T, int MV, int NR>
struct ComplexEngine {
  using R = real_t<T>;
  using S = simd::Simd<Isa, R>;
  using X = simd::Cx<Isa, R>;
  using V = typename S::V;
  static constexpr int L = S::L;       // reals of a vector
  static constexpr int CL = L / 2;     // complex elements of a vector
  static constexpr int MR = MV * CL;   // rows of a strip
  static constexpr int SR = 2 * MR;    // reals of one k step of a strip
  static constexpr int kLine = 64 / sizeof(R), kAhead = 8, kRowsAhead = 12;
  static constexpr int KG = kLine / 2;  // complex values of a line
  // The most complex multiply-adds a small product runs without panels.
  static constexpr int kDirectMax = 20;

  struct Cv {
    R re, im;
  };

  static idx a_panel_elems(int mb, int kb) { return static_cast<idx>((mb + MR - 1) / MR) * SR * kb; }
  static idx b_col_elems(int kb) { return 2 * static_cast<idx>(kb); }

  // op(X)(r, c) of a column-major X: 0 as stored, 1 transposed, 2 conjugate-transposed.
  template <int Op>
  static Cv op_at(const T *X, idx ld, idx r, idx c) {
    const T &e = Op == 0 ? X[r + c * ld] : X[c + r * ld];
    return {e.real, Op == 2 ? -e.imag : e.imag};
  }
  // Each product rounded before the sum: the vectorizer would otherwise
  // turn a*b -/+ c*d into fmaddsub whatever -ffp-contract says.
  static void rounded(R &a, R &b) { __asm__("" : "+x"(a), "+x"(b)); }
  // s*v, the baseline's product (no fma).
  static Cv times(Cv s, Cv v) {
    R a = s.re * v.re, b = s.im * v.im, c = s.re * v.im, d = s.im * v.re;
    rounded(a, b), rounded(c, d);
    return {a - b, c + d};
  }

  template <int Op>
  static void pack_a(int mb, int kb, const T *A, int lda, R *p) {
    const idx ld = lda, strip = static_cast<idx>(SR) * kb;
    int i0 = 0;
    if constexpr (Op == 0) {
      // Full strips column by column: each column of A is one sequential
      // run (strip by strip, every k stepped to another page).
      const int full = mb / MR;
      for (idx k = 0; k < kb; ++k) {
        const R *a = reinterpret_cast<const R *>(A + k * ld);
        R *q = p + k * SR;
        for (int t = 0; t < full; ++t, a += SR, q += strip)
          for (int v = 0; v < MV; ++v) S::storeu(q + v * L, S::loadu(a + v * L));
      }
      i0 = full * MR, p += full * strip;
    }
    for (; i0 < mb; i0 += MR, p += strip) {
      const int r = std::min(MR, mb - i0);
      idx k = 0;
      if constexpr (Op != 0 && sizeof(V) == 32)
        if (r == MR) k = strip_from_columns<Op == 2>(A + i0 * ld, ld, kb, p);
      for (; k < kb; ++k) {
        R *q = p + k * SR;
        for (int i = 0; i < MR; ++i) {
          const Cv e = i < r ? op_at<Op>(A, ld, i0 + i, k) : Cv{0, 0};
          q[2 * i] = e.re, q[2 * i + 1] = e.im;
        }
      }
    }
  }

  // A whole strip of op(A) = A^T (Conj: A^H) from its MR columns of A, CL
  // k steps at a time transposed in registers (256-bit vectors, as in
  // strip_lines), the conjugate an exact sign flip; returns the k steps
  // done (element by element, the transposing packer was 6% of a zherk
  // with ConjTrans at 256 on one thread, measured).
  template <bool Conj>
  static idx strip_from_columns(const T *A, idx ld, idx kb, R *p) {
    alignas(64) R sign[L];
    for (int l = 0; l < L; ++l) sign[l] = Conj && l % 2 ? R(-0.0) : R(0);
    [[maybe_unused]] const V neg = S::loadu(sign);
    auto column = [&](int i, idx k) {
      const V x = S::loadu(reinterpret_cast<const R *>(A + i * ld + k));
      if constexpr (!Conj) return x;
      else if constexpr (sizeof(R) == 4) return _mm256_xor_ps(x, neg);
      else return _mm256_xor_pd(x, neg);
    };
    idx k = 0;
    for (; k + CL <= kb; k += CL)
      for (int v = 0; v < MV; ++v) {
        R *q = p + k * SR + v * L;
        if constexpr (sizeof(R) == 4) {
          static_assert(CL == 4);
          using D = simd::Simd<Isa, double>;
          typename D::V d[CL];
          for (int l = 0; l < CL; ++l) d[l] = _mm256_castps_pd(column(v * CL + l, k));
          D::transpose(d);
          for (int j = 0; j < CL; ++j) S::storeu(q + j * SR, _mm256_castpd_ps(d[j]));
        } else {
          static_assert(CL == 2);
          const V x0 = column(v * CL, k), x1 = column(v * CL + 1, k);
          S::storeu(q, _mm256_permute2f128_pd(x0, x1, 0x20));
          S::storeu(q + SR, _mm256_permute2f128_pd(x0, x1, 0x31));
        }
      }
    return k;
  }

  template <int Op>
  static void pack_b(int kb, int n, const T *B, int ldb, R *p, const T *s) {
    const Cv sc{s->real, s->imag};
    const idx ld = ldb;
    if constexpr (Op == 0) {
      // Columns are contiguous: whole vectors, each element the same
      // products and sum as times() (the products feed addsub, unfused).
      // Each column is a new stream the hardware finds late: the next one
      // is asked for while this one is read (a quarter less time at
      // kb = 96, measured).
      const V sr = S::splat(sc.re), si = S::splat(sc.im);
      for (idx j = 0; j < n; ++j) {
        const R *b = reinterpret_cast<const R *>(B + j * ld);
        if (j + 1 < n)
          for (idx o = 0; o < 2 * kb; o += kLine) __builtin_prefetch(b + 2 * ld + o);
        scaled_column(b, 0, kb, p, sr, si, sc);
        p += b_col_elems(kb);
      }
      return;
    }
    // op(B)(k, j) is B(j, k): J columns at a time, a run of eight lines
    // of B per k (not one strided element per k, which missed the TLB on
    // every read).
    constexpr idx J = 8 * kLine / 2;
    for (idx j0 = 0; j0 < n; j0 += J)
      scaled_rows<J, Op == 2>(B + j0, ld, 0, kb, std::min<idx>(J, n - j0), p + 2 * j0 * kb,
                              b_col_elems(kb), sc);
  }
  // s*b(k) for the depths [ka, kz) of one contiguous column, to q + 2*k.
  static void scaled_column(const R *b, idx ka, idx kz, R *q, V sr, V si, Cv sc) {
    idx k = ka;
    for (; k + CL <= kz; k += CL) {
      const V x = S::loadu(b + 2 * k);
      S::storeu(q + 2 * k, X::addsub(S::mul(sr, x), S::mul(si, X::swap(x))));
    }
    for (; k < kz; ++k) {
      const Cv e = times(sc, {b[2 * k], b[2 * k + 1]});
      q[2 * k] = e.re, q[2 * k + 1] = e.im;
    }
  }
  // s*B(t, k) (Conj: s*conj(B(t, k))) of the w <= W columns t of a panel,
  // depths [ka, kz), to q + t*col + 2*k, B(t, k) at B + t + k*ld: scaled
  // as read in whole vectors with the products of times() and spread to
  // the columns (a copy across first and a second pass over the panel
  // cost as much again); the conjugate is an exact sign flip before them.
  template <idx W, bool Conj>
  static void scaled_rows(const T *B, idx ld, idx ka, idx kz, idx w, R *q, idx col, Cv sc) {
    const V sr = S::splat(sc.re), si = S::splat(sc.im);
    alignas(64) R alt[L];
    for (int l = 0; l < L; l += 2) alt[l] = 1, alt[l + 1] = Conj ? -1 : 1;
    [[maybe_unused]] const V flip = S::loadu(alt);
    for (idx k0 = ka; k0 < kz; k0 += KG) {
      const idx g = std::min<idx>(KG, kz - k0);
      alignas(64) R run[W][2 * KG];
      for (idx k = k0; k < k0 + g; ++k) {
        const R *b = reinterpret_cast<const R *>(B + k * ld);
        // Each k is a new page the hardware finds late: the lines of a
        // later k are asked for while this one is read.
        if (k + kRowsAhead < kz)
          for (idx o = 0; o < 2 * w; o += kLine) __builtin_prefetch(b + 2 * kRowsAhead * ld + o);
        const idx z = 2 * (k - k0);
        idx t = 0;
        for (; t + CL <= w; t += CL) {
          V x = S::loadu(b + 2 * t);
          if constexpr (Conj) x = S::mul(x, flip);
          alignas(64) R y[L];
          S::storeu(y, X::addsub(S::mul(sr, x), S::mul(si, X::swap(x))));
          for (int c = 0; c < CL; ++c) std::memcpy(&run[t + c][z], y + 2 * c, 2 * sizeof(R));
        }
        for (; t < w; ++t) {
          const Cv v = times(sc, {b[2 * t], Conj ? -b[2 * t + 1] : b[2 * t + 1]});
          run[t][z] = v.re, run[t][z + 1] = v.im;
        }
      }
      put_runs(&run[0][0], w, g, q + 2 * k0, col);
    }
  }
  // Runs of g <= KG k steps, one per panel column (2*KG reals apart in
  // `run`), to columns `stride` reals apart, a line at a time: one element
  // per column and k kept a line of every column open at once, all of them
  // in the same few L1 sets when the stride is a multiple of a page (the
  // transposing packer was a ninth of a cherk at 1024 on 15 threads with
  // blocks of 256 and a fifth with 512; a line at a time, 6.5% and 7.7%,
  // measured). The values and their bits are the same.
  static void put_runs(const R *run, idx cols, idx g, R *dst, idx stride) {
    if (g == KG) {
      for (idx t = 0; t < cols; ++t) std::memcpy(dst + t * stride, run + t * 2 * KG, 2 * KG * sizeof(R));
      return;
    }
    for (idx t = 0; t < cols; ++t) std::memcpy(dst + t * stride, run + t * 2 * KG, 2 * g * sizeof(R));
  }
  // A line of k steps of a whole strip, scaled as above, to its MR panel
  // columns at q (col reals apart) by transposing in registers (256-bit
  // vectors: single complex two 4 x 4 blocks of (re, im) pairs, double
  // complex 128-bit halves), in place of a copy through memory per element
  // (that path was 4-6% of a zherk at 256 on one thread, measured).
  static void strip_lines(const R *a, R *q, idx col, bool conj, V flip, V sr, V si) {
    for (int v = 0; v < MV; ++v) {
      V x[KG];
      for (int k = 0; k < KG; ++k) {
        V y = S::loadu(a + k * SR + v * L);
        if (conj) y = S::mul(y, flip);
        x[k] = X::addsub(S::mul(sr, y), S::mul(si, X::swap(y)));
      }
      R *row = q + static_cast<idx>(v * CL) * col;
      if constexpr (sizeof(R) == 4) {
        static_assert(KG == 8 && CL == 4);
        using D = simd::Simd<Isa, double>;
        typename D::V d[KG];
        for (int k = 0; k < KG; ++k) d[k] = _mm256_castps_pd(x[k]);
        D::transpose(d), D::transpose(d + 4);
        for (int l = 0; l < CL; ++l) {
          S::storeu(row + l * col, _mm256_castpd_ps(d[l]));
          S::storeu(row + l * col + L, _mm256_castpd_ps(d[4 + l]));
        }
      } else {
        static_assert(KG == 4 && CL == 2);
        for (int h = 0; h < 2; ++h) {
          S::storeu(row + h * L, _mm256_permute2f128_pd(x[2 * h], x[2 * h + 1], 0x20));
          S::storeu(row + col + h * L, _mm256_permute2f128_pd(x[2 * h], x[2 * h + 1], 0x31));
        }
      }
    }
  }
  // Block rows r0 .. r0+n-1 as B panel columns: each k step of a strip is
  // one line holding MR columns' values, read in whole vectors where all of
  // a vector's rows are wanted, scaled with pack_b's products (times()).
  static void pack_b_from_a(const R *Ap, int kb, int r0, int n, bool conj, R *p, const T *s) {
    const Cv sc{s->real, s->imag};
    const V sr = S::splat(sc.re), si = S::splat(sc.im);
    alignas(64) R alt[L];
    for (int l = 0; l < L; l += 2) alt[l] = 1, alt[l + 1] = conj ? -1 : 1;
    const V flip = S::loadu(alt);
    const idx col = b_col_elems(kb), strip = static_cast<idx>(SR) * kb;
    for (int c = 0; c < n;) {
      const int r = r0 + c, o = r % MR, e = std::min(MR, o + (n - c));
      const R *a = Ap + static_cast<idx>(r / MR) * strip;
      R *q = p + c * col;  // strip row i goes to q + (i - o)*col
      for (idx k0 = 0; k0 < kb; k0 += KG) {
        const idx g = std::min<idx>(KG, kb - k0);
        if constexpr (sizeof(V) == 32)
          if (o == 0 && e == MR && g == KG) {
            strip_lines(a, q + 2 * k0, col, conj, flip, sr, si);
            a += KG * SR;
            continue;
          }
        alignas(64) R run[MR][2 * KG];
        for (idx k = k0; k < k0 + g; ++k, a += SR) {
          const idx z = 2 * (k - k0);
          for (int v = 0; v < MV; ++v) {
            const int lo = v * CL, hi = lo + CL;
            if (hi <= o || lo >= e) continue;
            if (lo >= o && hi <= e) {
              V x = S::loadu(a + v * L);
              if (conj) x = S::mul(x, flip);
              alignas(64) R y[L];
              S::storeu(y, X::addsub(S::mul(sr, x), S::mul(si, X::swap(x))));
              for (int l = 0; l < CL; ++l) std::memcpy(&run[lo + l][z], y + 2 * l, 2 * sizeof(R));
              continue;
            }
            for (int i = std::max(lo, o); i < std::min(hi, e); ++i) {
              const Cv w = times(sc, {a[2 * i], conj ? -a[2 * i + 1] : a[2 * i + 1]});
              run[i][z] = w.re, run[i][z + 1] = w.im;
            }
          }
        }
        put_runs(&run[o][0], e - o, g, q + 2 * k0, col);
      }
      c += e - o;
    }
  }

  // S(r, c) of a symmetric (He: Hermitian) matrix of which the Upper (or
  // lower) triangle is stored: `direct` is &A(r, c), `mirror` &A(c, r).
  // Only the stored one is read: the other lies in the triangle nobody
  // reads, a miss of its own per element (reading both cost a fifth of the
  // Right expander's time in zsymm at 600 on one thread, measured).
  template <bool He, bool Upper>
  static Cv sym_at(idx r, idx c, const T *direct, const T *mirror) {
    if (r == c) return {direct->real, He ? R(0) : direct->imag};
    if ((r < c) == Upper) return {direct->real, direct->imag};
    return {mirror->real, He ? -mirror->imag : mirror->imag};
  }
  // Element (i, k) of the block is S(r0+i, c0+k), at P + i + k*lda or
  // mirrored at Q + k + i*lda. The depths where a whole strip lies on one
  // side of the diagonal are copied as pack_a copies them: down the columns
  // on the stored side, from MR columns transposed in registers on the
  // mirrored one (element by element, with a branch per element, it took
  // about 3.5% of a chemm at 600 on one thread, twice what the copies
  // take, measured); only the depths the diagonal crosses go element by
  // element. The values are copies (an exact sign flip for the conjugate),
  // so the bits are those of the elementwise rule.
  template <bool He, bool Upper>
  static void expand(int mb, int kb, int r0, int c0, const T *P, const T *Q, int lda, R *p) {
    const idx ld = lda;
    for (int i0 = 0; i0 < mb; i0 += MR, p += static_cast<idx>(SR) * kb) {
      const int r = std::min(MR, mb - i0);
      auto elements = [&](idx ka, idx kz) {
        for (idx k = ka; k < kz; ++k) {
          R *q = p + k * SR;
          for (int i = 0; i < MR; ++i) {
            const idx row = i0 + i;
            const Cv e = i < r ? sym_at<He, Upper>(r0 + row, c0 + k, P + row + k * ld, Q + k + row * ld)
                               : Cv{0, 0};
            q[2 * i] = e.re, q[2 * i + 1] = e.im;
          }
        }
      };
      auto direct = [&](idx ka, idx kz) {
        if (r < MR) return elements(ka, kz);
        for (idx k = ka; k < kz; ++k) {
          const R *a = reinterpret_cast<const R *>(P + i0 + k * ld);
          for (int v = 0; v < MV; ++v) S::storeu(p + k * SR + v * L, S::loadu(a + v * L));
        }
      };
      auto mirrored = [&](idx ka, idx kz) {
        if constexpr (sizeof(V) == 32)
          if (r == MR && ka < kz) ka += strip_from_columns<He>(Q + ka + i0 * ld, ld, kz - ka, p + ka * SR);
        elements(ka, kz);
      };
      // Row i of the strip meets the diagonal at depth g + i.
      const idx g = static_cast<idx>(r0) + i0 - c0;
      const idx k1 = std::clamp<idx>(g, 0, kb), k2 = std::clamp<idx>(g + r, 0, kb);
      if constexpr (Upper) mirrored(0, k1), elements(k1, k2), direct(k2, kb);
      else direct(0, k1), elements(k1, k2), mirrored(k2, kb);
    }
  }
  // Element (k, j) is S(r0+k, c0+j), at P + k + j*lda or Q + j + k*lda,
  // stored times alpha with pack_b's products. Columns a few lines wide at
  // a time: the depths where all of them are mirrored go as pack_b's
  // transposed runs, each column's stored depths down the column, the
  // ones between element by element.
  template <bool He, bool Upper>
  static void expand_scl(int kb, int n, int r0, int c0, const T *P, const T *Q, int lda, R *p,
                         const T *alpha) {
    constexpr idx W = 4 * KG;
    const Cv a{alpha->real, alpha->imag};
    const V sr = S::splat(a.re), si = S::splat(a.im);
    const idx ld = lda, col = b_col_elems(kb);
    auto elements = [&](idx j, idx ka, idx kz) {
      for (idx k = ka; k < kz; ++k) {
        const Cv e = times(a, sym_at<He, Upper>(r0 + k, c0 + j, P + k + j * ld, Q + j + k * ld));
        p[j * col + 2 * k] = e.re, p[j * col + 2 * k + 1] = e.im;
      }
    };
    auto clamp = [kb](idx v) { return std::clamp<idx>(v, 0, kb); };
    // Column j meets the diagonal at depth d + j.
    const idx d = static_cast<idx>(c0) - r0;
    for (idx j0 = 0; j0 < n; j0 += W) {
      const idx w = std::min<idx>(W, n - j0);
      // Depths [m0, m1) are mirrored in every column of the group.
      const idx m0 = Upper ? clamp(d + j0 + w) : 0, m1 = Upper ? kb : clamp(d + j0);
      scaled_rows<W, He>(Q + j0, ld, m0, m1, w, p + j0 * col, col, a);
      for (idx j = j0; j < j0 + w; ++j) {
        const R *b = reinterpret_cast<const R *>(P + j * ld);
        // The next column's stored depths only: the others lie in the
        // triangle nobody reads (asking for the whole column cost another
        // fifth of the expander's time, measured as above).
        if (j + 1 < n) {
          const idx na = Upper ? 0 : clamp(d + j + 1), nz = Upper ? clamp(d + j + 2) : kb;
          for (idx o = 2 * na; o < 2 * nz; o += kLine) __builtin_prefetch(b + 2 * ld + o);
        }
        const idx dj = clamp(d + j), dj1 = clamp(d + j + 1);
        if constexpr (Upper) scaled_column(b, 0, dj, p + j * col, sr, si, a), elements(j, dj, m0);
        else elements(j, m1, dj1), scaled_column(b, dj1, kb, p + j * col, sr, si, a);
      }
    }
  }

  // The merge of one element, in scalars (edge tiles) and in vectors.
  template <bool Scale>
  static void merge(R *c, R tre, R tim, const T *beta) {
    R out[2] = {tre, tim};
    if (Scale && beta->real == R(0) && beta->imag == R(0)) {
      std::memcpy(c, out, sizeof out);  // C is not read
      return;
    }
    R cre, cim;
    std::memcpy(&cre, c, sizeof cre), std::memcpy(&cim, c + 1, sizeof cim);
    if (!Scale) {
      out[0] = cre + tre, out[1] = cim + tim;
    } else {
      const R br = beta->real, bi = beta->imag;
      R a = cre * br, b = cim * -bi, c = cim * br, d = cre * bi;
      rounded(a, b), rounded(c, d);
      out[0] = (a + b) + tre;
      out[1] = (c + d) + tim;
    }
    std::memcpy(c, out, sizeof out);
  }
  struct Beta {
    V re, im;  // Re beta everywhere; (-Im beta, Im beta) per element
    bool zero;
  };
  static Beta beta_vectors(const T *beta) {
    if (!beta) return {S::zero(), S::zero(), false};
    alignas(64) R alt[L];
    for (int l = 0; l < L; l += 2) alt[l] = -beta->imag, alt[l + 1] = beta->imag;
    return {S::splat(beta->real), S::loadu(alt), beta->real == R(0) && beta->imag == R(0)};
  }
  template <bool Scale>
  static V merge(const R *c, V t, const Beta &b) {
    if (!Scale) return S::add(S::loadu(c), t);
    if (b.zero) return t;
    const V old = S::loadu(c);
    return S::add(S::add(S::mul(old, b.re), S::mul(X::swap(old), b.im)), t);
  }

  // One tile: m <= U*CL rows from one strip (rows at SR reals per k), N
  // columns of B at `bs` reals from each other.
  template <bool Scale, int U, int N>
  static void tile(const R *a, const R *b, idx bs, T *C, idx ldc, int m, int k, const T *beta,
                   const Beta &bv) {
    V sr[U][N], si[U][N];
    for (int j = 0; j < N; ++j)
      for (int u = 0; u < U; ++u) sr[u][j] = S::zero(), si[u][j] = S::zero();
    for (int j = 0; j < N; ++j) __builtin_prefetch(C + j * ldc + m - 1, 1);
    const R *bj[N];
    for (int j = 0; j < N; ++j) bj[j] = b + j * bs;
#pragma GCC unroll 2
    for (idx q = 0; q < k; ++q, a += SR) {
      // The A strip comes from L2: ask for it a few steps ahead.
      if constexpr (kAhead > 0)
        for (int off = 0; off < 2 * U * CL; off += kLine) __builtin_prefetch(a + kAhead * SR + off);
      V av[U];
      for (int u = 0; u < U; ++u) av[u] = S::loadu(a + u * L);
      for (int j = 0; j < N; ++j) {
        const V br = S::splat(bj[j][2 * q]), bi = S::splat(bj[j][2 * q + 1]);
        for (int u = 0; u < U; ++u) sr[u][j] = S::fma(av[u], br, sr[u][j]), si[u][j] = S::fma(av[u], bi, si[u][j]);
      }
    }
    if (m == U * CL) {
      for (int j = 0; j < N; ++j)
        for (int u = 0; u < U; ++u) {
          R *c = reinterpret_cast<R *>(C + j * ldc + u * CL);
          S::storeu(c, merge<Scale>(c, X::addsub(sr[u][j], X::swap(si[u][j])), bv));
        }
      return;
    }
    alignas(64) R buf[N][2 * U * CL];
    for (int j = 0; j < N; ++j)
      for (int u = 0; u < U; ++u) S::storeu(&buf[j][u * L], X::addsub(sr[u][j], X::swap(si[u][j])));
    for (int j = 0; j < N; ++j)
      for (int i = 0; i < m; ++i)
        merge<Scale>(reinterpret_cast<R *>(C + i + j * ldc), buf[j][2 * i], buf[j][2 * i + 1], beta);
  }
  // The tile with the fewest vectors that cover m rows, and exactly n columns.
  template <bool Scale, int U = MV, int N = NR>
  static void tile_for(const R *a, const R *b, idx bs, T *C, idx ldc, int m, int n, int k,
                       const T *beta, const Beta &bv) {
    if constexpr (U > 1)
      if (m <= (U - 1) * CL) return tile_for<Scale, U - 1, N>(a, b, bs, C, ldc, m, n, k, beta, bv);
    if constexpr (N > 1)
      if (n < N) return tile_for<Scale, U, N - 1>(a, b, bs, C, ldc, m, n, k, beta, bv);
    tile<Scale, U, N>(a, b, bs, C, ldc, m, k, beta, bv);
  }

  // The contract's kernel: n columns of C (B column j at b_col_elems(k)*j),
  // NR at a time, each group against every strip of the block.
  template <bool Scale>
  static void kernel(const R *Ap, const R *Bcol, T *C, int ldc, int m, int n, int k, const T *beta) {
    kernel_at<Scale>(Ap, Bcol, b_col_elems(std::max(k, 0)), C, ldc, m, n, k, beta);
  }
  // The same on B columns bs reals apart (a slice of a deeper panel).
  template <bool Scale>
  static void kernel_at(const R *Ap, const R *Bcol, idx bs, T *C, int ldc, int m, int n, int k,
                        const T *beta) {
    const idx ld = ldc, kk = std::max(k, 0);
    const Beta bv = beta_vectors(Scale ? beta : nullptr);
    for (int j0 = 0; j0 < n; j0 += NR) {
      const int w = std::min(NR, n - j0);
      for (int i0 = 0; i0 < m; i0 += MR)
        tile_for<Scale>(Ap + static_cast<idx>(i0) * 2 * kk, Bcol + j0 * bs, bs, C + i0 + j0 * ld, ld,
                        std::min(MR, m - i0), w, static_cast<int>(kk), beta, bv);
    }
  }
  static void plain(const R *Ap, const R *Bcol, T *C, int ldc, int m, int n, int k) {
    kernel<false>(Ap, Bcol, C, ldc, m, n, k, nullptr);
  }
  static void plain_slice(const R *Ap, const R *Bcol, idx bs, T *C, int ldc, int m, int n, int k) {
    kernel_at<false>(Ap, Bcol, bs, C, ldc, m, n, k, nullptr);
  }

  // A product with no dimension above kComplexSmallMax: one k-block, the
  // first block's Scale kernel, as a tile worker runs it; or, for the
  // tiniest, the same four fma chains over alpha*op(B)(k, j) per element
  // and the same merge without the panels (measured: they pay from about
  // 3 x 3 x 3 up; below, the panels' fixed cost is most of the call).
  template <int OpA, int OpB>
  static void small(int M, int N, int K, const T *alpha, const T *A, int lda, const T *B, int ldb,
                    const T *beta, T *C, int ldc) {
    constexpr int S = kernels::kComplexSmallMax;
    assert(M <= S && N <= S && K <= S);
    if (M * N * K <= kDirectMax) {
      const Cv al{alpha->real, alpha->imag};
      const idx la = lda, lb = ldb, lc = ldc;
      for (idx j = 0; j < N; ++j)
        for (idx i = 0; i < M; ++i) {
          R rr = 0, ir = 0, ri = 0, ii = 0;
          for (idx k = 0; k < K; ++k) {
            const Cv a = op_at<OpA>(A, la, i, k), b = times(al, op_at<OpB>(B, lb, k, j));
            rr = std::fma(a.re, b.re, rr), ir = std::fma(a.im, b.re, ir);
            ri = std::fma(a.re, b.im, ri), ii = std::fma(a.im, b.im, ii);
          }
          merge<true>(reinterpret_cast<R *>(C + i + j * lc), rr - ii, ir + ri, beta);
        }
      return;
    }
    alignas(64) R ap[(S + MR - 1) / MR * SR * S];
    alignas(64) R bp[2 * S * S];
    pack_a<OpA>(M, K, A, lda, ap);
    pack_b<OpB>(K, N, B, ldb, bp, alpha);
    kernel<true>(ap, bp, C, ldc, M, N, K, beta);
  }
  template <int OpA>
  static void fill_small(kernels::ComplexKernelSet<T> &s) {
    s.small_gemm[OpA][0] = small<OpA, 0>, s.small_gemm[OpA][1] = small<OpA, 1>;
    s.small_gemm[OpA][2] = small<OpA, 2>;
  }

  static bool any_c(const T *, int) { return true; }
  static bool never(int, int, const T *, int, const T *, int) { return false; }

  template <bool He, bool Up>
  static void fill_expanders(kernels::ComplexKernelSet<T> &s) {
    for (int al = 0; al < 2; ++al)
      s.expand[He][Up][al] = expand<He, Up>, s.expand_scl[He][Up][al] = expand_scl<He, Up>;
  }

  // The full record: every layout-dependent slot is this engine's (one
  // form of each: the kernels take any C, m and k).
  static kernels::ComplexKernelSet<T> make(int block, int nc, int trsm_panel, int trmm_panel,
                                           int trmm_short_panel = 0, bool even_k = false, int rows = 0) {
    kernels::ComplexKernelSet<T> s;
    s.isa = Isa::name;
    s.mr = MR, s.nr = NR;
    s.block = block, s.nc = nc, s.trsm_panel = trsm_panel,
    s.trmm_panel = trmm_panel, s.trmm_short_panel = trmm_short_panel;
    s.rln_block = 16, s.rln_chunk = 32;  // as the other cases: only rounding changes
    s.k_unroll = 1;
    s.even_k = even_k, s.rows = rows;
    assert(rows % MR == 0);
    s.a_panel_elems = a_panel_elems, s.b_col_elems = b_col_elems;
    for (int al = 0; al < 2; ++al) {
      s.pack_a[0][al] = pack_a<0>, s.pack_a[1][al] = pack_a<1>, s.pack_a[2][al] = pack_a<2>;
      s.pack_b[0][al] = pack_b<0>, s.pack_b[1][al] = pack_b<1>, s.pack_b[2][al] = pack_b<2>;
    }
    fill_expanders<false, false>(s), fill_expanders<false, true>(s);
    fill_expanders<true, false>(s), fill_expanders<true, true>(s);
    s.unaligned_c = {plain, kernel<true>};
    s.aligned_c = s.unaligned_c;
    s.plain_slice = plain_slice;
    s.pack_b_from_a = pack_b_from_a;
    fill_small<0>(s), fill_small<1>(s), fill_small<2>(s);
    assert(block >= kernels::kComplexSmallMax);
    s.c_aligned = any_c;
    s.gemm_tile_aligned = never, s.symm_tile_aligned = never;
    ComplexTriLeaves<Isa, T>::fill(s);
    // same_array: the registry fills it (sets/registry.h).
    return kernels::overlay(sse3::complex_baseline<T>(), s);
  }
};

}  // namespace qm::wide
