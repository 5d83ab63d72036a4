/*
 * Exercises trees of worker threads: building nodes, starting, joining, walking and freeing them.
 * The tests that start workers keep one order: TVX_thread_init, TVX_init_node from the leaves up,
 * TVX_thread_tree, TVX_join_tree, then TVX_free_tree and TVX_thread_exit. Sums pass up the tree
 * through the SumRecord in each worker's arg, while g_ran and g_running count workers across
 * threads. Other tests make allocation or thread creation fail and check the errors reported.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "matrix/thread_tree.h"
#include "platform/workspace.h"
#include "support/alloc_fail.h"
#include "support/child.h"
#include "support/recorder.h"

namespace {

constexpr const char *kInitNode = "BLAS/Tuned/Auxiliary Routines/Intel/TVX_init_node";
constexpr const char *kThreadTree = "BLAS/Tuned/Auxiliary Routines/Intel/TVX_thread_tree";

// Atomic because workers on several threads update them. Tests that read g_ran reset it first;
// g_running falls back to zero by itself.
std::atomic<int> g_running{0}, g_ran{0};

// Each worker's record: its own number and, once done, the sum of the
// numbers of its subtree, read from its children after the wait.
struct SumRecord {
  int value;
  long sum;
  pthread_t thread;
};

void *sum_worker(void *p) {
  auto *node = static_cast<TVX_thread_node_t *>(p);
  g_running.fetch_add(1);
  // Returns once the children have signalled, so their sums are final when read below.
  TVX_wait_tree(node);
  auto *r = static_cast<SumRecord *>(node->arg);
  r->sum = r->value;
  for (TVX_thread_node_t *c : {node->left, node->right})
    if (c != nullptr) r->sum += static_cast<SumRecord *>(c->arg)->sum;
  r->thread = pthread_self();
  g_ran.fetch_add(1);
  g_running.fetch_sub(1);
  // Has to come last: the parent may read this record as soon as the signal is out, so sum must be
  // written by then.
  TVX_signal_tree(node);
  return nullptr;
}

SumRecord *record(int value) {
  // Comes from the workspace allocator because the node takes over arg and TVX_free_tree releases
  // it. The sum stays -1 until the worker has run.
  auto *r = static_cast<SumRecord *>(qm::platform::ws_malloc(sizeof(SumRecord)));
  *r = {value, -1, {}};
  return r;
}

// A full tree of workers of the given depth, numbered as the builders do.
TVX_thread_node_t *worker_tree(int id, int depth) {
  // The children of id are 2 * id + 1 and 2 * id + 2, so a full tree has ids from 0 without gaps.
  // Depth d gives 2^(d+1) - 1 nodes: depth 2 has ids 0 to 6 and values 1 to 7, which add up to 28.
  TVX_thread_node_t *l = depth > 0 ? worker_tree(2 * id + 1, depth - 1) : nullptr;
  TVX_thread_node_t *r = depth > 0 ? worker_tree(2 * id + 2, depth - 1) : nullptr;
  return TVX_init_node(id, l, r, nullptr, nullptr, &sum_worker, record(id + 1));
}

long count_workers(TVX_thread_node_t *n) {
  // A split node has a null fun and adds nothing itself, but its children are still counted.
  return n == nullptr ? 0 : (n->fun != nullptr) + count_workers(n->left) + count_workers(n->right);
}

TEST(ThreadTree, EveryWorkerRunsOnItsOwnThreadAndParentsSeeChildren) {
  for (int depth : {0, 1, 3, 5}) {
    g_ran = 0;
    pthread_attr_t attr;
    TVX_thread_init(&attr);
    TVX_thread_node_t *root = worker_tree(0, depth);
    const long nodes = count_workers(root);
    TVX_thread_tree(root, &attr);
    TVX_join_tree(root);
    EXPECT_EQ(g_running.load(), 0);
    EXPECT_EQ(g_ran.load(), nodes);
    const auto *r = static_cast<SumRecord *>(root->arg);
    // Depth 5 has 63 workers, so the root must arrive at 63 * 64 / 2 = 2016; a parent that read
    // too early would pick up a -1.
    EXPECT_EQ(r->sum, nodes * (nodes + 1) / 2) << depth;  // ids 0..nodes-1, values 1..nodes
    EXPECT_FALSE(pthread_equal(r->thread, pthread_self()));
    EXPECT_EQ(root->count, 1);
    TVX_free_tree(root);
    TVX_thread_exit(&attr);
  }
}

TEST(ThreadTree, SplitRootStartsOnlyItsTwoLeaves) {
  g_ran = 0;
  pthread_attr_t attr;
  TVX_thread_init(&attr);
  TVX_thread_node_t *l =
      TVX_init_node(1, nullptr, nullptr, nullptr, nullptr, &sum_worker, record(5));
  TVX_thread_node_t *r =
      TVX_init_node(2, nullptr, nullptr, nullptr, nullptr, &sum_worker, record(7));
  TVX_thread_node_t *root = TVX_init_node(0, l, r, nullptr, nullptr, nullptr, nullptr);
  TVX_thread_tree(root, &attr);
  TVX_join_tree(root);
  EXPECT_EQ(g_ran.load(), 2);
  EXPECT_EQ(static_cast<SumRecord *>(l->arg)->sum, 5);
  EXPECT_EQ(static_cast<SumRecord *>(r->arg)->sum, 7);
  EXPECT_EQ(root->count, 0);  // a split node is never signalled
  TVX_free_tree(root);
  TVX_thread_exit(&attr);
}

void *result_worker(void *p) {
  auto *node = static_cast<TVX_thread_node_t *>(p);
  TVX_wait_tree(node);
  TVX_signal_tree(node);
  return node;
}

TEST(ThreadTree, JoinStoresTheResultWhereValPoints) {
  pthread_attr_t attr;
  TVX_thread_init(&attr);
  void *result = nullptr;
  // val points at a local of this test, so freeing the tree must leave it alone.
  TVX_thread_node_t *n =
      TVX_init_node(0, nullptr, nullptr, nullptr, &result, &result_worker, nullptr);
  TVX_thread_tree(n, &attr);
  TVX_join_tree(n);
  EXPECT_EQ(result, n);
  TVX_free_tree(n);
  TVX_thread_exit(&attr);
}

TEST(ThreadTree, NullRootDoesNothing) {
  pthread_attr_t attr;
  TVX_thread_init(&attr);
  TVX_thread_tree(nullptr, &attr);
  TVX_join_tree(nullptr);
  TVX_free_tree(nullptr);
  TVX_apply_tree(nullptr, [](TVX_thread_node_t *) { FAIL(); });
  TVX_thread_exit(&attr);
}

// The visitor receives only the node and captures nothing, so the ids are collected in a global.
std::vector<int> g_order;
TEST(ThreadTree, WalksArePostOrderAndFreeOwnedBlocks) {
  // 0 with children 1 (children 3, 4) and 2; node 1 owns work and arg.
  auto leaf = [](int id) {
    return TVX_init_node(id, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  };
  TVX_thread_node_t *one = TVX_init_node(1, leaf(3), leaf(4), qm::platform::ws_malloc(64), nullptr,
                                         nullptr, qm::platform::ws_malloc(16));
  TVX_thread_node_t *root = TVX_init_node(0, one, leaf(2), nullptr, nullptr, nullptr, nullptr);
  g_order.clear();
  TVX_apply_tree(root, [](TVX_thread_node_t *n) { g_order.push_back(n->id); });
  EXPECT_EQ(g_order, (std::vector<int>{3, 4, 1, 2, 0}));
  TVX_apply_tree(root, nullptr);
  TVX_free_tree(root);  // the sanitizer build checks that nothing leaks
}

TEST(ThreadTree, FailedNodeAllocationIsReported) {
  qmtest::ErrorRecorder rec;
  // Allocated before the failures are switched on, so that it is the node's own allocation that
  // fails.
  void *arg = qm::platform::ws_malloc(8);
  {
    qmtest::FailAllocations fail(0);
    EXPECT_EQ(TVX_init_node(0, nullptr, nullptr, nullptr, nullptr, nullptr, arg), nullptr);
  }
  EXPECT_EQ(rec.calls(), (std::vector<qmtest::ErrorCall>{qmtest::positional(kInitNode, 0)}));
  qm::platform::ws_free(arg);  // still the caller's
}

QM_CHILD_SCENARIO(tree_node_alloc_default_handler) {
  qmtest::FailAllocations fail(0);
  TVX_init_node(0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  // The value differs from the 255 the parent expects, so a handler that came back would be
  // noticed.
  return 3;  // not reached: the default handler ends the process
}

TEST(ThreadTree, DefaultHandlerEndsTheProcessOnAFailedAllocation) {
  const auto r = qmtest::run_child("tree_node_alloc_default_handler");
  EXPECT_EQ(r.exit_code, 255);
  EXPECT_EQ(r.err, std::string("BLAS error: Parameter number 0 passed to ") + kInitNode +
                       " had an invalid value\n");
}

// With no thread to be had, every worker runs during the join, children
// first, and the results are the same.
TEST(ThreadTree, WorkersWhoseThreadsCannotStartRunDuringTheJoin) {
  qmtest::ErrorRecorder rec;
  g_ran = 0;
  pthread_attr_t attr;
  TVX_thread_init(&attr);
  // 2^46 bytes is 64 TiB: the attribute takes the size, but starting a thread with such a stack
  // fails.
  ASSERT_EQ(pthread_attr_setstacksize(&attr, std::size_t{1} << 46), 0);
  TVX_thread_node_t *root = worker_tree(0, 2);
  TVX_thread_tree(root, &attr);
  // Copied before the join, so the seven reports, one for each node, are known to come from the
  // attempt to start the threads.
  const auto calls = rec.calls();
  TVX_join_tree(root);
  ASSERT_EQ(calls.size(), 7u);
  for (const auto &c : calls) EXPECT_EQ(c, qmtest::positional(kThreadTree, 0));
  EXPECT_EQ(g_ran.load(), 7);
  EXPECT_EQ(static_cast<SumRecord *>(root->arg)->sum, 28);
  TVX_free_tree(root);
  TVX_thread_exit(&attr);
}

}  // namespace
