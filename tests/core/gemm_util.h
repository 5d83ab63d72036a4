// What the dispatcher tests share: the entries in the algorithms' calling
// form (so the harness of mmalg_harness.h drives them) and a recorder of
// the algorithm calls the dispatchers make.
#pragma once

#include <vector>

#include "core/gemm.h"
#include "core/gemm_pair.h"
#include "mmalg_harness.h"

namespace mmalg {

using qm::core::GemmCall;
using qm::core::MmAlg;
using qm::core::Op;

// TVX_?gemm itself (no result), and its status form.
template <class T>
int via_gemm(CBLAS_TRANSPOSE ta, CBLAS_TRANSPOSE tb, int M, int N, int K, const T *al, const T *A, int lda,
             const T *B, int ldb, const T *be, T *C, int ldc) {
  qm::core::gemm<T>(ta, tb, M, N, K, al, A, lda, B, ldb, be, C, ldc);
  return 0;
}
template <class T>
int via_status(CBLAS_TRANSPOSE ta, CBLAS_TRANSPOSE tb, int M, int N, int K, const T *al, const T *A, int lda,
               const T *B, int ldb, const T *be, T *C, int ldc) {
  return qm::core::gemm_status<T>(ta, tb, M, N, K, al, A, lda, B, ldb, be, C, ldc);
}
// A one-pair entry; the harness's pair must be the entry's.
template <class T, Op a, Op b>
int via_pair(CBLAS_TRANSPOSE, CBLAS_TRANSPOSE, int M, int N, int K, const T *al, const T *A, int lda,
             const T *B, int ldb, const T *be, T *C, int ldc) {
  return qm::core::gemm_pair<T, a, b>(M, N, K, al, A, lda, B, ldb, be, C, ldc);
}
template <class T, Op a, Op b>
int via_rb(CBLAS_TRANSPOSE, CBLAS_TRANSPOSE, int M, int N, int K, const T *al, const T *A, int lda,
           const T *B, int ldb, const T *be, T *C, int ldc) {
  return qm::core::gemm_pair_rb<T, a, b>(M, N, K, al, A, lda, B, ldb, be, C, ldc);
}

// The one-pair entries by pair, null for the four pairs without one.
template <class T>
Alg<T> pair_entry(Op a, Op b) {
  if (a == Op::N && b == Op::N) return &via_pair<T, Op::N, Op::N>;
  if (a == Op::N && b == Op::T) return &via_pair<T, Op::N, Op::T>;
  if (a == Op::T && b == Op::N) return &via_pair<T, Op::T, Op::N>;
  if (a == Op::N && b == Op::C) return &via_pair<T, Op::N, Op::C>;
  if (a == Op::C && b == Op::N) return &via_pair<T, Op::C, Op::N>;
  return nullptr;
}

// Records, for its lifetime, every algorithm call of this thread's
// dispatchers.
class Observe {
 public:
  Observe() : prev_(qm::core::set_gemm_observer(&record)) { seen().clear(); }
  ~Observe() { qm::core::set_gemm_observer(prev_); }
  Observe(const Observe &) = delete;
  Observe &operator=(const Observe &) = delete;
  static std::vector<GemmCall> &seen() {
    static std::vector<GemmCall> v;
    return v;
  }
  // The calls that returned 0, one per chunk when nothing is refused.
  static std::vector<GemmCall> taken() {
    std::vector<GemmCall> r;
    for (const GemmCall &c : seen())
      if (c.result == 0) r.push_back(c);
    return r;
  }

 private:
  static void record(const GemmCall &c) { seen().push_back(c); }
  qm::core::GemmObserver *prev_;
};

inline const char *name_of(MmAlg a) {
  static const char *const names[] = {"IJK", "JIK", "JIT", "JITmin", "NCIJK", "NCJIK", "JKI"};
  return names[int(a)];
}
inline std::ostream &operator<<(std::ostream &os, const GemmCall &c) {
  return os << name_of(c.alg) << "(K=" << c.K << ")=" << c.result;
}

}  // namespace mmalg

namespace qm::core {
// Found by argument lookup when gtest prints a GemmCall.
inline void PrintTo(const GemmCall &c, std::ostream *os) { mmalg::operator<<(*os, c); }
}  // namespace qm::core
