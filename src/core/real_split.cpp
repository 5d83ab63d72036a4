#include "core/real_split.h"

#include <algorithm>
#include <array>

#include "common/scalar_class.h"
#include "core/gemm_plain.h"
#include "core/nocopy_gemm.h"
#include "core/work.h"
#include "frame/error.h"
#include "kernels/sse3/gen_real/dpkbmm.h"
#include "kernels/sse3/gen_real/full_blocks.h"
#include "kernels/sse3/gen_real/mn_cleanup.h"
#include "kernels/sse3/gen_real/spkbmm.h"
#include "matrix/gescal.h"

namespace qm::core {
namespace {

// The overwrite (b0), add (b1) and negate-and-add (bX) members of one
// kernel shape. The K-cleanup members of double precision, and the general
// kernel behind both dispatchers, read C even as b0, so their target is
// cleared before a first product.
template <class R>
struct Triple {
  TVX_mmkern_t<R> *b0, *b1, *bX;
  bool b0_reads_c;
};

template <class T>
struct SplitTraits;

template <>
struct SplitTraits<ccomplex> {
  // Blocks of 68-71 rows, 70 or 71 columns and K remainders of 68-71 are
  // padded with zeros to 72 for the fixed-size kernels.
  static constexpr int pad_rows = 68, pad_cols = 70, pad_depth = 68;
  // A refused row-outer call goes straight to the last resort.
  static constexpr bool split_columns = false;
  static constexpr Triple<float> full{&TVX_sJIK72x72x72TN72x72x0_a1_b0,
                                      &TVX_sJIK72x72x72TN72x72x0_a1_b1,
                                      &TVX_sJIK72x72x72TN72x72x0_a1_bX, false};
  static constexpr Triple<float> nclean{&TVX_spNBmm_b0, &TVX_spNBmm_b1, &TVX_spNBmm_bX, false};
  static constexpr Triple<float> mclean{&TVX_spMBmm_b0, &TVX_spMBmm_b1, &TVX_spMBmm_bX, false};
  static constexpr Triple<float> kclean{&TVX_spKBmm_b0, &TVX_spKBmm_b1, &TVX_spKBmm_bX, false};
  static constexpr Triple<float> generic{&TVX_spKBmm, &TVX_spKBmm, &TVX_spKBmm, true};
  static constexpr FailureSite rows_site{
      "BLAS/Tuned/Level 3/Single Complex/Intel/TVX_cmmJITcp",
      "!mmNMK(m, N, K, j, cnnblks, cnkblks, nkblks, kr, alpha, A, lda, incAk, 0, B, ldb, incBk, 0, "
      "beta, C, ldc, A2blk, B2blk)",
      625};
};

template <>
struct SplitTraits<zcomplex> {
  // Padded to 60: 56-59 rows, 58 or 59 columns, K remainders of 56-59.
  static constexpr int pad_rows = 56, pad_cols = 58, pad_depth = 56;
  // A refused row-outer call searches column pieces like the column-outer one.
  static constexpr bool split_columns = true;
  static constexpr Triple<double> full{&TVX_dJIK60x60x60TN60x60x0_a1_b0,
                                       &TVX_dJIK60x60x60TN60x60x0_a1_b1,
                                       &TVX_dJIK60x60x60TN60x60x0_a1_bX, false};
  static constexpr Triple<double> nclean{&TVX_dpNBmm_b0, &TVX_dpNBmm_b1, &TVX_dpNBmm_bX, false};
  static constexpr Triple<double> mclean{&TVX_dpMBmm_b0, &TVX_dpMBmm_b1, &TVX_dpMBmm_bX, false};
  static constexpr Triple<double> kclean{&TVX_dpKBmm_b0, &TVX_dpKBmm_b1, &TVX_dpKBmm_bX, true};
  static constexpr Triple<double> generic{&TVX_dpKBmm, &TVX_dpKBmm, &TVX_dpKBmm, true};
  // The double-complex routine reports under the single-complex name.
  static constexpr FailureSite rows_site{
      "BLAS/Tuned/Level 3/Double Complex/Intel/TVX_cmmJITcp",
      "!mmNMK(m, N, K, j, cnnblks, cnkblks, nkblks, kr, alpha, A, lda, incAk, 0, B, ldb, incBk, 0, "
      "beta, C, ldc, A2blk, B2blk)",
      625};
  static constexpr FailureSite cols_site{
      "BLAS/Tuned/Level 3/Double Complex/Intel/TVX_cmmJITcp",
      "!mmMNK(M, n, K, cnmblks, j, cnkblks, nkblks, kr, alpha, A, lda, incAk, 0, B, ldb, incBk, 0, "
      "beta, C, ldc, A2blk, B2blk)",
      685};
};

template <class T>
inline constexpr idx kPlane = idx{kSplitNB<T>} * kSplitNB<T>;
// A copy slot (imaginary plane, then real plane) or the C work block (real
// plane first): two planes of nb x nb.
template <class T>
using TVX_jitblk_t = std::array<real_t<T>, 2 * kPlane<T>>;
template <class T>
inline constexpr idx kSlot = std::tuple_size_v<TVX_jitblk_t<T>>;

// What one call fixes. Steps count complex elements: incAk and incBk from
// one K block of the source to the next, panelA and panelB from one block
// of rows of op(A) (columns of op(B)) to the next.
template <class T>
struct Job {
  CBLAS_TRANSPOSE TA, TB;
  T alpha, beta;
  int K, nkblks, kr, cnkblks;
  const T *A;
  int lda;
  idx incAk, panelA;
  cplx2real_fn<T> *A2blk;
  const T *B;
  int ldb;
  idx incBk, panelB;
  cplx2real_fn<T> *B2blk;
  T *C;
  int ldc;
};

// One C block of mb x nc (1 to nb each) over the whole K. As and Bs are the
// block's first source elements, or null when the copies already sit in
// the slots pA and pB; sA and sB step from one K block's slot to the next
// (0 when one slot is reused). wc is the C work block.
template <class T>
void mmK(const Job<T> &jb, int mb, int nc, const T *As, real_t<T> *pA, idx sA, const T *Bs,
         real_t<T> *pB, idx sB, T *Cb, real_t<T> *wc) {
  using R = real_t<T>;
  using P = SplitTraits<T>;
  constexpr int nb = kSplitNB<T>;
  constexpr idx plane = kPlane<T>;
  int nM = mb >= P::pad_rows && mb < nb ? nb : mb;
  int nN = nc >= P::pad_cols && nc < nb ? nb : nc;
  const Triple<R> *kern =
      nM == nb ? (nN == nb ? &P::full : &P::nclean) : (nN == nb ? &P::mclean : &P::generic);
  const T one{1, 0};

  // Zero the padded lines and depths of both planes of slot p, then copy
  // (real parts into the second plane, imaginary parts into the first).
  const auto fill = [&](const T *src, int ld, cplx2real_fn<T> *copy, R *p, int lines, int padded,
                        int depth, int ldk) {
    for (R *q : {p, p + plane}) {
      if (padded > lines) matrix::gezero<R>(ldk, padded - lines, q + idx{lines} * ldk, ldk);
      if (ldk > depth) matrix::gezero<R>(ldk - depth, padded, q + depth, ldk);
    }
    copy(depth, lines, &one, src, ld, p + plane, ldk, p, ldk);
  };
  // The four real products of one K block. Alpha is fixed at one, so the
  // real part subtracts Im·Im by negating its accumulator twice.
  const auto products = [&](const Triple<R> &k, int depth, bool first) {
    const R *ai = pA, *ar = pA + plane, *bi = pB, *br = pB + plane;
    R *cr = wc, *ci = wc + plane;
    if (first) {
      if (k.b0_reads_c) {
        matrix::gezero<R>(nM, nN, cr, nb);
        matrix::gezero<R>(nM, nN, ci, nb);
      }
      k.b0(nM, nN, depth, R(1), ai, depth, bi, depth, R(0), cr, nb);
      k.b0(nM, nN, depth, R(1), ai, depth, br, depth, R(0), ci, nb);
    } else {
      k.bX(nM, nN, depth, R(1), ai, depth, bi, depth, R(-1), cr, nb);
      k.b1(nM, nN, depth, R(1), ai, depth, br, depth, R(1), ci, nb);
    }
    k.bX(nM, nN, depth, R(1), ar, depth, br, depth, R(-1), cr, nb);
    k.b1(nM, nN, depth, R(1), ar, depth, bi, depth, R(1), ci, nb);
  };

  for (int q = 0; q < jb.nkblks; ++q) {
    if (Bs) {
      fill(Bs, jb.ldb, jb.B2blk, pB, nc, nN, nb, nb);
      Bs += jb.incBk;
    }
    if (As) {
      fill(As, jb.lda, jb.A2blk, pA, mb, nM, nb, nb);
      As += jb.incAk;
    }
    products(*kern, nb, q == 0);
    pA += sA;
    pB += sB;
  }
  if (jb.kr > 0) {
    int kK = nb;
    if (jb.kr < P::pad_depth) {
      kK = jb.kr;
      if (nM == nb && nN == nb) {
        kern = &P::kclean;
      } else {
        kern = &P::generic;
        nM = mb;
        nN = nc;
      }
    }
    if (Bs) fill(Bs, jb.ldb, jb.B2blk, pB, nc, nN, jb.kr, kK);
    if (As) fill(As, jb.lda, jb.A2blk, pA, mb, nM, jb.kr, kK);
    products(*kern, kK, jb.nkblks == 0);
  }
  gereal2cplx<T>(mb, nc, &jb.alpha, wc, nb, wc + plane, nb, &jb.beta, Cb, jb.ldc);
}

// The block loops over an m x n part of C, one workspace for the call:
// column blocks outer (mmNMK) or row blocks outer (mmMNK). Either way the A
// copies are read again from their slots after the first column block when
// kept, and the B copies after the first row block; the orders differ in
// what one slot holds (mmNMK keeps all of op(A) and one column panel of
// op(B), mmMNK one row panel of op(A) and all of op(B)).
template <class T, bool RowsOuter>
int loops(const Job<T> &jb, idx m, idx n, bool keepA, bool keepB) {
  using R = real_t<T>;
  constexpr int nb = kSplitNB<T>;
  constexpr idx slot = kSlot<T>;
  const idx nMb = (m + nb - 1) / nb, nNb = (n + nb - 1) / nb;
  const std::size_t a_slots = !keepA ? 1 : RowsOuter ? jb.cnkblks : std::size_t(nMb) * jb.cnkblks;
  const std::size_t b_slots = !keepB ? 1 : RowsOuter ? std::size_t(nNb) * jb.cnkblks : jb.cnkblks;
  const std::size_t bytes = bytes_of(1 + a_slots + b_slots, slot * sizeof(R));
  if (bytes > kSplitCap) return -1;
  Work w;
  if (!w.take(bytes)) return -1;
  if (m <= 0 || n <= 0) return 0;

  R *wc = w.as<R>(), *first = wc + slot;
  R *second = first + slot * idx(RowsOuter ? a_slots : b_slots);
  R *a_area = RowsOuter ? first : second, *b_area = RowsOuter ? second : first;
  const idx sA = keepA ? slot : 0, sB = keepB ? slot : 0;
  const auto visit = [&](idx ib, idx jc) {
    const int rows = int(std::min<idx>(nb, m - ib * nb)),
              cols = int(std::min<idx>(nb, n - jc * nb));
    const T *As = keepA && jc > 0 ? nullptr : jb.A + ib * jb.panelA;
    const T *Bs = keepB && ib > 0 ? nullptr : jb.B + jc * jb.panelB;
    R *pA = a_area + (keepA && !RowsOuter ? ib * jb.cnkblks * slot : 0);
    R *pB = b_area + (keepB && RowsOuter ? jc * jb.cnkblks * slot : 0);
    mmK(jb, rows, cols, As, pA, sA, Bs, pB, sB, jb.C + ib * nb + jc * nb * jb.ldc, wc);
  };
  if constexpr (RowsOuter) {
    for (idx ib = 0; ib < nMb; ++ib)
      for (idx jc = 0; jc < nNb; ++jc) visit(ib, jc);
  } else {
    for (idx jc = 0; jc < nNb; ++jc)
      for (idx ib = 0; ib < nMb; ++ib) visit(ib, jc);
  }
  return 0;
}

template <class T>
int mmNMK(const Job<T> &jb, idx m, idx n, bool keepA, bool keepB) {
  return loops<T, false>(jb, m, n, keepA, keepB);
}
template <class T>
int mmMNK(const Job<T> &jb, idx m, idx n, bool keepA, bool keepB) {
  return loops<T, true>(jb, m, n, keepA, keepB);
}

// A piece that no form of the loops could take: the same product through
// the no-copy routine of its shape, which needs no more than one 40 x 40
// (32 x 32) block, or none at all; if even that block is refused, plain
// loops without workspace (earlier pieces have written C, so the call can
// no longer decline).
template <class T>
void piece_without_split(const Job<T> &p, idx rows, idx cols) {
  auto *nc =
      cols < rows ? &nocopy_mm<T, NoCopyOrder::IJK, false> : &nocopy_mm<T, NoCopyOrder::JIK, false>;
  if (nc(p.TA, p.TB, int(rows), int(cols), p.K, &p.alpha, p.A, p.lda, p.B, p.ldb, &p.beta, p.C, p.ldc) != 0)
    gemm_plain<T>(p.TA, p.TB, int(rows), int(cols), p.K, p.alpha, p.A, p.lda, p.B, p.ldb, p.beta, p.C, p.ldc);
}

// A whole-problem call refused: find a piece size by halving the block
// count of the cut dimension (rows for the column-outer loops, columns for
// the row-outer ones), then run the rest in pieces of that size, each with
// less kept as needed.
template <class T, bool Cols>
int split(const Job<T> &jb, idx m, idx n, bool keepA, bool keepB) {
  using P = SplitTraits<T>;
  constexpr int nb = kSplitNB<T>;
  const idx extent = Cols ? n : m, blocks = (extent + nb - 1) / nb;
  const auto run = [&](const Job<T> &p, idx e, bool kA, bool kB) {
    return Cols ? mmMNK(p, m, e, kA, kB) : mmNMK(p, e, n, kA, kB);
  };
  idx i = blocks, j = 0;
  for (;;) {
    const idx h = i / 2;
    if (h <= 2) return mmNMK(jb, m, n, false, keepB);  // the last resort
    j = i - h;
    if (run(jb, j * nb, keepA, keepB) == 0) break;
    i = j;
  }
  const bool tries[3][2] = {{keepA, keepB}, {Cols && keepA, !Cols && keepB}, {false, false}};
  for (idx done = j; done < blocks; done += j) {
    Job<T> p = jb;
    if constexpr (Cols) {
      p.B += done * jb.panelB;
      p.C += done * nb * jb.ldc;
    } else {
      p.A += done * jb.panelA;
      p.C += done * nb;
    }
    const idx e = std::min<idx>(j * nb, extent - done * nb);
    bool done_piece = false;
    for (const auto &t : tries)
      if (run(p, e, t[0], t[1]) == 0) {
        done_piece = true;
        break;
      }
    if (done_piece) continue;
    if constexpr (Cols) {
      report_internal(P::cols_site);
      piece_without_split(p, m, e);
    } else {
      report_internal(P::rows_site);
      piece_without_split(p, e, n);
    }
  }
  return 0;
}

}  // namespace

// The block routine and the loops under their names.
[[maybe_unused]] constexpr auto &TVX_cmmK = mmK<ccomplex>;
[[maybe_unused]] constexpr auto &TVX_zmmK = mmK<zcomplex>;

template <class T>
int mmJITcp(CBLAS_TRANSPOSE TA, CBLAS_TRANSPOSE TB, int M, int N, int K, const T *alpha, const T *A,
            int lda, const T *B, int ldb, const T *beta, T *C, int ldc) {
  constexpr int nb = kSplitNB<T>;
  const idx m = M < 0 ? -idx{M} : idx{M};
  // TA and TB are tested against NoTrans and ConjTrans; any other value is
  // a transpose.
  const bool an = TA == CblasNoTrans, bn = TB == CblasNoTrans;
  cplx2real_fn<T> *a2blk = an                     ? &gecplx2real<T, true, false>
                           : TA == CblasConjTrans ? &gecplx2real<T, false, true>
                                                  : &gecplx2real<T, false, false>;
  cplx2real_fn<T> *b2blk = bn                     ? &gecplx2real<T, false, false>
                           : TB == CblasConjTrans ? &gecplx2real<T, true, true>
                                                  : &gecplx2real<T, true, false>;
  const idx a_long = idx{nb} * lda, b_long = idx{nb} * ldb;
  const int nkblks = K / nb, kr = K % nb;
  Job<T> jb{.TA = TA,
            .TB = TB,
            .alpha = *alpha,
            .beta = *beta,
            .K = K,
            .nkblks = nkblks,
            .kr = kr,
            .cnkblks = nkblks + (kr > 0),
            .A = A,
            .lda = lda,
            .incAk = an ? a_long : nb,
            .panelA = an ? nb : a_long,
            .A2blk = a2blk,
            .B = B,
            .ldb = ldb,
            .incBk = bn ? nb : b_long,
            .panelB = bn ? b_long : nb,
            .B2blk = b2blk,
            .C = C,
            .ldc = ldc};
  // Keep a copy where it will be read again; a negative M keeps nothing.
  const bool keepA = M > 0 && N > nb, keepB = M > 0 && m > nb;
  if (m > N && !keepA) {
    if (mmMNK(jb, m, N, keepA, keepB) == 0) return 0;
    if (!keepB) return -1;
    if constexpr (SplitTraits<T>::split_columns) return split<T, true>(jb, m, N, keepA, keepB);
    return mmNMK(jb, m, N, false, keepB);
  }
  if (mmNMK(jb, m, N, keepA, keepB) == 0) return 0;
  if (!keepA) return -1;
  return split<T, false>(jb, m, N, keepA, keepB);
}

template <class T, bool Trans, bool Conj>
void gecplx2real(int M, int N, const T *, const T *A, int lda, real_t<T> *R, int ldr, real_t<T> *I,
                 int ldi) {
  if (M <= 0 || N <= 0) return;
  // The source is walked down its columns.
  const auto put = [&](idx i, idx j, const T &x) {
    R[i + j * ldr] = x.real;
    I[i + j * ldi] = Conj ? -x.imag : x.imag;  // flips the sign bit: +0 becomes -0
  };
  if constexpr (Trans) {
    for (idx i = 0; i < M; ++i)
      for (idx j = 0; j < N; ++j) put(i, j, A[j + i * lda]);
  } else {
    for (idx j = 0; j < N; ++j)
      for (idx i = 0; i < M; ++i) put(i, j, A[i + j * lda]);
  }
}

template <class T>
void gereal2cplx(int M, int N, const T *alpha, const real_t<T> *R, int ldr, const real_t<T> *I,
                 int ldi, const T *beta, T *C, int ldc) {
  using Re = real_t<T>;
  if (M <= 0 || N <= 0) return;
  const T a = *alpha, b = *beta;
  const Re ar = a.real, ai = a.imag, br = b.real, bi = b.imag;
  const auto each = [&](auto f) {
    for (idx j = 0; j < N; ++j)
      for (idx i = 0; i < M; ++i) f(R[i + j * ldr], I[i + j * ldi], C[i + j * ldc]);
  };
  if (ai == 0 && bi == 0 && ar == 1 && br == 1) {
    each([](Re r, Re im, T &c) {
      c.real = c.real + r;
      c.imag = c.imag + im;
    });
  } else if (is_zero(b)) {
    // C is written unread: nothing it held (NaN, Inf) reaches the result.
    if (ai == 0)
      each([=](Re r, Re im, T &c) {
        c.real = r * ar;
        c.imag = im * ar;
      });
    else
      each([=](Re r, Re im, T &c) {
        c.real = r * ar - im * ai;
        c.imag = r * ai + im * ar;
      });
  } else if (ai == 0 && bi == 0) {
    each([=](Re r, Re im, T &c) {
      c.real = r * ar + c.real * br;
      c.imag = im * ar + c.imag * br;
    });
  } else {
    each([=](Re r, Re im, T &c) {
      const Re cr = c.real, ci = c.imag;
      c.real = (cr * br - ci * bi) + (r * ar - im * ai);
      c.imag = (cr * bi + ci * br) + (r * ai + im * ar);
    });
  }
}

#define QM_REAL_SPLIT(T)                                                        \
  template TVX_mmalg_t<T> mmJITcp<T>;                                           \
  template decltype(gecplx2real<T, false, false>) gecplx2real<T, false, false>; \
  template decltype(gecplx2real<T, false, true>) gecplx2real<T, false, true>;   \
  template decltype(gecplx2real<T, true, false>) gecplx2real<T, true, false>;   \
  template decltype(gecplx2real<T, true, true>) gecplx2real<T, true, true>;     \
  template decltype(gereal2cplx<T>) gereal2cplx<T>;
QM_REAL_SPLIT(ccomplex)
QM_REAL_SPLIT(zcomplex)
#undef QM_REAL_SPLIT

}  // namespace qm::core
