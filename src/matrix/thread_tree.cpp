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

// True when the call failed; the failure is then reported.
bool failed(int rc, const char *condition, int line, const char *path) {
  if (rc == 0) return false;
  qm::report_internal(condition, line, path);
  return true;
}

struct WaitTexts {
  const char *lock;
  int lock_line;
  const char *wait;
  int wait_line;
  const char *unlock;
  int unlock_line;
};
constexpr WaitTexts kLeft{"!pthread_mutex_lock ( &(ROOT->left->mutex) )",
                          81,
                          "!pthread_cond_wait(&(ROOT->left->cond), &(ROOT->left->mutex))",
                          85,
                          "!pthread_mutex_unlock( &(ROOT->left->mutex) )",
                          87};
constexpr WaitTexts kRight{"!pthread_mutex_lock(&(ROOT->right->mutex))",
                           92,
                           "!pthread_cond_wait(&(ROOT->right->cond), &(ROOT->right->mutex))",
                           96,
                           "!pthread_mutex_unlock( &(ROOT->right->mutex) )",
                           98};

void wait_child(TVX_thread_node_t *child, const WaitTexts &t) {
  if (child == nullptr) return;
  if (failed(pthread_mutex_lock(&child->mutex), t.lock, t.lock_line, kWaitTree)) return;
  while (child->count == 0)
    if (failed(pthread_cond_wait(&child->cond, &child->mutex), t.wait, t.wait_line, kWaitTree))
      break;
  failed(pthread_mutex_unlock(&child->mutex), t.unlock, t.unlock_line, kWaitTree);
}

}  // namespace

TVX_thread_node_t *TVX_init_node(int id, TVX_thread_node_t *left, TVX_thread_node_t *right,
                                 void *work, void **val, TVX_thread_fn fun, void *arg) {
  auto *t = static_cast<TVX_thread_node_t *>(qm::platform::ws_malloc(sizeof(TVX_thread_node_t)));
  if (t == nullptr) {
    qm::report_internal("t != ((void *)0)", 111, kInitNode);
    return nullptr;
  }
  if (failed(pthread_mutex_init(&t->mutex, nullptr),
             "!pthread_mutex_init( &(t->mutex), ((void *)0) )", 113, kInitNode)) {
    qm::platform::ws_free(t);
    return nullptr;
  }
  if (failed(pthread_cond_init(&t->cond, nullptr), "!pthread_cond_init ( &(t->cond), ((void *)0) )",
             114, kInitNode)) {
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
  t->count = 0;
  t->started = false;
  return t;
}

void TVX_free_node(TVX_thread_node_t *node) {
  if (node == nullptr) return;
  pthread_cond_destroy(&node->cond);
  pthread_mutex_destroy(&node->mutex);
  qm::platform::ws_free(node->work);
  qm::platform::ws_free(node->arg);
  qm::platform::ws_free(node);
}

void TVX_apply_tree(TVX_thread_node_t *root, void (*fn)(TVX_thread_node_t *)) {
  if (root == nullptr) return;
  TVX_apply_tree(root->left, fn);
  TVX_apply_tree(root->right, fn);
  if (fn != nullptr) fn(root);
}

void TVX_free_tree(TVX_thread_node_t *root) { TVX_apply_tree(root, TVX_free_node); }

int TVX_thread_init(pthread_attr_t *attr) {
  failed(pthread_attr_init(attr), "!pthread_attr_init(ATTR)", 96, kThreadInit);
  failed(pthread_attr_setdetachstate(attr, PTHREAD_CREATE_JOINABLE),
         "!pthread_attr_setdetachstate( ATTR, 1 )", 100, kThreadInit);
  return pthread_attr_setscope(attr, PTHREAD_SCOPE_SYSTEM);
}

void TVX_thread_exit(pthread_attr_t *attr) {
  failed(pthread_attr_destroy(attr), "!pthread_attr_destroy( ATTR )", 78, kThreadExit);
}

void TVX_thread_tree(TVX_thread_node_t *root, pthread_attr_t *attr) {
  for (TVX_thread_node_t *n = root; n != nullptr; n = n->right) {
    if (n->fun != nullptr)
      n->started =
          !failed(pthread_create(&n->pid, attr, n->fun, n),
                  "!pthread_create( &(ROOT->pid), ATTR, ROOT->fun, ROOT )", 87, kThreadTree);
    TVX_thread_tree(n->left, attr);
  }
}

void TVX_join_tree(TVX_thread_node_t *root) {
  if (root == nullptr) return;
  TVX_join_tree(root->left);
  TVX_join_tree(root->right);
  if (root->fun == nullptr) return;
  if (root->started) {
    failed(pthread_join(root->pid, root->val), "!pthread_join( ROOT->pid, ROOT->val )", 82,
           kJoinTree);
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
  if (failed(pthread_mutex_lock(&node->mutex), "!pthread_mutex_lock ( &(ROOT->mutex) )", 77,
             kSignalTree))
    return;
  node->count += 1;
  failed(pthread_cond_signal(&node->cond), "!pthread_cond_signal ( &(ROOT->cond) )", 78,
         kSignalTree);
  failed(pthread_mutex_unlock(&node->mutex), "!pthread_mutex_unlock( &(ROOT->mutex) )", 79,
         kSignalTree);
}
