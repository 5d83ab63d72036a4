/*
 * Updates one triangle of C by cutting it recursively into trapezoids and rectangles that
 * different threads compute. ptsyrk_on settles the cases that only scale, ptsyrk_nt chooses
 * between the serial driver and a tree, TVX_Ssyrk builds the tree from the root down to its
 * leaves, and ptsyrk0 runs a trapezoid leaf. The pieces of a cut share no element of C, so workers
 * need no lock and each applies beta to its own part. Leaves hold pointers to alpha and beta, not
 * values, so both must stay unchanged until the tree is joined.
 */
#include "core/ptsyrk.h"

#include <array>
#include <cassert>
#include <cmath>

#include "common/thread_limits.h"
#include "core/gemm_pair.h"
#include "core/gemm_plain.h"
#include "core/precision.h"
#include "core/ptgemm.h"
#include "core/rank_k_driver.h"
#include "core/tree_build.h"
#include "frame/threads.h"
#include "matrix/ptscale.h"
#include "matrix/splitters.h"
#include "matrix/syreflect.h"

namespace {

using qm::idx;
using qm::core::bytes_on;
using qm::core::child_id;

constexpr qm::FailureSite kLeafRecord{"BLAS/Tuned/Auxiliary Routines/Intel/TVX_Ssyrk", "a_syrk != ((void *)0)",
                                      264};

// One piece of a cut, at (i, j) from the parent's corner: a trapezoid
// (m, n, k) or a rectangle of m rows and n columns.
struct Piece {
  // For a rectangle k is unused and set to 0; for a trapezoid m, n and k are the M, N and K of the
  // recursive call.
  bool rect;
  int m, n, k;
  idx i, j;
};

// The two pieces of a cut of the trapezoid (M, N, K), s1 + s2 the size cut.
std::array<Piece, 2> cut(int code, bool upper, int M, int N, int K, int s1, int s2) {
  // Upper layout: the diagonal block starts at (M, 0) and R2 at (0, K). Cutting M = 0, N = 0, K =
  // 100 by kTzRowTriangle into 60 and 40 gives the trapezoid (0, 40, 60) at (0, 0), which covers
  // rows 0 to 59 over all 100 columns, and the triangle (0, 0, 40) at (60, 60).
  if (upper) switch (code) {
      case kTzRows: return {{{true, s1, K + N, 0, 0, 0}, {false, s2, N, K, s1, 0}}};
      case kTzRowTriangle: return {{{false, M, s2 + N, s1, 0, 0}, {false, 0, N, s2, M + s1, s1}}};
      case kTzColTriangle: return {{{false, M, 0, s1, 0, 0}, {false, M + s1, N, s2, 0, s1}}};
      default: return {{{false, M, s1, K, 0, 0}, {true, M + K, s2, 0, 0, K + s1}}};
    }
  // Lower layout: R2 comes first at (0, 0), the diagonal block at (0, N) and R1 at (K, N). The
  // same 60 and 40 cut by kTzRowTriangle gives (0, 0, 60) at (0, 0) and (0, 60, 40) at (60, 0),
  // the second taking the 40 x 60 rectangle left of its diagonal block.
  switch (code) {
    case kTzRows: return {{{false, s1, N, K, 0, 0}, {true, s2, N + K, 0, K + s1, 0}}};
    case kTzRowTriangle: return {{{false, 0, N, s1, 0, 0}, {false, M, N + s1, s2, s1, 0}}};
    case kTzColTriangle: return {{{false, s2 + M, N, s1, 0, 0}, {false, M, 0, s2, s1, N + s1}}};
    default: return {{{true, K + M, s1, 0, 0, 0}, {false, M, s2, K, 0, s1}}};
  }
}

// Where the rows of op(A) for the rows and the columns of a trapezoid lie,
// in steps of one row of op(A) from its operand address. The address
// belongs to the first row (CblasNoTrans) or the first column (otherwise);
// the first column is d = M (upper) or -N (lower) rows past the first row.
struct Rows {
  bool plain;
  idx d;
  // Can be negative: in the transposed upper form with M = 10, row 0 lies 10 steps before the
  // operand address and row 10, the first of the diagonal block, lies on it.
  idx of_row(idx i) const { return plain ? i : i - d; }
  idx of_col(idx j) const { return plain ? d + j : j; }
  // The step to a child trapezoid's own operand address, which again belongs to its first row or
  // its first column, so the rule holds at every depth.
  idx anchor(idx i, idx j) const { return plain ? i : j; }
};
Rows rows_of(bool upper, bool plain, int M, int N) { return {plain, upper ? idx{M} : -idx{N}}; }

}  // namespace

