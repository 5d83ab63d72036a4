/*
 * Runs a binary tree of POSIX threads in which a worker can wait for its children. The link
 * between them is each node's count: TVX_signal_tree raises it under the node's mutex, and
 * TVX_wait_tree in the parent's worker sleeps until it is no longer zero. Threads start parents
 * first and are joined children first, with started telling the join whether there is a thread to
 * join or a worker to run itself. Failed pthread calls in the tree functions are reported, and the
 * work carries on where it can.
 */
#include "matrix/thread_tree.h"

#include "frame/error.h"
#include "platform/workspace.h"

namespace {

constexpr const char *kInitNode = "BLAS/Tuned/Auxiliary Routines/Intel/TVX_init_node";
constexpr const char *kThreadInit = "BLAS/Tuned/Auxiliary Routines/Intel/TVX_thread_init";
constexpr const char *kThreadExit = "BLAS/Tuned/Auxiliary Routines/Intel/TVX_thread_exit";
constexpr const char *kThreadTree = "BLAS/Tuned/Auxiliary Routines/Intel/TVX_thread_tree";
constexpr const char *kJoinTree = "BLAS/Tuned/Auxiliary Routines/Intel/TVX_join_tree";
constexpr const char *kWaitTree = "BLAS/Tuned/Auxiliary Routines/Intel/TVX_wait_tree";
constexpr const char *kSignalTree = "BLAS/Tuned/Auxiliary Routines/Intel/TVX_signal_tree";

using qm::FailureSite;

// True when the call failed; the failure is then reported.
bool failed(int rc, const FailureSite &site) {
  if (rc == 0) return false;
  qm::report_internal(site);
  return true;
}

// The report sites for waiting on one child, so that wait_child serves both sides and still
// reports the expression that names the right one.
struct WaitSites {
  FailureSite lock, wait, unlock;
};
constexpr WaitSites kLeft{
    {kWaitTree, "!pthread_mutex_lock ( &(ROOT->left->mutex) )", 81},
    {kWaitTree, "!pthread_cond_wait(&(ROOT->left->cond), &(ROOT->left->mutex))", 85},
    {kWaitTree, "!pthread_mutex_unlock( &(ROOT->left->mutex) )", 87}};
constexpr WaitSites kRight{
    {kWaitTree, "!pthread_mutex_lock(&(ROOT->right->mutex))", 92},
    {kWaitTree, "!pthread_cond_wait(&(ROOT->right->cond), &(ROOT->right->mutex))", 96},
    {kWaitTree, "!pthread_mutex_unlock( &(ROOT->right->mutex) )", 98}};

void wait_child(TVX_thread_node_t *child, const WaitSites &t) {
  if (child == nullptr) return;
  // Without the lock count must not be read, so a failure here gives up the wait for this child.
  if (failed(pthread_mutex_lock(&child->mutex), t.lock)) return;
  // The test is repeated after each wake because a condition wait may return with no signal sent.
  // A child that signalled before its parent got here has left count at 1, so the parent does not
  // sleep. A failed wait leaves the loop but still reaches the unlock.
  while (child->count == 0)
    if (failed(pthread_cond_wait(&child->cond, &child->mutex), t.wait)) break;
  failed(pthread_mutex_unlock(&child->mutex), t.unlock);
}

}  // namespace

TVX_thread_node_t *TVX_init_node(int id, TVX_thread_node_t *left, TVX_thread_node_t *right,
                                 void *work, void **val, TVX_thread_fn fun, void *arg) {
  auto *t = static_cast<TVX_thread_node_t *>(qm::platform::ws_malloc(sizeof(TVX_thread_node_t)));
  if (t == nullptr) {
    qm::report_internal({kInitNode, "t != ((void *)0)", 111});
    return nullptr;
  }
  // Each failure path from here on undoes just the steps before it and leaves work and arg alone,
  // since the caller still owns them.
  if (failed(pthread_mutex_init(&t->mutex, nullptr),
             {kInitNode, "!pthread_mutex_init( &(t->mutex), ((void *)0) )", 113})) {
    qm::platform::ws_free(t);
    return nullptr;
  }
  if (failed(pthread_cond_init(&t->cond, nullptr),
             {kInitNode, "!pthread_cond_init ( &(t->cond), ((void *)0) )", 114})) {
    pthread_mutex_destroy(&t->mutex);
    qm::platform::ws_free(t);
    return nullptr;
  }
  t->left = left;
  t->right = right;
  t->work = work;
  t->val = val;
  t->fun = fun;
  t->arg = arg;
  t->id = id;
  // Zero means not finished yet: wait_child sleeps on this value, so it must be set before any
  // thread can see the node.
  t->count = 0;
  t->started = false;
  return t;
}

