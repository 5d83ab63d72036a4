/*
 * Computes one tile of a product with a symmetric matrix S, on the left or the right, of which one
 * triangle is stored. symm_worker picks the form for triangle and side, symm_repack_dist chooses
 * aligned or unaligned packers, and symm_repack packs and multiplies block by block. Adir and Atr
 * carry the tile's place in S through all of them: one leads to the tile's own rows or columns,
 * the other to their mirror image, where elements outside the stored triangle are fetched. The
 * symmetry is resolved during packing, so the kernels run as for a general product.
 */
#include "level3/symm/symm_tile.h"

#include "common/unaligned.h"
#include "level3/blocking.h"
#include "level3/product_without_workspace.h"

namespace qm::l3 {
namespace {

template <class T>
constexpr const char *kPath =
    sizeof(T) == sizeof(double) ? "BLAS/Tuned/Packed Level 3/dsymm_repack"
                                : "BLAS/Tuned/Packed Level 3/ssymm_repack";

// The tile without workspace: S read from its stored triangle (Adir holds
// the tile's own rows (Left) or columns (Right), Atr their mirror images).
template <class T, bool Upper, bool Left>
void symm_without_workspace(const kernels::KernelSet<T> &ks, int m, int n, int K, int off, T alpha,
                            const T *Adir, const T *Atr, int lda, const T *B, int ldb, T beta,
                            T *C, int ldc) {
  const idx la = lda, lb = ldb;
  // A from row off on and from column off on.
  const T *rows = Left ? Adir : Atr, *cols = Left ? Atr : Adir;
  // S(off + t, k), which is S(k, off + t): A(off + t, k) when stored there,
  // else A(k, off + t).
  auto s = [&](idx t, idx k) {
    // Upper, off = 4, t = 1 is row 5 of S: k = 7 is stored (5 <= 7) and reads A(5, 7), while k = 3
    // is not and reads A(3, 5). The second test counts the diagonal as stored for the lower
    // triangle as well.
    const bool stored = Upper == (off + t <= k) || off + t == k;
    return stored ? ld(rows + t + k * la) : ld(cols + k + t * la);
  };
  auto b = [&](idx r, idx c) { return ld(B + r + c * lb); };
  // On the left S supplies l(i, k) directly. On the right it supplies r(k, j), and since s takes
  // the tile's own index first, the lambda swaps the arguments; symmetry makes both the same
  // element.
  if constexpr (Left)
    product_without_workspace<T>(ks.kc, n, K, alpha, s, b, beta, C, ldc, all_rows(m));
  else
    product_without_workspace<T>(
        ks.kc, n, K, alpha, b, [&](idx k, idx j) { return s(j, k); }, beta, C, ldc, all_rows(m));
}

}  // namespace

// off is the row (Left) or column (Right) of S at which the tile starts. Adir and Atr are already
// advanced to it, so the code adds off only to the indices it passes to the symmetric packers, not
// to the pointers.
template <class T, bool Upper, bool Left, bool Aligned>
void symm_repack(int m, int n, int K, int off, T alpha, const T *Adir, const T *Atr, int lda,
                 const T *B, int ldb, T beta, T *C, int ldc) {
  // An empty tile or depth leaves C untouched, beta included.
  if (m <= 0 || n <= 0 || K <= 0) return;
  const kernels::KernelSet<T> &ks = kernels::active_set<T>();
  PanelBuffer<T> buf(ks, m, K, n, {kPath<T>, "buffer != NULL", __LINE__});
  if (!buf) {
    // Reported; the tile is still computed, only its rounding may differ.
    symm_without_workspace<T, Upper, Left>(ks, m, n, K, off, alpha, Adir, Atr, lda, B, ldb, beta,
                                           C, ldc);
    return;
  }
  T *const Ap = buf.A, *const Bp = buf.B;
  const bool c_ok = ks.c_aligned(C, ldc);
  const idx la = lda, lb = ldb, lc = ldc;

  // A block: rows mm.. of S (Left) or of B (Right), depth kk..
  auto pack_a = [&](idx mm, idx kk, int mb, int kb) {
    // The packer gets the block's position in S besides both pointers, as the position decides
    // which side of the diagonal an element is on. With off = 100, mm = 50, kk = 0 the pointers
    // are at A(150, 0) and its mirror A(0, 150).
    if constexpr (Left)
      ks.pack_sym_a[Upper][Aligned](mb, kb, static_cast<int>(off + mm), static_cast<int>(kk),
                                    Adir + mm + kk * la, Atr + kk + mm * la, lda, Ap);
    else
      ks.pack_a[false][Aligned](mb, kb, B + mm + kk * lb, ldb, Ap);
  };
  // B panel: alpha times rows kk.. and columns j0.. of B (Left) or of S (Right).
  auto pack_b = [&](idx j0, idx kk, int kb, int nb) {
    // Alpha goes into whichever operand is on the right, so for Right it scales S and the A block
    // holds plain B. Here S is addressed by depth first: row kk, column off + j0.
    if constexpr (Left)
      ks.pack_b[false][Aligned](kb, nb, B + kk + j0 * lb, ldb, Bp, alpha);
    else
      ks.pack_sym_b[Upper][Aligned](kb, nb, static_cast<int>(kk), static_cast<int>(off + j0),
                                    Adir + kk + j0 * la, Atr + j0 + kk * la, lda, Bp, alpha);
  };

  for (idx j0 = 0; j0 < n; j0 += ks.nc) {
    const int nb = static_cast<int>(std::min<idx>(ks.nc, n - j0));
    // Depth blocks must run upwards from 0: the first applies beta to C and the others add to its
    // result.
    for (idx kk = 0; kk < K; kk += ks.kc) {
      const int kb = static_cast<int>(std::min<idx>(ks.kc, K - kk));
      const bool first = kk == 0;
      // Must precede the row loop, whose blocks all read this one panel; the next depth block
      // overwrites it.
      pack_b(j0, kk, kb, nb);
      for (idx mm = 0; mm < m; mm += ks.mc) {
        const int mb = static_cast<int>(std::min<idx>(ks.mc, m - mm));
        // Decided per block, so a short last block can fall back to unaligned_c while the full
        // ones before it use aligned_c.
        const bool aligned_c = c_ok && kb % ks.k_unroll == 0 && mb % ks.mr == 0;
        const kernels::GebpKernels<T> &kset = aligned_c ? ks.aligned_c : ks.unaligned_c;
        // Ap holds one block at a time and is used up by the call below before the next pass
        // refills it.
        pack_a(mm, kk, mb, kb);
        block_times_panel(ks, kset, first, Ap, Bp, C + mm + j0 * lc, ldc, mb, nb, kb, beta);
      }
    }
  }
}

template <class T, bool Upper, bool Left>
void symm_repack_dist(int m, int n, int K, int off, T alpha, const T *Adir, const T *Atr, int lda,
                      const T *B, int ldb, T beta, T *C, int ldc) {
  // The aligned forms need the shape of the register block and, for the
  // operand packed as the A block, its alignment (the GEMM NN test).
  const kernels::KernelSet<T> &ks = kernels::active_set<T>();
  // The operand packed as the A block goes first: S on the left, B on the right. Both count as not
  // transposed, since Adir is laid out like the part of S it stands for.
  const bool aligned = Left ? ks.tile_aligned(false, false, m, n, Adir, lda, B, ldb)
                            : ks.tile_aligned(false, false, m, n, B, ldb, Adir, lda);
  if (aligned)
    symm_repack<T, Upper, Left, true>(m, n, K, off, alpha, Adir, Atr, lda, B, ldb, beta, C, ldc);
  else
    symm_repack<T, Upper, Left, false>(m, n, K, off, alpha, Adir, Atr, lda, B, ldb, beta, C, ldc);
}

template <class T>
SymmWorker<T> symm_worker(int Side, int Uplo) {
  static constexpr SymmWorker<T> table[2][2] = {
      {symm_repack_dist<T, false, false>, symm_repack_dist<T, false, true>},
      {symm_repack_dist<T, true, false>, symm_repack_dist<T, true, true>}};
  // Any Uplo other than CblasUpper means lower, and any Side other than CblasLeft means right.
  // symm_mt tests Side the same way when it sets K and the pointers, and the two must agree.
  return table[Uplo == CblasUpper][Side == CblasLeft];
}

// A function type, not a pointer like SymmWorker, so that the instantiations below can be declared
// through it without repeating the parameter list.
template <class T>
using SymmRepack = void(int, int, int, int, T, const T *, const T *, int, const T *, int, T, T *, int);
// For each element type, triangle and side: the aligned form, the unaligned form, then the
// dispatcher that chooses between them.
template SymmRepack<float> symm_repack<float, false, false, true>;
template SymmRepack<float> symm_repack<float, false, false, false>;
template SymmRepack<float> symm_repack_dist<float, false, false>;
template SymmRepack<float> symm_repack<float, false, true, true>;
template SymmRepack<float> symm_repack<float, false, true, false>;
template SymmRepack<float> symm_repack_dist<float, false, true>;
template SymmRepack<float> symm_repack<float, true, false, true>;
template SymmRepack<float> symm_repack<float, true, false, false>;
template SymmRepack<float> symm_repack_dist<float, true, false>;
template SymmRepack<float> symm_repack<float, true, true, true>;
template SymmRepack<float> symm_repack<float, true, true, false>;
template SymmRepack<float> symm_repack_dist<float, true, true>;
template SymmRepack<double> symm_repack<double, false, false, true>;
template SymmRepack<double> symm_repack<double, false, false, false>;
template SymmRepack<double> symm_repack_dist<double, false, false>;
template SymmRepack<double> symm_repack<double, false, true, true>;
template SymmRepack<double> symm_repack<double, false, true, false>;
template SymmRepack<double> symm_repack_dist<double, false, true>;
template SymmRepack<double> symm_repack<double, true, false, true>;
template SymmRepack<double> symm_repack<double, true, false, false>;
template SymmRepack<double> symm_repack_dist<double, true, false>;
template SymmRepack<double> symm_repack<double, true, true, true>;
template SymmRepack<double> symm_repack<double, true, true, false>;
template SymmRepack<double> symm_repack_dist<double, true, true>;
// symm_mt calls these from another source file, where the template's body is not visible.
template SymmWorker<float> symm_worker<float>(int, int);
template SymmWorker<double> symm_worker<double>(int, int);

}  // namespace qm::l3
