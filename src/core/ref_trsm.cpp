/*
 * Solves a triangular system over B with plain loops, with side, triangle, operation and diagonal
 * fixed at compile time. reftrsm hands its run-time options to tri_dispatch, which reaches the
 * matching reftrsm_loop through the Loops type; a loop can also be called directly. In each branch
 * the sweep direction follows the stored triangle, so that every value used in an update has
 * already been solved.
 */
#include "core/ref_trsm.h"

#include "core/ref_common.h"

namespace qm::core {

template <class T, Side S, Uplo U, Trans Tr, Diag D>
void reftrsm_loop(int M, int N, const T *alpha, const T *A, int lda, T *B, int ldb) {
  if (M < 1 || N < 1) return;
  constexpr bool lower = U == Uplo::L, conj_a = Tr == Trans::C, unit = D == Diag::U;
  // Copied before the first write, so storing into B cannot change the factor midway.
  const T al = *alpha;
  const idx m = M, n = N, la = lda, lb = ldb;
  auto a = [&](idx r, idx c) { return maybe_conj<conj_a>(A[r + c * la]); };
  auto col = [&](idx j) { return B + j * lb; };
  auto scale_col = [&](idx j) {
    T *b = col(j);
    for (idx i = 0; i < m; ++i) b[i] = cmul(al, b[i]);
  };
  auto divide_col = [&](idx j, T c) {
    T *b = col(j);
    for (idx i = 0; i < m; ++i) b[i] = smith_div(b[i], c);
  };
  // B(:,j) -= B(:,k)·f.
  auto sub_col = [&](idx j, idx k, T f) {
    T *bj = col(j);
    const T *bk = col(k);
    for (idx i = 0; i < m; ++i) bj[i] = csub(bj[i], cmul(bk[i], f));
  };

  if constexpr (S == Side::L && Tr == Trans::N) {
    for (idx j = 0; j < n; ++j) {
      scale_col(j);
      T *b = col(j);
      sweep<!lower>(m, [&](idx i) {
        if constexpr (!unit) b[i] = smith_div(b[i], a(i, i));
        // Only unsolved rows are updated: for m = 3 and i = 1 that is row 2 when lower, row 0 when
        // upper.
        const idx k0 = lower ? i + 1 : 0, k1 = lower ? m : i;
        for (idx k = k0; k < k1; ++k) b[k] = csub(b[k], cmul(a(k, i), b[i]));
      });
    }
  } else if constexpr (S == Side::L) {
    for (idx j = 0; j < n; ++j) {
      T *b = col(j);
      sweep<lower>(m, [&](idx i) {
        T t = cmul(al, b[i]);
        // Here the same bounds select the rows already solved, which is why the sweep runs
        // opposite to the branch above.
        const idx k0 = lower ? i + 1 : 0, k1 = lower ? m : i;
        for (idx k = k0; k < k1; ++k) t = csub(t, cmul(a(k, i), b[k]));
        if constexpr (!unit) t = smith_div(t, a(i, i));
        b[i] = t;
      });
    }
  } else if constexpr (Tr == Trans::N) {
    sweep<lower>(n, [&](idx j) {
      scale_col(j);
      const idx k0 = lower ? j + 1 : 0, k1 = lower ? n : j;
      for (idx k = k0; k < k1; ++k) sub_col(j, k, a(k, j));
      if constexpr (!unit) divide_col(j, a(j, j));
    });
  } else {
    // The right-hand side is solved unscaled; alpha scales each column
    // after it has updated the columns that remain.
    sweep<!lower>(n, [&](idx j) {
      if constexpr (!unit) divide_col(j, a(j, j));
      const idx k0 = lower ? j + 1 : 0, k1 = lower ? n : j;
      for (idx k = k0; k < k1; ++k) sub_col(k, j, a(k, j));
      // Scaling earlier would apply alpha twice to later columns. With alpha = 2, unit lower A
      // holding 3 below its diagonal, Trans::T and B = (1, 5), column 1 becomes 5 − 1·3 = 2, and
      // scaling gives X = (2, 4).
      scale_col(j);
    });
  }
}

namespace {

// A function template cannot itself be a template argument, so this type carries it into
// tri_dispatch.
struct Loops {
  template <class T, Side S, Uplo U, Trans Tr, Diag D>
  static void loop(int M, int N, const T *alpha, const T *A, int lda, T *B, int ldb) {
    reftrsm_loop<T, S, U, Tr, D>(M, N, alpha, A, lda, B, ldb);
  }
};

}  // namespace

template <class T>
void reftrsm(int side, int uplo, int transa, int diag, int M, int N, const T *alpha, const T *A,
             int lda, T *B, int ldb) {
  tri_dispatch<Loops>(side, uplo, transa, diag, M, N, alpha, A, lda, B, ldb);
}

template decltype(reftrsm<ccomplex>) reftrsm<ccomplex>;
template decltype(reftrsm<zcomplex>) reftrsm<zcomplex>;
#define QM_MEMBER(P, Sd, Ul, Tr, Dg)                                      \
  template decltype(reftrsm_loop<P, Side::Sd, Uplo::Ul, Trans::Tr, Diag::Dg>) \
      reftrsm_loop<P, Side::Sd, Uplo::Ul, Trans::Tr, Diag::Dg>;
QM_CORE_TRI_FAMILY(QM_MEMBER)
#undef QM_MEMBER

}  // namespace qm::core
