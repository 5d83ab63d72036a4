// The threaded core trees under test: a whole update or product run on a
// given number of threads, the kinds of node a built tree holds, and the
// workspaces of its K cuts made garbage before it starts.
#pragma once

#include <limits>

#include "core/ptgemm.h"
#include "core/ptsyrk.h"
#include "core_util.h"
#include "matrix/ptgeadd.h"

namespace coretest {

template <class T>
constexpr TVX_thread_fn kAdd0 = std::is_same_v<T, ccomplex> ? &TVX_cptgeadd0 : &TVX_zptgeadd0;
template <class T>
constexpr TVX_thread_fn kGemm0 = &qm::core::ptgemm0<T>;
template <class T>
constexpr TVX_thread_fn kSyrk0 = &qm::core::ptsyrk0<T>;

// Nodes of a tree by kind.
struct TreeCount {
  int syrk = 0, gemm = 0, add = 0, split = 0;
  int workers() const { return syrk + gemm + add; }
};
template <class T>
void count_into(const TVX_thread_node_t *n, TreeCount &c) {
  if (n == nullptr) return;
  if (n->fun == nullptr) ++c.split;
  else if (n->fun == kAdd0<T>) ++c.add;
  else if (n->fun == kGemm0<T>) ++c.gemm;
  else if (n->fun == kSyrk0<T>) ++c.syrk;
  count_into<T>(n->left, c);
  count_into<T>(n->right, c);
}
template <class T>
TreeCount count_tree(const TVX_thread_node_t *root) {
  TreeCount c;
  count_into<T>(root, c);
  return c;
}

// Fills the workspace of every K cut with NaN.
template <class T>
void poison_workspaces(TVX_thread_node_t *n) {
  if (n == nullptr) return;
  if (n->fun == kAdd0<T>) {
    const auto *r = static_cast<const TVX_ptgeadd_arg_t *>(n->arg);
    T *W = static_cast<T *>(r->W);
    const auto nan = std::numeric_limits<decltype(W->real)>::quiet_NaN();
    for (idx k = 0; k < idx{r->ldw} * r->N; ++k) W[k] = {nan, nan};
  }
  poison_workspaces<T>(n->left);
  poison_workspaces<T>(n->right);
}

// Starts a built tree, joins it and frees it.
inline void run_tree(TVX_thread_node_t *root) {
  pthread_attr_t attr;
  TVX_thread_init(&attr);
  TVX_thread_tree(root, &attr);
  TVX_join_tree(root);
  TVX_free_tree(root);
  TVX_thread_exit(&attr);
}

// A built, not started tree handed to `inspect` before it runs; the
// decision routine's result. `decide(attr)` returns the root.
template <class Decide, class Inspect>
bool decide_and_run(Decide decide, Inspect inspect) {
  pthread_attr_t attr;
  TVX_thread_init(&attr);
  TVX_thread_node_t *root = decide(&attr);
  inspect(root);
  TVX_join_tree(root);
  TVX_free_tree(root);
  TVX_thread_exit(&attr);
  return root != nullptr;
}

// Small integers: every sum in these tests is exact in any order.
template <class T>
void fill_ints(Mat<T> &m, unsigned seed) {
  std::mt19937 g(seed);
  std::uniform_int_distribution<int> d(-3, 3);
  for (int j = 0; j < m.cols(); ++j)
    for (int i = 0; i < m.rows(); ++i) m(i, j) = mk<T>(d(g), d(g));
}

template <class T>
void fill_nan(Mat<T> &m) {
  m.fill(mk<T>(kNaN, kNaN));
}

// op(A)·op(A)^T of a stored A (NoTrans: A is n x k, else k x n).
inline LMat gram(const LMat &A, int trans) {
  const LMat op = trans == CblasNoTrans ? A : A.t(false);
  return op * op.t(false);
}

}  // namespace coretest
