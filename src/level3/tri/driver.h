// The one head of the triangular Level 3 drivers, real and complex, TRSM
// and TRMM: empty return, alpha = 0 zeroes B, a small problem runs as one
// leaf on the calling thread, else B is cut into strips of its independent
// dimension and each strip is walked by one panel driver. The complex
// strips share one workspace taken before any starts (a refusal is
// reported and B left as it was); a real panel driver takes its own.
#pragma once

#include <algorithm>
#include <cstddef>

#include "common/thread_limits.h"
#include "frame/error.h"
#include "level3/tri/ctrmm_panel.h"
#include "level3/tri/ctrsm_panel.h"
#include "level3/tri/scalar.h"
#include "level3/tri/shared_pack.h"
#include "level3/tri/strip.h"
#include "level3/tri/trmm_panel.h"
#include "level3/tri/trsm_panel.h"
#include "matrix/ptscale.h"

namespace qm::tri {

enum class Kind { solve, multiply };

// What sets the two kinds and the two engines apart in the head.
template <Kind K, class T>
struct Engine;

template <class T>
struct Engine<Kind::solve, T> {
  static constexpr bool cx = is_complex_v<T>;
  static bool small(bool, int M, int N) { return cx ? M <= 15 && N <= 15 : M <= 64 && N <= 64; }
  // Only CblasUpper is upper, only CblasUnit unit, on every path.
  static bool upper(int Uplo) { return Uplo == CblasUpper; }
  static int diag(int Diag) { return Diag; }
  // A solve walks forward when its coefficient triangle is lower.
  static bool forward(bool lower) { return lower; }
  template <Case C>
  static void leaf(int M, int N, Scalar<T> alpha, const T *A, int lda, T *B, int ldb) {
    trsm_dispatch<T, C>(M, N, alpha, A, lda, B, ldb);
  }
  template <bool Left, bool Fwd>
  static constexpr auto &panel() {
    if constexpr (cx) return ctri::trsm_dist<T, Left, Fwd>;
    else return trsm_panel_dist<T, Left, Fwd>;
  }
  static int depth(const kernels::ComplexKernelSet<T> &ks, int) { return ks.trsm_panel; }
  // The real Right drivers' panel depth, and the factor a Right solve
  // packs op(A) with.
  static int right_depth(const kernels::KernelSet<T> &ks, int K) {
    return trsm_shape(ks, false, K).depth;
  }
  static T factor(T) {
    if constexpr (cx) return T{-1, 0};
    else return T(-1);
  }
  static constexpr const char *path = sizeof(T) == 16 ? "BLAS/Tuned/Packed Level 3/ztrsm"
                                                      : "BLAS/Tuned/Packed Level 3/ctrsm";
  // A panel driver on strip Bk: Left (K x width, A on the left), Right
  // (width x K, A on the right).
  template <class P, class S, class... Tail>
  static void run(P &panel, const StripTask<T, S> &t, bool left, T *Bk, int width, Tail... tail) {
    if (left)
      panel(t.TransA, t.Diag, t.K, width, t.K, t.A, t.lda, Bk, t.ldb, t.alpha, Bk, tail...);
    else
      panel(t.TransA, t.Diag, width, t.K, t.K, Bk, t.ldb, t.A, t.lda, t.alpha, Bk, tail...);
  }
};

template <class T>
struct Engine<Kind::multiply, T> {
  static constexpr bool cx = is_complex_v<T>;
  // The split dimension up to 64 (complex: below 25) runs in one leaf,
  // unless the triangle is longer than one panel: then the strips' panel
  // drivers run the bulk of it on the packed kernels (a tall-skinny
  // multiply would otherwise be one long leaf on one thread; only rounding
  // changes).
  static bool small(bool left, int M, int N) {
    const int D = left ? N : M;
    return (cx ? D < 25 : D <= 64) && (left ? M : N) <= 128;
  }
  // The complex engine: only CblasLower is lower and only CblasNonUnit
  // non-unit, on every path (the block routines test for CblasUnit).
  static bool upper(int Uplo) { return cx ? Uplo != CblasLower : Uplo == CblasUpper; }
  static int diag(int Diag) { return cx && Diag != CblasNonUnit ? CblasUnit : Diag; }
  // A multiply walks forward when its coefficient triangle is upper.
  static bool forward(bool lower) { return !lower; }
  template <Case C>
  static void leaf(int M, int N, Scalar<T> alpha, const T *A, int lda, T *B, int ldb) {
    trmm_forward<T, C>(M, N, alpha, A, lda, B, ldb);
  }
  template <bool Left, bool Fwd>
  static constexpr auto &panel() {
    if constexpr (cx) return ctri::trmm_entry<T, Left, Fwd>;
    else return trmm_panel_drv<T, Left, Fwd>;
  }
  static int depth(const kernels::ComplexKernelSet<T> &ks, int K) { return ctri::trmm_depth(ks, K); }
  static int right_depth(const kernels::KernelSet<T> &ks, int K) {
    return trmm_shape(ks, false, K).depth;
  }
  static T factor(T alpha) { return alpha; }
  static constexpr const char *path = sizeof(T) == 16 ? "BLAS/Tuned/Packed Level 3/ztrmm"
                                                      : "BLAS/Tuned/Packed Level 3/ctrmm";
  template <class P, class S, class... Tail>
  static void run(P &panel, const StripTask<T, S> &t, bool left, T *Bk, int width, Tail... tail) {
    if (left)
      panel(t.TransA, t.Diag, t.K, width, t.K, t.alpha, t.A, t.lda, Bk, t.ldb, Bk, t.ldb, tail...);
    else
      panel(t.TransA, t.Diag, width, t.K, t.K, t.alpha, Bk, t.ldb, t.A, t.lda, Bk, t.ldb, tail...);
  }
};

template <Kind K, class T>
void tri_mt(int Side, int Uplo, int TransA, int Diag, int M, int N, Scalar<T> alpha_in,
            const T *A, int lda, T *B, int ldb, int nthreads) {
  using E = Engine<K, T>;
  if (M <= 0 || N <= 0) return;
  const T alpha = load(alpha_in);
  if (is_zero(alpha)) return matrix::ptgezero<T>(M, N, B, ldb);
  const bool left = Side == CblasLeft, upper = E::upper(Uplo), trans = TransA != CblasNoTrans;
  Diag = E::diag(Diag);
  if (E::small(left, M, N)) {
    with_case<E::cx>(left, upper, TransA, Diag == CblasUnit, [&]<Case C>() {
      E::template leaf<C>(M, N, pass(alpha), A, lda, B, ldb);
    });
    return;
  }
  const int threads = usable_threads(nthreads);
  const int D = left ? N : M;
  const StripSplit sp = strip_layout(D, threads);
  const StripTask<T, Scalar<T>> task{pass(alpha), A, lda, B, ldb, left ? M : N, Diag, TransA,
                                     D,           sp.w};
  const bool fwd = E::forward(left ? upper == trans : upper != trans);
  const int op = with_op<E::cx>(TransA, []<int Op>() { return Op; });  // as the panels read it
  auto &panel = left ? (fwd ? E::template panel<true, true>() : E::template panel<true, false>())
                     : (fwd ? E::template panel<false, true>() : E::template panel<false, false>());
  if constexpr (E::cx) {
    const kernels::ComplexKernelSet<T> &ks = kernels::active_complex_set<T>();
    const ctri::StripSpace<T> ws(ks, sp.p, left ? sp.w : N, E::depth(ks, task.K));
    if (!ws) return report_internal({E::path, "workspace != NULL", __LINE__});
    SharedPack<real_t<T>> shared;
    if (sp.p > 1 && !left) {
      pack_shared(ks, TriWalk{K == Kind::solve, fwd, op, task.K, E::depth(ks, task.K)}, A, lda,
                  E::factor(alpha), shared, threads);
    }
    run_strips(left, sp.p, task, [&](T *Bk, int width, std::size_t k) {
      E::run(panel, task, left, Bk, width, ws.a(k), ws.b(k), shared.data());
    });
  } else {
    // Fewer strips than threads: a strip's updates spread over its share.
    const int inner = std::max(1, threads / sp.p);
    SharedPack<T> shared;
    if (sp.p > 1 && !left) {
      const kernels::KernelSet<T> &ks = kernels::active_set<T>();
      const TriWalk walk{K == Kind::solve, fwd, op, task.K, E::right_depth(ks, task.K)};
      pack_shared(ks, walk, A, lda, E::factor(alpha), shared, threads);
    }
    run_strips(left, sp.p, task, [&](T *Bk, int width) {
      E::run(panel, task, left, Bk, width, inner, shared.data());
    });
  }
}

}  // namespace qm::tri