void TVX_free_node(TVX_thread_node_t *node) {
  if (node == nullptr) return;
  pthread_cond_destroy(&node->cond);
  pthread_mutex_destroy(&node->mutex);
  // The node goes last because work and arg are read from it. val is not freed, as the node does
  // not own what it points to.
  qm::platform::ws_free(node->work);
  qm::platform::ws_free(node->arg);
  qm::platform::ws_free(node);
}

void TVX_apply_tree(TVX_thread_node_t *root, void (*fn)(TVX_thread_node_t *)) {
  if (root == nullptr) return;
  // Both child pointers are read before fn sees the root, so fn may free the node it is given;
  // TVX_free_tree depends on this.
  TVX_apply_tree(root->left, fn);
  TVX_apply_tree(root->right, fn);
  if (fn != nullptr) fn(root);
}

void TVX_free_tree(TVX_thread_node_t *root) { TVX_apply_tree(root, TVX_free_node); }

int TVX_thread_init(pthread_attr_t *attr) {
  failed(pthread_attr_init(attr), {kThreadInit, "!pthread_attr_init(ATTR)", 96});
  failed(pthread_attr_setdetachstate(attr, PTHREAD_CREATE_JOINABLE),
         {kThreadInit, "!pthread_attr_setdetachstate( ATTR, 1 )", 100});
  return pthread_attr_setscope(attr, PTHREAD_SCOPE_SYSTEM);
}

void TVX_thread_exit(pthread_attr_t *attr) {
  failed(pthread_attr_destroy(attr), {kThreadExit, "!pthread_attr_destroy( ATTR )", 78});
}

void TVX_thread_tree(TVX_thread_node_t *root, pthread_attr_t *attr) {
  // The loop follows the right links and recursion takes the left ones, which gives the order
  // node, left, right. A parent may run before its children have threads: their mutexes and counts
  // were set up by TVX_init_node, so it simply waits.
  for (TVX_thread_node_t *n = root; n != nullptr; n = n->right) {
    if (n->fun != nullptr)
      n->started =
          !failed(pthread_create(&n->pid, attr, n->fun, n),
                  {kThreadTree, "!pthread_create( &(ROOT->pid), ATTR, ROOT->fun, ROOT )", 87});
    TVX_thread_tree(n->left, attr);
  }
}

void TVX_join_tree(TVX_thread_node_t *root) {
  if (root == nullptr) return;
  // The subtree comes first so that a child without a thread is run before its parent is joined.
  // If node 0 started and node 1 did not, node 1's worker runs here, its signal takes count from 0
  // to 1, node 0 wakes, and only then is node 0 joined.
  TVX_join_tree(root->left);
  TVX_join_tree(root->right);
  if (root->fun == nullptr) return;
  if (root->started) {
    failed(pthread_join(root->pid, root->val),
           {kJoinTree, "!pthread_join( ROOT->pid, ROOT->val )", 82});
    root->started = false;
  } else {
    // Its thread was never created: its subtree has ended, so the worker
    // runs here without waiting and releases a parent that waits for it.
    void *result = root->fun(root);
    if (root->val != nullptr) *root->val = result;
  }
}

void TVX_wait_tree(TVX_thread_node_t *node) {
  wait_child(node->left, kLeft);
  wait_child(node->right, kRight);
}

void TVX_signal_tree(TVX_thread_node_t *node) {
  if (failed(pthread_mutex_lock(&node->mutex),
             {kSignalTree, "!pthread_mutex_lock ( &(ROOT->mutex) )", 77}))
    return;
  // Raised under the mutex so that the parent cannot test count, miss the signal and then sleep.
  // The count stays raised, so the order in which children finish does not matter.
  node->count += 1;
  failed(pthread_cond_signal(&node->cond),
         {kSignalTree, "!pthread_cond_signal ( &(ROOT->cond) )", 78});
  failed(pthread_mutex_unlock(&node->mutex),
         {kSignalTree, "!pthread_mutex_unlock( &(ROOT->mutex) )", 79});
}
