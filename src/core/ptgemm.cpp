/*
 * Decides between a serial product and a thread tree, and builds that tree by halving the product
 * recursively. TVX_Sgemm cuts one dimension per level, passes each half its share of the threads,
 * and ends in leaves that run gemm_complete. Cuts of M or N give halves that write separate parts
 * of C, whereas a K cut makes both halves contribute to the same elements and so needs a workspace
 * and an add node. Workers wait for their children, compute, then signal, which orders each add
 * after its halves.
 */
#include "core/ptgemm.h"

#include <cmath>

#include "common/thread_limits.h"
#include "core/gemm.h"
#include "core/gemm_plain.h"
#include "core/precision.h"
#include "core/tree_build.h"
#include "matrix/splitters.h"

namespace {

using qm::idx;
using qm::core::bytes_on;
using qm::core::child_id;

constexpr const char *kPath = "BLAS/Tuned/Auxiliary Routines/Intel/TVX_Sgemm";
constexpr qm::FailureSite kLeafRecord{kPath, "a_mm != ((void *)0)", 170};
constexpr qm::FailureSite kAddRecord{kPath, "a_add != ((void *)0)", 160};

// The add node of a K cut, owning W; without its record or node the two
// halves run here and the add follows them.
TVX_thread_node_t *add(const TVX_ptl3type_t *type, int node, TVX_thread_node_t *first,
                       TVX_thread_node_t *second, qm::platform::AlignedBlock W, const TVX_ptgeadd_arg_t &args) {
  auto *record = static_cast<TVX_ptgeadd_arg_t *>(qm::platform::ws_malloc(sizeof(TVX_ptgeadd_arg_t)));
  if (record == nullptr) {
    qm::report_internal(kAddRecord);
  } else {
    *record = args;
    if (TVX_thread_node_t *n = TVX_init_node(node, first, second, W.raw, nullptr, type->geadd0, record))
      return n;
    qm::platform::ws_free(record);
  }
  // Both halves must be finished before the add, which reads W from the second and updates the C
  // left by the first. W is freed only after that, and null tells the parent that nothing here is
  // left to run.
  qm::core::run_subtree_on_caller(first);
  qm::core::run_subtree_on_caller(second);
  TVX_ptgeadd_arg_t now = args;
  qm::core::run_on_caller(type->geadd0, &now);
  qm::platform::ws_free(W.raw);
  return nullptr;
}

}  // namespace

TVX_thread_node_t *TVX_Sgemm(const TVX_ptl3type_t *type, int node, unsigned threads, pthread_attr_t *attr,
                             int NB, CBLAS_TRANSPOSE TA, CBLAS_TRANSPOSE TB, int M, int N, int K,
                             const void *alpha, const void *A, int lda, const void *B, int ldb,
                             const void *beta, void *C, int ldc) {
  if (M <= 0 || N <= 0) return nullptr;
  // A piece with work is never dropped for want of a thread.
  if (threads == 0) threads = 1;
  const idx e = type->size;
  unsigned mt1 = 0, mt2 = 0, nt1 = 0, nt2 = 0, kt1 = 0, kt2 = 0;
  int m1 = 0, m2 = 0, n1 = 0, n2 = 0, k1 = 0, k2 = 0;
  double mimb = 0, nimb = 0, kimb = 0;
  // All three cuts are tried up front because the choice between M and N compares their
  // imbalances: 0.10 for M against 0.25 for N cuts M.
  const bool cut_m = TVX_1dsplit(threads, M, NB, &mt1, &mt2, &m1, &m2, &mimb) == kSplit1d;
  const bool cut_n = TVX_1dsplit(threads, N, NB, &nt1, &nt2, &n1, &n2, &nimb) == kSplit1d;
  const bool cut_k = TVX_1dsplit(threads, K, NB, &kt1, &kt2, &k1, &k2, &kimb) == kSplit1d;

  if (cut_m && (!cut_n || nimb > mimb)) {
    // Moving down one row of op(A) is one element in A, or a whole column when A is transposed.
    // With e = 8, lda = 500 and m1 = 160 the second half starts 1280 or 640000 bytes in.
    const idx a_step = TA == CblasNoTrans ? e : idx{lda} * e;
    TVX_thread_node_t *first = TVX_Sgemm(type, child_id(node, 1), mt1, attr, NB, TA, TB, m1, N, K, alpha, A, lda,
                                         B, ldb, beta, C, ldc);
    TVX_thread_node_t *second = TVX_Sgemm(type, child_id(node, 2), mt2, attr, NB, TA, TB, m2, N, K, alpha,
                                          bytes_on(A, m1 * a_step), lda, B, ldb, beta, bytes_on(C, m1 * e), ldc);
    return qm::core::split_or_run(node, first, second);
  }
  if (cut_n) {
    // The rule for A is mirrored: a column of op(B) is a column of B, or a row when transposed.
    // Each half applies beta to its own columns of C, so no element is scaled twice.
    const idx b_step = TB == CblasNoTrans ? idx{ldb} * e : e;
    TVX_thread_node_t *first = TVX_Sgemm(type, child_id(node, 1), nt1, attr, NB, TA, TB, M, n1, K, alpha, A, lda,
                                         B, ldb, beta, C, ldc);
    TVX_thread_node_t *second =
        TVX_Sgemm(type, child_id(node, 2), nt2, attr, NB, TA, TB, M, n2, K, alpha, A, lda, bytes_on(B, n1 * b_step),
                  ldb, beta, bytes_on(C, n1 * idx{ldc} * e), ldc);
    return qm::core::split_or_run(node, first, second);
  }
  if (cut_k) {
    // The element count is formed in size_t, as M * N could overflow int. If no workspace is
    // obtained, control falls through to the leaf below, which computes the undivided product.
    const qm::platform::AlignedBlock W = qm::platform::ws_aligned(static_cast<std::size_t>(M) * N, e, 32);
    if (W.data != nullptr) {
      // K runs along the columns of op(A) and the rows of op(B), so the steps are the reverse of
      // those in the M and N cuts.
      const idx a_step = TA == CblasNoTrans ? idx{lda} * e : e, b_step = TB == CblasNoTrans ? e : idx{ldb} * e;
      TVX_thread_node_t *first = TVX_Sgemm(type, child_id(node, 1), kt1, attr, NB, TA, TB, M, N, k1, alpha, A,
                                           lda, B, ldb, beta, C, ldc);
      // This half leaves alpha out, because the add multiplies W by it; passing alpha here as well
      // would apply it twice. W is packed tightly, with leading dimension M.
      TVX_thread_node_t *second =
          TVX_Sgemm(type, child_id(node, 2), kt2, attr, NB, TA, TB, M, N, k2, type->one, bytes_on(A, k1 * a_step),
                    lda, bytes_on(B, k1 * b_step), ldb, type->zero, W.data, M);
      // C enters the add with factor one, since the first half has already applied beta.
      return add(type, node, first, second, W, {alpha, type->one, W.data, C, M, ldc, M, N});
    }
  }
  return qm::core::leaf_or_run<TVX_ptgemm_arg_t>(node, type->gemm0, {A, alpha, B, beta, C, TA, TB, K, lda, ldb, ldc, M, N},
                                                 kLeafRecord);
}

