// Records for the recursion tests: the stand-in GEMM in the slots each
// option combination takes, and leaves that log the blocks they are given.
#pragma once

#include <algorithm>

#include "core/ref_symm.h"
#include "core/ref_trmm.h"
#include "core/trsm_leaf.h"
#include "core/core_util.h"

namespace coretest {

template <class T>
struct Consts {
  static inline const T one{1, 0}, negone{-1, 0};
};

// What the leaves saw: how many calls, the largest block order.
struct LeafLog {
  static inline int calls = 0, max_order = 0;
  static void reset() { calls = max_order = 0; }
  static void saw(int order) {
    ++calls;
    max_order = std::max(max_order, order);
  }
};

inline void reset_logs() {
  LeafLog::reset();
  GemmStandIn::reset();
}

template <class T, bool He, Side S, Uplo U>
void symm_leaf(int M, int N, const void *alpha, const void *A, int lda, const void *B, int ldb,
               const void *beta, void *C, int ldc) {
  LeafLog::saw(S == Side::L ? M : N);
  qm::core::refsymm<T, He>(cblas(S), cblas(U), M, N, static_cast<const T *>(alpha),
                           static_cast<const T *>(A), lda, static_cast<const T *>(B), ldb,
                           static_cast<const T *>(beta), static_cast<T *>(C), ldc);
}

template <class T, Side S, Uplo U, Trans Tr, Diag D>
void trmm_leaf(int M, int N, const void *alpha, const void *A, int lda, void *B, int ldb) {
  LeafLog::saw(S == Side::L ? M : N);
  qm::core::reftrmm<T>(cblas(S), cblas(U), cblas(Tr), cblas(D), M, N, static_cast<const T *>(alpha),
                       static_cast<const T *>(A), lda, static_cast<T *>(B), ldb);
}

// The library's own TRSM leaf, logged.
template <class T, Side S, Uplo U, Trans Tr, Diag D>
void trsm_leaf(int M, int N, const void *alpha, const void *A, int lda, void *B, int ldb) {
  LeafLog::saw(S == Side::L ? M : N);
  qm::core::trsm_leaf<T, S, U, Tr, D>(M, N, alpha, A, lda, B, ldb);
}

// The slot a driver puts in Tgemm for a triangular operation: by side and
// transpose, the triangle's operand transposed.
template <class T, Side S, Trans Tr>
constexpr qm::core::GemmSlot *tri_gemm = S == Side::L ? &ref_gemm<T, Tr, Trans::N> : &ref_gemm<T, Trans::N, Tr>;

}  // namespace coretest
