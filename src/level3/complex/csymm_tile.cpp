/*
 * Computes one tile of a SYMM or HEMM product by turning S into ordinary packed panels, so that
 * the same kernel pairs that serve GEMM can finish the work. symm_pack_dist tests the operands'
 * alignment and picks a symm_pack variant, which takes its packers and kernels from the active
 * kernel set. The B area is filled once per k-block and reused by every row block, while the A
 * area is refilled for each. s_elem and symm_elementwise serve the call that got no workspace.
 */
#include "level3/complex/csymm_tile.h"

#include <algorithm>

#include "frame/error.h"
#include "kernels/complex_contract.h"
#include "level3/complex/cnocopy.h"
#include "level3/complex/k_blocks.h"
#include "level3/complex/workspace.h"

namespace qm::l3c {
namespace {

template <class T, bool He>
constexpr const char *kPath =
    sizeof(T) == sizeof(zcomplex)
        ? (He ? "BLAS/Tuned/Packed Level 3/zhemm_pack" : "BLAS/Tuned/Packed Level 3/zsymm_pack")
        : (He ? "BLAS/Tuned/Packed Level 3/chemm_pack" : "BLAS/Tuned/Packed Level 3/csymm_pack");

// S(offset + i, k) (Left) or S(k, offset + j) (Right) by the rule of the
// expanders, for the workspace-free path.
template <class T, bool He, bool Upper>
T s_elem(const T *Ad, const T *Am, idx ld, idx r, idx c, idx local_r, idx local_c, bool left) {
  using R = real_t<T>;
  // Ad and Am already include the tile's offset, so they are indexed by the local row or column,
  // while r and c stay global for the triangle test. Binding the reference reads nothing, so a
  // value in the unstored triangle is not used.
  const T &direct = left ? Ad[local_r + c * ld] : Ad[r + local_c * ld];
  // The diagonal of a Hermitian S is real by definition, so whatever imaginary part is stored
  // there is ignored.
  if (r == c) return {direct.real, He ? R(0) : direct.imag};
  // With Upper, (1, 3) is stored and returned directly. For (3, 1) the test fails and the value
  // comes from (1, 3), with its imaginary part negated for HEMM.
  if ((r < c) == Upper) return direct;
  const T &m = left ? Am[c + local_r * ld] : Am[local_c + r * ld];
  return {m.real, He ? m.imag * R(-1) : m.imag};
}

// Each element of C is one sum over the full order of S, and alpha is applied once to the finished
// sum. The packed path instead puts alpha into the B area, so rounding may differ between the two.
template <class T, bool He, bool Left, bool Upper>
void symm_elementwise(int m, int n, int order, int offset, const T *alpha, const T *Ad,
                      const T *Am, int lda, const T *B, int ldb, const T *beta, T *C, int ldc) {
  using R = real_t<T>;
  const idx la = lda, lb = ldb, lc = ldc;
  const T al = *alpha, be = *beta;
  for (idx j = 0; j < n; ++j)
    for (idx i = 0; i < m; ++i) {
      R sr = 0, si = 0;
      for (idx k = 0; k < order; ++k) {
        const T s = Left ? s_elem<T, He, Upper>(Ad, Am, la, offset + i, k, i, 0, true)
                         : s_elem<T, He, Upper>(Ad, Am, la, k, offset + j, 0, j, false);
        const T b = Left ? B[k + j * lb] : B[i + k * lb];
        sr += s.real * b.real - s.imag * b.imag;
        si += s.real * b.imag + s.imag * b.real;
      }
      beta_c_plus_alpha_s(C[i + j * lc], al, be, sr, si);
    }
}

}  // namespace

template <class T, bool He, bool Left, bool Aligned>
void symm_pack(int Uplo, int m, int n, int order, int offset, const T *alpha, const T *Ad,
               const T *Am, int lda, const T *B, int ldb, const T *beta, T *C, int ldc) {
  // An order below 1 returns without applying beta. symm_mt passes M or N as the order after
  // ruling out zero, so its tiles do not depend on beta being applied here.
  if (m < 1 || n < 1 || order < 1) return;
  const bool upper = Uplo == CblasUpper;
  const kernels::ComplexKernelSet<T> &ks = kernels::active_complex_set<T>();
  TileBuffer<T> buf(ks, m, n, order);
  if (!buf) {
    // Reported; a callback that returns still gets the product.
    report_internal({kPath<T, He>, "buffer != NULL", __LINE__});
    (upper ? symm_elementwise<T, He, Left, true> : symm_elementwise<T, He, Left, false>)(
        m, n, order, offset, alpha, Ad, Am, lda, B, ldb, beta, C, ldc);
    return;
  }
  // The bools serve as table indices 0 and 1. Only the two scaling routines, expand_scl and
  // pack_b, receive alpha, and each Side uses exactly one of them, so alpha enters the product
  // once.
  const auto expand = ks.expand[He][upper][Aligned];
  const auto expand_scl = ks.expand_scl[He][upper][Aligned];
  const auto pack_a = ks.pack_a[0][Aligned];
  const auto pack_b = ks.pack_b[0][Aligned];
  const bool c_ok = ks.c_aligned(C, ldc);
  const idx la = lda, lb = ldb, lc = ldc, b = kernels::row_block(ks);
  const KBlocks ks_k(ks, order);

  for (idx j0 = 0; j0 < n; j0 += ks.nc) {
    const int nb = static_cast<int>(std::min<idx>(ks.nc, n - j0));
    for (idx kk = 0; kk < order; kk += ks_k.len(kk)) {
      const int kb = ks_k.len(kk);
      const idx col = ks.b_col_elems(kb);
      // Right needs the block of S at row kk and column offset + j0. Ad already stands at column
      // offset, so only j0 is added to it, and Am is moved the transposed way. The global
      // positions are passed as well, because they tell where the block lies relative to the
      // diagonal.
      if constexpr (Left) pack_b(kb, nb, B + kk + j0 * lb, ldb, buf.b, alpha);
      else
        expand_scl(kb, nb, static_cast<int>(kk), static_cast<int>(offset + j0), Ad + kk + j0 * la,
                   Am + j0 + kk * la, lda, buf.b, alpha);
      for (idx ii = 0; ii < m; ii += b) {
        const int mb = static_cast<int>(std::min<idx>(b, m - ii));
        // The choice is made per block because the last one may be short: with mr = 4, a block of
        // 8 rows can take the aligned pair, but a remainder of 6 cannot.
        const bool aligned = c_ok && kb % ks.k_unroll == 0 && mb % ks.mr == 0;
        const kernels::CKernelPair<T> &kp = aligned ? ks.aligned_c : ks.unaligned_c;
        if constexpr (Left)
          expand(mb, kb, static_cast<int>(offset + ii), static_cast<int>(kk), Ad + ii + kk * la,
                 Am + kk + ii * la, lda, buf.a);
        else pack_a(mb, kb, B + ii + kk * lb, ldb, buf.a);
        T *Cc = C + ii + j0 * lc;
        // The last group may be narrower: nb = 10 with nr = 4 gives widths 4, 4 and 2.
        for (int j = 0; j < nb; j += ks.nr, Cc += ks.nr * lc) {
          const int w = std::min(ks.nr, nb - j);
          // kk restarts at 0 for each column panel, so every element of C meets beta once. Scaling
          // on each of three k-blocks would leave beta cubed on the old C.
          if (kk == 0) kp.scale(buf.a, buf.b + j * col, Cc, ldc, mb, w, kb, beta);
          else kp.plain(buf.a, buf.b + j * col, Cc, ldc, mb, w, kb);
        }
      }
    }
  }
}

template <class T, bool He, bool Left>
void symm_pack_dist(int Uplo, int m, int n, int order, int offset, const T *alpha, const T *Ad,
                    const T *Am, int lda, const T *B, int ldb, const T *beta, T *C, int ldc) {
  if (kernels::active_complex_set<T>().symm_tile_aligned(m, n, Ad, lda, B, ldb))
    symm_pack<T, He, Left, true>(Uplo, m, n, order, offset, alpha, Ad, Am, lda, B, ldb, beta, C,
                                 ldc);
  else
    symm_pack<T, He, Left, false>(Uplo, m, n, order, offset, alpha, Ad, Am, lda, B, ldb, beta, C,
                                  ldc);
}

// The template bodies live in this source file, so the variants that symm_mt and the header's
// named references use must be instantiated here.
#define QM_SYMM_TILE(T, He, Left)                                                             \
  template void symm_pack<T, He, Left, true>(int, int, int, int, int, const T *, const T *,   \
                                             const T *, int, const T *, int, const T *, T *,  \
                                             int);                                           \
  template void symm_pack<T, He, Left, false>(int, int, int, int, int, const T *, const T *,  \
                                              const T *, int, const T *, int, const T *, T *, \
                                              int);                                          \
  template void symm_pack_dist<T, He, Left>(int, int, int, int, int, const T *, const T *,    \
                                            const T *, int, const T *, int, const T *, T *, int);
#define QM_SYMM_TILE_ALL(T)                                                                  \
  QM_SYMM_TILE(T, false, false) QM_SYMM_TILE(T, false, true) QM_SYMM_TILE(T, true, false)    \
  QM_SYMM_TILE(T, true, true)
QM_SYMM_TILE_ALL(ccomplex)
QM_SYMM_TILE_ALL(zcomplex)
#undef QM_SYMM_TILE_ALL
#undef QM_SYMM_TILE

}  // namespace qm::l3c
