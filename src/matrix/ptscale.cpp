/*
 * Scales or zeroes a matrix on a thread tree when it is large enough, and serially otherwise. The
 * general drivers drop trivial calls and hand run_tree a decider, which either does the work at
 * once and returns null or starts a tree whose leaves run ptgescal0 or ptgezero0. The leaves get
 * beta by pointer, so it must live until run_tree has joined. The trapezoid and Hermitian scales
 * go straight to trscal and hescal.
 */
#include "matrix/ptscale.h"

#include "frame/threads.h"
#include "matrix/blocksize.h"
#include "matrix/gescal.h"
#include "matrix/tree_builders.h"
#include "matrix/trscal.h"

namespace qm::matrix {

namespace {

// Blocks above which a tree pays for its threads.
template <class T>
constexpr double kTreeBlocks = is_cplx<T> ? 4 : 8;

// Threads for a rectangle of `blocks` blocks, or 0 when it runs serially.
template <class T>
unsigned tree_threads(unsigned nthreads, int M, int N) {
  constexpr int nb = kNB<T>;
  // Partial blocks count as whole ones: M = 2*nb+1 and N = 3*nb give 3 * 3 = 9 blocks, enough for
  // a real tree, and 16 usable threads are then cut to 9.
  const double blocks =
      static_cast<double>((idx{M} + nb - 1) / nb) * static_cast<double>((idx{N} + nb - 1) / nb);
  const unsigned n = static_cast<unsigned>(usable_threads(nthreads));
  // Both sides must exceed nb, so a tree has at least 2 * 2 blocks to share; a complex matrix of
  // exactly 4 still runs serially.
  if (!(blocks > kTreeBlocks<T> && n >= 2 && nb < M && nb < N)) return 0;
  return blocks < n ? static_cast<unsigned>(blocks) : n;
}

// Turns a stored scalar into the form Scal<T> wants: the value for real types, the same pointer
// for complex ones, whose target must outlive the use.
template <class T>
Scal<T> pass(const T *beta) {
  if constexpr (is_cplx<T>)
    return beta;
  else
    return *beta;
}

// Runs a driver's decider between the attribute set-up and the join.
template <class Decide>
void run_tree(Decide decide) {
  pthread_attr_t attr;
  TVX_thread_init(&attr);
  TVX_thread_node_t *root = decide(static_cast<unsigned>(usable_threads(MORVA_NTHREADS())), &attr);
  // The join precedes the free because running workers still use their nodes and records. root is
  // null when the decider worked serially.
  TVX_join_tree(root);
  TVX_free_tree(root);
  TVX_thread_exit(&attr);
}

}  // namespace

// Each leaf runs the whole gescal dispatch on its own block, so a zero beta clears the matrix in
// parallel too.
template <class T>
void *ptgescal0(void *p) {
  auto *node = static_cast<TVX_thread_node_t *>(p);
  TVX_wait_tree(node);
  const auto *r = static_cast<const TVX_ptscal_arg_t *>(node->arg);
  gescal<T>(r->M, r->N, pass<T>(static_cast<const T *>(r->beta)), static_cast<T *>(r->A), r->lda);
  // Signalled last, since a waiter takes it to mean that this block is finished.
  TVX_signal_tree(node);
  return nullptr;
}

template <class T>
void *ptgezero0(void *p) {
  auto *node = static_cast<TVX_thread_node_t *>(p);
  TVX_wait_tree(node);
  const auto *r = static_cast<const TVX_ptzero_arg_t *>(node->arg);
  gezero<T>(r->M, r->N, static_cast<T *>(r->A), r->lda);
  TVX_signal_tree(node);
  return nullptr;
}

// Hands the builder the beta pointer, not a copy, so callers must keep beta alive and unchanged
// until they have joined the returned root.
template <class T>
TVX_thread_node_t *ptgescal_nt(unsigned nthreads, pthread_attr_t *attr, int M, int N, const T *beta,
                               T *A, int lda) {
  const unsigned threads = tree_threads<T>(nthreads, M, N);
  if (threads == 0) {
    gescal<T>(M, N, pass<T>(beta), A, lda);
    return nullptr;
  }
  const TVX_ptscal_type_t type{static_cast<int>(sizeof(T)), &ptgescal0<T>};
  TVX_thread_node_t *root = TVX_Sgescal(&type, 0, threads, attr, kNB<T>, M, N, beta, A, lda);
  TVX_thread_tree(root, attr);
  return root;
}

template <class T>
TVX_thread_node_t *ptgezero_nt(unsigned nthreads, pthread_attr_t *attr, int M, int N, T *A,
                               int lda) {
  const unsigned threads = tree_threads<T>(nthreads, M, N);
  if (threads == 0) {
    gezero<T>(M, N, A, lda);
    return nullptr;
  }
  const TVX_ptscal_type_t type{static_cast<int>(sizeof(T)), &ptgezero0<T>};
  TVX_thread_node_t *root = TVX_Sgezero(&type, 0, threads, attr, kNB<T>, M, N, A, lda);
  TVX_thread_tree(root, attr);
  return root;
}

// Keeps the shape of a decider but ignores thread count and attributes; the work is done on
// return, so null leaves nothing to join.
template <class T>
TVX_thread_node_t *pttrscal_nt(unsigned, pthread_attr_t *, int Uplo, int M, int N, const T *beta,
                               T *A, int lda) {
  trscal<T>(Uplo, M, N, pass<T>(beta), A, lda);
  return nullptr;
}

template <class T>
TVX_thread_node_t *pthescal_nt(unsigned, pthread_attr_t *, int Uplo, int M, int N,
                               const real_t<T> *beta, T *A, int lda) {
  hescal<T>(Uplo, M, N, *beta, A, lda);
  return nullptr;
}

template <class T>
void ptgescal(int M, int N, Scal<T> beta, T *A, int lda) {
  // The leaves share this copy: a beta inside A must not change under them.
  const T b = load(beta);
  // A beta of one leaves before any thread set-up; a zero beta goes on, and gescal zeroes A.
  if (M <= 0 || N <= 0 || classify(b) == Sc::One) return;
  run_tree(
      [&](unsigned n, pthread_attr_t *attr) { return ptgescal_nt<T>(n, attr, M, N, &b, A, lda); });
}

template <class T>
void ptgezero(int M, int N, T *A, int lda) {
  if (M <= 0 || N <= 0) return;
  run_tree([&](unsigned n, pthread_attr_t *attr) { return ptgezero_nt<T>(n, attr, M, N, A, lda); });
}

template <class T>
void pttrscal(int Uplo, int M, int N, Scal<T> beta, T *A, int lda) {
  const T b = load(beta);
  if (M < 1 || N < 1 || classify(b) == Sc::One) return;
  trscal<T>(Uplo, M, N, pass<T>(&b), A, lda);
}

// Unlike pttrscal, does not return early on a beta of one but leaves that case to hescal.
template <class T>
void pthescal(int Uplo, int M, int N, real_t<T> beta, T *A, int lda) {
  if (M < 1 || N < 1) return;
  hescal<T>(Uplo, M, N, beta, A, lda);
}

// Every named member, per precision.
template decltype(ptgescal<float>) ptgescal<float>;
// decltype takes the signature from the template itself, so one form serves beta by value and by
// pointer. The bodies are in this source, so a new precision needs its own set of lines here.
template decltype(ptgezero<float>) ptgezero<float>;
template decltype(pttrscal<float>) pttrscal<float>;
template decltype(ptgescal_nt<float>) ptgescal_nt<float>;
template decltype(ptgezero_nt<float>) ptgezero_nt<float>;
template decltype(pttrscal_nt<float>) pttrscal_nt<float>;
template decltype(ptgescal0<float>) ptgescal0<float>;
template decltype(ptgezero0<float>) ptgezero0<float>;
template decltype(ptgescal<double>) ptgescal<double>;
template decltype(ptgezero<double>) ptgezero<double>;
template decltype(pttrscal<double>) pttrscal<double>;
template decltype(ptgescal_nt<double>) ptgescal_nt<double>;
template decltype(ptgezero_nt<double>) ptgezero_nt<double>;
template decltype(pttrscal_nt<double>) pttrscal_nt<double>;
template decltype(ptgescal0<double>) ptgescal0<double>;
template decltype(ptgezero0<double>) ptgezero0<double>;
template decltype(ptgescal<ccomplex>) ptgescal<ccomplex>;
template decltype(ptgezero<ccomplex>) ptgezero<ccomplex>;
template decltype(pttrscal<ccomplex>) pttrscal<ccomplex>;
template decltype(ptgescal_nt<ccomplex>) ptgescal_nt<ccomplex>;
template decltype(ptgezero_nt<ccomplex>) ptgezero_nt<ccomplex>;
template decltype(pttrscal_nt<ccomplex>) pttrscal_nt<ccomplex>;
template decltype(ptgescal0<ccomplex>) ptgescal0<ccomplex>;
template decltype(ptgezero0<ccomplex>) ptgezero0<ccomplex>;
template decltype(ptgescal<zcomplex>) ptgescal<zcomplex>;
template decltype(ptgezero<zcomplex>) ptgezero<zcomplex>;
template decltype(pttrscal<zcomplex>) pttrscal<zcomplex>;
template decltype(ptgescal_nt<zcomplex>) ptgescal_nt<zcomplex>;
template decltype(ptgezero_nt<zcomplex>) ptgezero_nt<zcomplex>;
template decltype(pttrscal_nt<zcomplex>) pttrscal_nt<zcomplex>;
template decltype(ptgescal0<zcomplex>) ptgescal0<zcomplex>;
template decltype(ptgezero0<zcomplex>) ptgezero0<zcomplex>;
template void pthescal<ccomplex>(int, int, int, float, ccomplex *, int);
template void pthescal<zcomplex>(int, int, int, double, zcomplex *, int);
template TVX_thread_node_t *pthescal_nt<ccomplex>(unsigned, pthread_attr_t *, int, int, int,
                                                  const float *, ccomplex *, int);
template TVX_thread_node_t *pthescal_nt<zcomplex>(unsigned, pthread_attr_t *, int, int, int,
                                                  const double *, zcomplex *, int);

}  // namespace qm::matrix
