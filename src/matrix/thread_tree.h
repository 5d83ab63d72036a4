// A binary tree of POSIX threads, built, run, joined and freed inside one
// call. A node with a start routine runs it on a thread of its own, given
// the node; a node without one only holds children. A worker starts with
// TVX_wait_tree on its node (its children's results are then complete) and
// ends with TVX_signal_tree, then returns null.
//
// Driver order: TVX_thread_init(&attr); build; TVX_thread_tree(root, &attr);
// TVX_join_tree(root); TVX_free_tree(root); TVX_thread_exit(&attr).
#pragma once

#include <pthread.h>

struct TVX_thread_node_t {
  pthread_t pid;          // the node's thread, valid when started
  pthread_mutex_t mutex;  // guards count
  pthread_cond_t cond;    // signalled when count is raised
  TVX_thread_node_t *left;
  TVX_thread_node_t *right;
  void *work;            // workspace owned by the node, freed with it
  void **val;            // where the join stores the thread's result
  void *(*fun)(void *);  // the worker, or null for a split node
  void *arg;             // the worker's record, owned by the node
  int id;                // root 0, children of i are 2i+1 and 2i+2
  int count;             // raised by 1 by TVX_signal_tree
  bool started;          // pid names a thread that must be joined
};

using TVX_thread_fn = void *(*)(void *);

// Allocates a node and takes over work and arg (both from
// qm::platform::ws_malloc, or null). After a reported failure it returns
// null and work and arg stay the caller's.
TVX_thread_node_t *TVX_init_node(int id, TVX_thread_node_t *left, TVX_thread_node_t *right,
                                 void *work, void **val, TVX_thread_fn fun, void *arg);
// Frees work, arg and the node, destroying its mutex and condition.
void TVX_free_node(TVX_thread_node_t *node);
// Post-order walk: left subtree, right subtree, then fn(root) when fn is set.
void TVX_apply_tree(TVX_thread_node_t *root, void (*fn)(TVX_thread_node_t *));
void TVX_free_tree(TVX_thread_node_t *root);

// Joinable, system scope; returns the scope call's result.
int TVX_thread_init(pthread_attr_t *attr);
void TVX_thread_exit(pthread_attr_t *attr);

// Starts a thread for every node with a worker: node, left subtree, right
// subtree. A null root does nothing.
void TVX_thread_tree(TVX_thread_node_t *root, pthread_attr_t *attr);
// Joins every started thread, children before parents. A node whose thread
// could not be created runs its worker here instead, once its subtree is
// done, so its parent is not left waiting.
void TVX_join_tree(TVX_thread_node_t *root);

// Waits until both children (left, then right, when present) have signalled.
void TVX_wait_tree(TVX_thread_node_t *node);
void TVX_signal_tree(TVX_thread_node_t *node);
