#include "level3/complex/crank_mt.h"

#include <quelmor/frame.h>

#include "common/scalar_class.h"
#include "common/thread_limits.h"
#include "level3/complex/ctriangle.h"
#include "level3/complex/cgemm_mt.h"
#include "level3/rank_split.h"
#include "matrix/ptscale.h"
#include "platform/work_queue.h"
#include "platform/workspace.h"

namespace qm::l3c {
namespace {

// Beyond this the SYR2K serial path runs two triangle passes rather than
// hold the whole N x N product (the same work, without the memory).
constexpr std::size_t kTemporaryBytes = std::size_t{64} << 20;

template <class T, bool He, bool Two>
constexpr const char *family() {
  constexpr bool z = sizeof(T) == sizeof(zcomplex);
  if constexpr (He) return Two ? (z ? "zher2k" : "cher2k") : (z ? "zherk" : "cherk");
  else return Two ? (z ? "zsyr2k" : "csyr2k") : (z ? "zsyrk" : "csyrk");
}

// What every level of one pass shares; copied into each task.
template <class T>
struct Pass {
  bool upper, trans;
  int trans_value, K;
  T alpha, beta;
  int lda, ldb, ldc;
};

template <class T, bool He>
struct Ops {
  static constexpr int tx = He ? CblasConjTrans : CblasTrans;
};

// Row r of op(X).
template <class T>
const T *adv(const T *X, int ld, bool trans, idx r) {
  return trans ? X + r * static_cast<idx>(ld) : X + r;
}

template <class T, bool He, bool Two>
void leaf(const Pass<T> &p, int n, const T *A, const T *B, T *C) {
  (p.upper ? tri_pack_dist<T, He, true> : tri_pack_dist<T, He, false>)(
      family<T, He, Two>(), p.trans_value, n, p.K, &p.alpha, A, p.lda, B, p.ldb, &p.beta, C,
      p.ldc);
}

// One level of one pass on the triangle of order N at C: the square and
// the two halves as tasks (level3/rank_split.h). Never waits.
//
// Halving the count for the square and quartering it for the halves,
// with the halves run inline at 2 or 3 threads, left one thread with both
// leaves of a level while the square beside it had one thread too: a
// critical path of an eighth of the work on 15 threads. Every element gets
// the same arithmetic whichever piece forms it (the leaves and the GEMM
// tiles run the same kernels over the same k-blocks), so the split decides
// only speed.
template <class T, bool He, bool Two>
void rank_r(const Pass<T> &p, int N, const T *A, const T *B, T *C, int nt, platform::TaskGroup *g) {
  if (N < 17 || l3::one_thread_leaf(N, nt)) {
    leaf<T, He, Two>(p, N, A, B, C);
    return;
  }
  const int N1 = N / 2, N2 = N - N1;
  const idx lc = p.ldc;
  const T *first = p.upper ? A : adv(A, p.lda, p.trans, N1);
  const T *second = p.upper ? adv(B, p.ldb, p.trans, N1) : B;
  T *corner = p.upper ? C + N1 * lc : C + N1;
  T *middle = (N % 2) ? C + N1 + N1 * lc : nullptr;  // inside the square for odd N
  platform::group_async(g, [p, N2, first, second, corner, middle, nt] {
    constexpr int tx = Ops<T, He>::tx;
    const int ta = p.trans ? tx : CblasNoTrans, tb = p.trans ? CblasNoTrans : tx;
    gemm_mt<T>(ta, tb, N2, N2, p.K, &p.alpha, first, p.lda, second, p.ldb, &p.beta, corner, p.ldc,
               nt);
    if (He && middle) middle->imag = 0;
  });
  const T *A2 = adv(A, p.lda, p.trans, N2), *B2 = adv(B, p.ldb, p.trans, N2);
  T *C2 = C + N2 + N2 * lc;
  const int h = l3::half_threads(nt);
  platform::group_async(g, [p, N1, A, B, C, h, g] { rank_r<T, He, Two>(p, N1, A, B, C, h, g); });
  platform::group_async(g,
                        [p, N1, A2, B2, C2, h, g] { rank_r<T, He, Two>(p, N1, A2, B2, C2, h, g); });
}

// The SYR2K serial path: W = alpha*op(A)*op(B)^T once, then
// C(i, j) = W(j, i) + (W(i, j) + beta*C(i, j)) on the triangle (a zero
// beta: W(j, i) + W(i, j), C not read). False when W is too large or
// refused; the caller then runs two triangle passes.
template <class T>
bool syr2k_through_temporary(const Pass<T> &p, int N, const T *A, const T *B, T *C, int nt) {
  const std::size_t n = static_cast<std::size_t>(N);
  if (n * n > kTemporaryBytes / sizeof(T)) return false;
  platform::Aligned<T> W = platform::ws_aligned<T>(n * n, 16);
  if (!W) return false;
  const T zero{};
  const int ta = p.trans ? CblasTrans : CblasNoTrans, tb = p.trans ? CblasNoTrans : CblasTrans;
  gemm_mt<T>(ta, tb, N, N, p.K, &p.alpha, A, p.lda, B, p.ldb, &zero, W.data, N, nt);
  const idx lc = p.ldc, ln = N;
  const T be = p.beta;
  const bool store = is_zero(be);
  for (idx j = 0; j < N; ++j)
    for (idx i = p.upper ? 0 : j; i < (p.upper ? j + 1 : N); ++i) {
      T &c = C[i + j * lc];
      const T w = W.data[i + j * ln], wt = W.data[j + i * ln];
      if (store) {
        c = {wt.real + w.real, wt.imag + w.imag};
        continue;
      }
      const auto cr = c.real, ci = c.imag;
      c.real = wt.real + (w.real + (be.real * cr - be.imag * ci));
      c.imag = wt.imag + (w.imag + (be.real * ci + be.imag * cr));
    }
  platform::ws_free(W.raw);
  return true;
}

}  // namespace

template <class T, bool He, bool Two>
void rank_mt(int Uplo, int Trans, int N, int K, T alpha, const T *A, int lda, const T *B, int ldb,
             T beta, T *C, int ldc, int nthreads) {
  if (N == 0) return;
  auto scale = [&] {
    if constexpr (He) matrix::pthescal<T>(Uplo, N, N, beta.real, C, ldc);
    else matrix::pttrscal<T>(Uplo, N, N, &beta, C, ldc);
  };
  if (is_zero(alpha) || K == 0) {
    if (!is_one(beta)) scale();
    return;
  }
  // A zero beta goes down as it is: the first pass stores the product
  // without reading C, so no NaN or Inf of the old C survives.
  const int nt = usable_threads(nthreads);
  const bool trans = Trans == Ops<T, He>::tx;
  const Pass<T> p{Uplo == CblasUpper, trans, Trans, K, alpha, beta, lda, ldb, ldc};
  // The second pass of rank-2K: the operands exchanged, conj(alpha) for
  // HER2K, and a beta of one.
  Pass<T> p2 = p;
  if constexpr (He) p2.alpha.imag = -alpha.imag;
  p2.beta = T{1, 0}, p2.lda = ldb, p2.ldb = lda;

  if (nt >= 2 && (K > 48 || N >= 49)) {
    platform::TaskGroup *g = platform::group_create();
    rank_r<T, He, Two>(p, N, A, B, C, nt, g);
    platform::group_wait(g);
    if constexpr (Two) {
      rank_r<T, He, Two>(p2, N, B, A, C, nt, g);
      platform::group_wait(g);
    }
    platform::group_release(g);
    return;
  }
  if constexpr (Two) {
    if (!He && syr2k_through_temporary(p, N, A, B, C, nt)) return;
    leaf<T, He, Two>(p, N, A, B, C);
    leaf<T, He, Two>(p2, N, B, A, C);
  } else {
    leaf<T, He, Two>(p, N, A, B, C);
  }
}

#define QM_RANK(T, He, Two)                                                                   \
  template void rank_mt<T, He, Two>(int, int, int, int, T, const T *, int, const T *, int, T, \
                                    T *, int, int);
#define QM_RANK_ALL(T) \
  QM_RANK(T, false, false) QM_RANK(T, true, false) QM_RANK(T, false, true) QM_RANK(T, true, true)
QM_RANK_ALL(ccomplex)
QM_RANK_ALL(zcomplex)
#undef QM_RANK_ALL
#undef QM_RANK

}  // namespace qm::l3c