namespace qm::core {

template <class T>
void gemm_complete(CBLAS_TRANSPOSE TA, CBLAS_TRANSPOSE TB, int M, int N, int K, const T *alpha, const T *A,
                   int lda, const T *B, int ldb, const T *beta, T *C, int ldc) {
  const T al = *alpha, be = *beta;
  // A nonzero status means gemm declined and left C as it was, so the plain loops can still apply
  // beta from the start.
  if (gemm_status<T>(TA, TB, M, N, K, &al, A, lda, B, ldb, &be, C, ldc) != 0)
    gemm_plain<T>(TA, TB, M, N, K, al, A, lda, B, ldb, be, C, ldc);
}

template <class T>
void *ptgemm0(void *p) {
  auto *node = static_cast<TVX_thread_node_t *>(p);
  // The wait comes before any work and the signal after the last write to C, because a parent may
  // begin its add as soon as its children have signalled.
  TVX_wait_tree(node);
  const auto *r = static_cast<const TVX_ptgemm_arg_t *>(node->arg);
  gemm_complete<T>(r->TA, r->TB, r->M, r->N, r->K, static_cast<const T *>(r->alpha), static_cast<const T *>(r->A),
                   r->lda, static_cast<const T *>(r->B), r->ldb, static_cast<const T *>(r->beta),
                   static_cast<T *>(r->C), r->ldc);
  TVX_signal_tree(node);
  return nullptr;
}

template <class T>
TVX_thread_node_t *ptgemm_nt(int nthreads, pthread_attr_t *attr, CBLAS_TRANSPOSE TA, CBLAS_TRANSPOSE TB,
                             int M, int N, int K, const void *alpha, const void *A, int lda, const void *B,
                             int ldb, const void *beta, void *C, int ldc) {
  constexpr int nb = Prec<T>::nb;
  const unsigned threads = static_cast<unsigned>(usable_threads(nthreads));
  // Rounds up to whole blocks: with nb = 80, a dimension of 200 counts as 3 and one of 0 as 0. The
  // counts are doubles, so their product cannot overflow an integer.
  auto count = [](int x) { return static_cast<double>((idx{x} + nb - 1) / nb); };
  const double blocks = count(M) * count(N) * count(K);
  // Adds up three truth values. For nb = 80, a 100 x 60 x 50 product has two dimensions within a
  // block and 2 blocks in all, so it runs serially.
  const bool small = (M <= nb) + (N <= nb) + (K <= nb) >= 2 && blocks < 256.0;
  // No block at all (K = 0, or an empty C) would ask for no thread and
  // drop the product, beta included: it is serial too.
  if (blocks < 1 || ((threads < 2 || blocks <= 4.0) && small)) {
    gemm_complete<T>(TA, TB, M, N, K, static_cast<const T *>(alpha), static_cast<const T *>(A), lda,
                     static_cast<const T *>(B), ldb, static_cast<const T *>(beta), static_cast<T *>(C), ldc);
    return nullptr;
  }
  // Threads beyond the number of blocks would find no work: 6 blocks with 16 threads available ask
  // for 6.
  const unsigned tree = blocks >= threads ? threads : static_cast<unsigned>(std::floor(blocks + 0.5));
  TVX_ptl3type_t type;
  ptl3settype<T>(&type);
  TVX_thread_node_t *root =
      TVX_Sgemm(&type, 0, tree, attr, nb, TA, TB, M, N, K, alpha, A, lda, B, ldb, beta, C, ldc);
  TVX_thread_tree(root, attr);
  return root;
}

// ptgemm_nt is instantiated through the function type that the type record's slot uses, so a
// signature that drifts from that type fails to compile.
#define QM_PTGEMM(T)                                                                                             \
  template TVX_ptgemm_nt_t ptgemm_nt<T>;                                                                         \
  template void *ptgemm0<T>(void *);                                                                             \
  template void gemm_complete<T>(CBLAS_TRANSPOSE, CBLAS_TRANSPOSE, int, int, int, const T *, const T *, int,     \
                                 const T *, int, const T *, T *, int);
QM_PTGEMM(ccomplex)
QM_PTGEMM(zcomplex)
#undef QM_PTGEMM

}  // namespace qm::core