TVX_thread_node_t *TVX_Ssyrk(const TVX_ptl3type_t *type, int node, unsigned threads, pthread_attr_t *attr, int NB,
                             int Uplo, int Trans, int TransT, int M, int N, int K, int L, const void *alpha,
                             const void *A, int lda, const void *beta, void *C, int ldc) {
  // With K = 0 the diagonal block and R1 vanish but R2 is still M x N, so the piece is empty only
  // if M or N is zero too.
  if (K == 0 && (M == 0 || N == 0)) return nullptr;  // no element
  // A piece with work is never dropped for want of a thread.
  if (threads == 0) threads = 1;
  int t1 = 0, t2 = 0, s1 = 0, s2 = 0;
  const int code = TVX_tzsplit(Uplo, threads, M, N, K, NB, &t1, &t2, &s1, &s2);
  // A code outside this range means no cut, so the piece becomes a leaf. It also means that cut()
  // sees kTzCols in its default branches.
  if (code < kTzRows || code > kTzCols) {
    TVX_thread_fn fun = TransT == CblasTrans ? type->syrk0 : type->herk0;
    assert(fun != nullptr);
    // The initializer follows the field order of TVX_ptsyrk_arg_t; reordering the struct would
    // silently swap the int fields.
    return qm::core::leaf_or_run<TVX_ptsyrk_arg_t>(
        node, fun, {A, alpha, beta, C, Uplo, Trans, L, lda, ldc, M, N, K}, kLeafRecord);
  }
  const bool upper = Uplo != CblasLower, plain = Trans == CblasNoTrans;
  // Offsets here are in bytes because A and C are untyped: one row of op(A) is one element further
  // when plain, one whole column of lda elements otherwise.
  const idx e = type->size, step = plain ? e : idx{lda} * e;
  const Rows r = rows_of(upper, plain, M, N);
  // TransT is passed on rather than a fixed CblasTrans, so a conjugating TransT reaches the
  // rectangles as well.
  const auto ta = static_cast<CBLAS_TRANSPOSE>(plain ? CblasNoTrans : TransT);
  const auto tb = static_cast<CBLAS_TRANSPOSE>(plain ? TransT : CblasNoTrans);
  const std::array<Piece, 2> pieces = cut(code, upper, M, N, K, s1, s2);
  TVX_thread_node_t *kids[2];
  for (int w = 0; w < 2; ++w) {
    const Piece &p = pieces[w];
    const int t = w == 0 ? t1 : t2;
    // The split may give a side no thread; it still counts as one, and a negative count never
    // turns into a huge unsigned one.
    const unsigned pt = t < 1 ? 1u : static_cast<unsigned>(t);
    void *Cp = bytes_on(C, (p.i + p.j * ldc) * e);
    if (p.rect)
      kids[w] = TVX_Sgemm(type, child_id(node, w + 1), pt, attr, NB, ta, tb, p.m, p.n, L, alpha,
                          bytes_on(A, r.of_row(p.i) * step), lda, bytes_on(A, r.of_col(p.j) * step), lda, beta,
                          Cp, ldc);
    else
      kids[w] = TVX_Ssyrk(type, child_id(node, w + 1), pt, attr, NB, Uplo, Trans, TransT, p.m, p.n, p.k, L,
                          alpha, bytes_on(A, r.anchor(p.i, p.j) * step), lda, beta, Cp, ldc);
  }
  return qm::core::split_or_run(node, kids[0], kids[1]);
}

