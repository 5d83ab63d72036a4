/*
 * Overwrites B with alpha·op(A)·B or alpha·B·op(A), A triangular, without workspace. reftrmm goes
 * through tri_dispatch, which handles empty and zero-alpha calls and reaches reftrmm_loop by way
 * of Loops. Since B is input and output at once, each branch sweeps so that an element is
 * overwritten only when no later step needs its old value.
 */
#include "core/ref_trmm.h"

#include "core/ref_common.h"

namespace qm::core {

template <class T, Side S, Uplo U, Trans Tr, Diag D>
void reftrmm_loop(int M, int N, const T *alpha, const T *A, int lda, T *B, int ldb) {
  if (M < 1 || N < 1) return;
  constexpr bool lower = U == Uplo::L, conj_a = Tr == Trans::C, unit = D == Diag::U;
  const T al = *alpha;
  const idx m = M, n = N, la = lda, lb = ldb;
  auto a = [&](idx r, idx c) { return maybe_conj<conj_a>(A[r + c * la]); };
  auto col = [&](idx j) { return B + j * lb; };
  // B(:,j) := f·B(:,j), and B(:,j) += B(:,k)·t.
  auto scale_col = [&](idx j, T f) {
    T *b = col(j);
    for (idx i = 0; i < m; ++i) b[i] = cmul(f, b[i]);
  };
  auto add_col = [&](idx j, idx k, T t) {
    T *bj = col(j);
    const T *bk = col(k);
    for (idx i = 0; i < m; ++i) bj[i] = cadd(bj[i], cmul(bk[i], t));
  };

  if constexpr (S == Side::L && Tr == Trans::N) {
    for (idx j = 0; j < n; ++j) {
      T *b = col(j);
      sweep<lower>(m, [&](idx k) {
        // t captures the input b[k] before it is replaced; earlier steps touched only rows already
        // visited.
        const T t = cmul(al, b[k]);
        const T diag = unit ? t : cmul(a(k, k), t);
        if constexpr (lower) {
          b[k] = diag;
          for (idx i = k + 1; i < m; ++i) b[i] = cadd(b[i], cmul(a(i, k), t));
        } else {
          for (idx i = 0; i < k; ++i) b[i] = cadd(b[i], cmul(a(i, k), t));
          b[k] = diag;
        }
      });
    }
  } else if constexpr (S == Side::L) {
    // Alpha multiplies the finished sum once.
    for (idx j = 0; j < n; ++j) {
      T *b = col(j);
      sweep<!lower>(m, [&](idx i) {
        T t = unit ? b[i] : cmul(a(i, i), b[i]);
        const idx k0 = lower ? i + 1 : 0, k1 = lower ? m : i;
        // The rows k summed here come later in the sweep, so they still hold input.
        for (idx k = k0; k < k1; ++k) t = cadd(t, cmul(a(k, i), b[k]));
        b[i] = cmul(al, t);
      });
    }
  } else if constexpr (Tr == Trans::N) {
    // Alpha is folded into each factor of A before it meets a column.
    sweep<!lower>(n, [&](idx j) {
      // Scaling comes first, or the columns added next would be scaled too.
      scale_col(j, unit ? al : cmul(al, a(j, j)));
      const idx k0 = lower ? j + 1 : 0, k1 = lower ? n : j;
      for (idx k = k0; k < k1; ++k) add_col(j, k, cmul(al, a(k, j)));
    });
  } else {
    sweep<lower>(n, [&](idx k) {
      const idx j0 = lower ? k + 1 : 0, j1 = lower ? n : k;
      for (idx j = j0; j < j1; ++j) add_col(j, k, cmul(al, a(j, k)));
      // Scaling comes last, because the additions above need column k as it was on input.
      scale_col(k, unit ? al : cmul(al, a(k, k)));
    });
  }
}

namespace {

// Gives tri_dispatch the loop member it expects, since a function template cannot itself be a
// template argument.
struct Loops {
  template <class T, Side S, Uplo U, Trans Tr, Diag D>
  static void loop(int M, int N, const T *alpha, const T *A, int lda, T *B, int ldb) {
    reftrmm_loop<T, S, U, Tr, D>(M, N, alpha, A, lda, B, ldb);
  }
};

}  // namespace

template <class T>
void reftrmm(int side, int uplo, int transa, int diag, int M, int N, const T *alpha, const T *A,
             int lda, T *B, int ldb) {
  tri_dispatch<Loops>(side, uplo, transa, diag, M, N, alpha, A, lda, B, ldb);
}

template decltype(reftrmm<ccomplex>) reftrmm<ccomplex>;
template decltype(reftrmm<zcomplex>) reftrmm<zcomplex>;
#define QM_MEMBER(P, Sd, Ul, Tr, Dg)                                      \
  template decltype(reftrmm_loop<P, Side::Sd, Uplo::Ul, Trans::Tr, Diag::Dg>) \
      reftrmm_loop<P, Side::Sd, Uplo::Ul, Trans::Tr, Diag::Dg>;
// Expands to 48 loops: 2 precisions × 2 sides × 2 triangles × 3 operations × 2 diagonals.
QM_CORE_TRI_FAMILY(QM_MEMBER)
#undef QM_MEMBER

}  // namespace qm::core