namespace qm::core {
namespace {

// One rectangle of a leaf: TVX_?gemmNT (or TN) over L, then the plain
// loops if it declined (reported, C as it was).
template <class T>
void rect(bool plain, int p, int q, int L, const T *alpha, const T *X, const T *Y, int lda, const T *beta, T *C,
          int ldc) {
  const int r = plain ? gemm_pair<T, Op::N, Op::T>(p, q, L, alpha, X, lda, Y, lda, beta, C, ldc)
                      : gemm_pair<T, Op::T, Op::N>(p, q, L, alpha, X, lda, Y, lda, beta, C, ldc);
  // The plain loops apply beta in full, which is right only because a declined GEMM has not scaled
  // C.
  if (r != 0)
    gemm_plain<T>(plain ? CblasNoTrans : CblasTrans, plain ? CblasTrans : CblasNoTrans, p, q, L, *alpha, X, lda,
                  Y, lda, *beta, C, ldc);
}

template <class T>
void syrk_leaf(const TVX_ptsyrk_arg_t &a) {
  const bool upper = a.Uplo != CblasLower, plain = a.Trans == CblasNoTrans;
  const Rows r = rows_of(upper, plain, a.M, a.N);
  // Counted in elements, unlike the byte step of TVX_Ssyrk, because A is typed here.
  const idx step = plain ? 1 : a.lda;
  const T *A = static_cast<const T *>(a.A), *alpha = static_cast<const T *>(a.alpha),
          *beta = static_cast<const T *>(a.beta);
  T *C = static_cast<T *>(a.C);
  auto row = [&](idx i) { return A + r.of_row(i) * step; };
  auto col = [&](idx j) { return A + r.of_col(j) * step; };
  auto at = [&](idx i, idx j) { return C + i + j * a.ldc; };
  auto gemm = [&](int p, int q, const T *X, const T *Y, T *Cp) {
    rect<T>(plain, p, q, a.L, alpha, X, Y, a.lda, beta, Cp, a.ldc);
  };
  auto syrk = [&](const T *D, T *Cp) {
    rank_k<T, false>(static_cast<CBLAS_UPLO>(a.Uplo), static_cast<CBLAS_TRANSPOSE>(a.Trans), a.K, a.L, alpha, D,
                     a.lda, beta, Cp, a.ldc);
  };
  const int M = a.M, N = a.N, K = a.K;
  if (upper) {
    // For M = 2, N = 3, K = 4 the upper form computes 2 x 4 at (0, 0), the 4 x 4 triangle at (2,
    // 0) and 6 x 3 at (0, 4). The lower form computes 6 x 3 at (0, 0), the triangle at (0, 3) and
    // 2 x 4 at (4, 3).
    if (M > 0 && K > 0) gemm(M, K, row(0), col(0), at(0, 0));
    // Row M and column 0 meet on the diagonal, so row(M) equals col(0) and one operand address
    // serves both factors.
    syrk(row(M), at(M, 0));
    if (M + K > 0 && N > 0) gemm(M + K, N, row(0), col(K), at(0, K));
  } else {
    if (N > 0 && K + M > 0) gemm(K + M, N, row(0), col(0), at(0, 0));
    syrk(row(0), at(0, N));
    if (M > 0 && K > 0) gemm(M, K, row(K), col(N), at(K, N));
  }
}

}  // namespace

template <class T>
void *ptsyrk0(void *p) {
  auto *node = static_cast<TVX_thread_node_t *>(p);
  TVX_wait_tree(node);
  // The piece of C is fully written before the node signals.
  syrk_leaf<T>(*static_cast<const TVX_ptsyrk_arg_t *>(node->arg));
  TVX_signal_tree(node);
  return nullptr;
}

template <class T>
TVX_thread_node_t *ptsyrk_nt(int nthreads, pthread_attr_t *attr, CBLAS_UPLO Uplo, CBLAS_TRANSPOSE Trans, int N,
                             int K, const T *alpha, const T *A, int lda, const T *beta, T *C, int ldc) {
  constexpr int nb = Prec<T>::nb;
  const unsigned threads = static_cast<unsigned>(usable_threads(nthreads));
  // Counted in double, since the product of three block counts could overflow an int. In single
  // complex N = 200, K = 100 gives 3·3·2 = 18 blocks, while N = 160, K = 80 gives 4 and stays
  // serial.
  const double nbN = static_cast<double>((idx{N} + nb - 1) / nb), nbK = static_cast<double>((idx{K} + nb - 1) / nb);
  const double blocks = nbN * nbN * nbK;
  if (blocks > 4.0 && threads > 1) {
    // With 18 blocks, 32 allowed threads shrink to 18 and 8 stay 8. The comparison comes first, so
    // only a count below threads is converted to unsigned.
    const unsigned tree = blocks >= threads ? threads : static_cast<unsigned>(std::floor(blocks + 0.5));
    TVX_ptl3type_t type;
    ptl3settype<T>(&type);
    // The root is the trapezoid with M = N = 0: the full triangle is one diagonal block of order
    // N.
    TVX_thread_node_t *root =
        TVX_Ssyrk(&type, 0, tree, attr, nb, Uplo, Trans, CblasTrans, 0, 0, N, K, alpha, A, lda, beta, C, ldc);
    TVX_thread_tree(root, attr);
    return root;
  }
  const T al = *alpha, be = *beta;
  rank_k<T, false>(Uplo, Trans, N, K, &al, A, lda, &be, C, ldc);
  return nullptr;
}

template <class T>
void ptsyrk_on(int nthreads, CBLAS_UPLO Uplo, CBLAS_TRANSPOSE Trans, int N, int K, const T *alpha, const T *A,
               int lda, const T *beta, T *C, int ldc) {
  if (N <= 0) return;
  const T al = *alpha;
  T be = *beta;
  const bool beta_one = be.real == 1 && be.imag == 0;
  // With no product to add, A is not read.
  if ((al.real == 0 && al.imag == 0) || K <= 0) {
    if (!beta_one) matrix::pttrscal<T>(Uplo, N, N, &be, C, ldc);
    return;
  }
  // The update adds onto exact zeros: nothing C held (NaN included) survives.
  if (be.real == 0 && be.imag == 0) {
    matrix::pttrscal<T>(Uplo, N, N, &be, C, ldc);
    be = T{1, 0};
  }
  pthread_attr_t attr;
  TVX_thread_init(&attr);
  // The tree points at al and be in this frame, so the join has to come before the return.
  TVX_thread_node_t *root = ptsyrk_nt<T>(nthreads, &attr, Uplo, Trans, N, K, &al, A, lda, &be, C, ldc);
  TVX_join_tree(root);
  TVX_free_tree(root);
  TVX_thread_exit(&attr);
}

template <class T>
void ptsyrk(CBLAS_UPLO Uplo, CBLAS_TRANSPOSE Trans, int N, int K, const T *alpha, const T *A, int lda,
            const T *beta, T *C, int ldc) {
  ptsyrk_on<T>(MORVA_NTHREADS(), Uplo, Trans, N, K, alpha, A, lda, beta, C, ldc);
}

template <class T>
void ptsyrk_same_array(int Trans, int N, int K, const T *alpha, const T *A, int lda, const T *beta, T *C,
                       int ldc) {
  // Any Trans but CblasNoTrans becomes a plain transpose, CblasConjTrans included.
  ptsyrk<T>(CblasUpper, Trans == CblasNoTrans ? CblasNoTrans : CblasTrans, N, K, alpha, A, lda, beta, C, ldc);
  // Needs the finished upper triangle, which ptsyrk guarantees by joining its tree before it
  // returns.
  matrix::syreflect<T>(CblasUpper, N, C, ldc);
}

// The header only declares these templates, so a further precision needs its own line here to
// link.
#define QM_PTSYRK(T)                                                                                               \
  template void ptsyrk<T>(CBLAS_UPLO, CBLAS_TRANSPOSE, int, int, const T *, const T *, int, const T *, T *, int); \
  template void ptsyrk_on<T>(int, CBLAS_UPLO, CBLAS_TRANSPOSE, int, int, const T *, const T *, int, const T *,     \
                             T *, int);                                                                            \
  template TVX_thread_node_t *ptsyrk_nt<T>(int, pthread_attr_t *, CBLAS_UPLO, CBLAS_TRANSPOSE, int, int,          \
                                           const T *, const T *, int, const T *, T *, int);                       \
  template void *ptsyrk0<T>(void *);                                                                               \
  template void ptsyrk_same_array<T>(int, int, int, const T *, const T *, int, const T *, T *, int);
QM_PTSYRK(ccomplex)
QM_PTSYRK(zcomplex)
#undef QM_PTSYRK

}  // namespace qm::core
