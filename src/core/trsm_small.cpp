#include "core/trsm_small.h"

#include <cstdint>

#include "core/ref_trsm.h"
#include "frame/error.h"
#include "level1/vector.h"
#include "level1/vector_by_type.h"
#include "matrix/cvector.h"

namespace qm::core {
namespace {

template <class T, Side S>
constexpr const char *kPath =
    is_single<T> ? (S == Side::L ? "BLAS/Tuned/Level 3/Single Complex/Intel/TVX_CtrsmKL"
                                 : "BLAS/Tuned/Level 3/Single Complex/Intel/TVX_CtrsmKR")
                 : (S == Side::L ? "BLAS/Tuned/Level 3/Double Complex/Intel/TVX_CtrsmKL"
                                 : "BLAS/Tuned/Level 3/Double Complex/Intel/TVX_CtrsmKR");
constexpr int kAllocLine = 1006;

inline void vscal(int n, const ccomplex *a, ccomplex *x, int inc) { TVX_cscal(n, a, x, inc); }
inline void vscal(int n, const zcomplex *a, zcomplex *x, int inc) { TVX_zscal(n, a, x, inc); }
inline void vset(int n, float a, float *x, int inc) { TVX_sset(n, a, x, inc); }
inline void vset(int n, double a, double *x, int inc) { TVX_dset(n, a, x, inc); }

// A hint only: the address is formed as an integer and may lie past B.
template <class T>
inline void prefetch_nta(const T *base, idx offset) {
  const auto at = reinterpret_cast<std::uintptr_t>(base) + static_cast<std::uintptr_t>(offset) * sizeof(T);
  __builtin_prefetch(reinterpret_cast<const void *>(at), 0, 0);
}

// The entries of W a sweep uses, loaded once: w[i][k] = W(i, k).
template <class T, int K, bool Upper>
struct Tri {
  T w[K][K];
  explicit Tri(const T *W) {
    for (int k = 0; k < K; ++k)
      for (int i = Upper ? 0 : k; i <= (Upper ? k : K - 1); ++i) w[i][k] = W[i + k * K];
  }
  // x_i = W(i,i)·(b_i − Σ W(i,k)·x_k), the products subtracted in the
  // order the unknowns were solved.
  void solve_left(T (&x)[K]) const {
    if constexpr (Upper) {
      for (int i = K - 1; i >= 0; --i) {
        T t = x[i];
        for (int k = K - 1; k > i; --k) t = csub(t, cmul(w[i][k], x[k]));
        x[i] = cmul(w[i][i], t);
      }
    } else {
      for (int i = 0; i < K; ++i) {
        T t = x[i];
        for (int k = 0; k < i; ++k) t = csub(t, cmul(w[i][k], x[k]));
        x[i] = cmul(w[i][i], t);
      }
    }
  }
  // x_j = (b_j − Σ x_k·W(k,j))·W(j,j).
  void solve_right(T (&x)[K]) const {
    if constexpr (Upper) {
      for (int j = 0; j < K; ++j) {
        T t = x[j];
        for (int k = 0; k < j; ++k) t = csub(t, cmul(x[k], w[k][j]));
        x[j] = cmul(t, w[j][j]);
      }
    } else {
      for (int j = K - 1; j >= 0; --j) {
        T t = x[j];
        for (int k = K - 1; k > j; --k) t = csub(t, cmul(x[k], w[k][j]));
        x[j] = cmul(t, w[j][j]);
      }
    }
  }
};

// Left: the N columns of B in order, each loaded, solved and stored once,
// prefetching rows 0 and 2 (K = 2: row 0) of the column three ahead.
template <class T, int K, bool Upper>
void sweep_left(const Tri<T, K, Upper> &tri, idx n, T *B, idx ldb) {
  for (idx j = 0; j < n; ++j) {
    T *b = B + j * ldb;
    if (j + 1 < n) {
      prefetch_nta(B, (j + 3) * ldb);
      if constexpr (K > 2) prefetch_nta(B, 2 + (j + 3) * ldb);
    }
    T x[K];
    for (int i = 0; i < K; ++i) x[i] = b[i];
    tri.solve_left(x);
    for (int i = 0; i < K; ++i) b[i] = x[i];
  }
}

// Right: the M rows in order, prefetching row i+4 in each column (K = 3
// with a lower solve triangle: columns 1 and 2 only).
template <class T, int K, bool Upper>
void sweep_right(const Tri<T, K, Upper> &tri, idx m, T *B, idx ldb) {
  constexpr int first = (K == 3 && !Upper) ? 1 : 0;
  for (idx i = 0; i < m; ++i) {
    for (int c = first; c < K; ++c) prefetch_nta(B, i + 4 + c * ldb);
    T x[K];
    for (int c = 0; c < K; ++c) x[c] = B[i + c * ldb];
    tri.solve_right(x);
    for (int c = 0; c < K; ++c) B[i + c * ldb] = x[c];
  }
}

template <class T, Side S, int K>
void sweep(bool upper, const T *W, int M, int N, T *B, int ldb) {
  auto run = [&](const auto &tri) {
    if constexpr (S == Side::L)
      sweep_left(tri, N, B, ldb);
    else
      sweep_right(tri, M, B, ldb);
  };
  if (upper)
    run(Tri<T, K, true>(W));
  else
    run(Tri<T, K, false>(W));
}

// W's strict solve triangle: ρ·op(A).
template <class T>
void fill_strict(bool lower, bool notrans, bool conj, int K, const T *rho, const T *A, idx lda,
                 T *W) {
  auto put = [&](int n, const T *a, T *w, int incw) {
    if (conj)
      matrix::moveConj(n, rho, a, 1, w, incw);
    else
      matrix::cpsc(n, rho, a, 1, w, incw);
  };
  const idx k_ = K;
  if (!lower) {
    for (int j = 1; j < K; ++j)
      notrans ? put(j, A + j * lda, W + j * k_, 1) : put(j, A + j * lda, W + j, K);
  } else {
    // The last column has no strict part (the count-0 call is left out).
    for (int k = 0; k + 1 < K; ++k)
      notrans ? put(K - 1 - k, A + (k + 1) + k * lda, W + (k + 1) + k * k_, 1)
              : put(K - 1 - k, A + (k + 1) + k * lda, W + k + (k + 1) * k_, K);
  }
}

}  // namespace

template <class T, Side S>
void ctrsmk(int uplo, int trans, int diag, int M, int N, const T *alpha, const T *A, int lda,
            T *B, int ldb) {
  constexpr bool left = S == Side::L;
  if (left ? N <= 0 : M <= 0) return;
  const int K = left ? M : N;
  if (K <= 0) return;
  const bool lower = uplo == CblasLower, notrans = trans == CblasNoTrans,
             conj = trans == CblasConjTrans, unit = diag == CblasUnit;
  const int count = left ? N : M, inc = left ? ldb : 1;
  const T al = *alpha;  // read once: it may lie in B

  if (K == 1) {
    if (unit) return vscal(count, &al, B, inc);
    T a = conj ? core::conj(A[0]) : A[0];
    matrix::cplxinvert(1, &a, 2, &a, 2);
    const T s = cmul(al, a);
    return vscal(count, &s, B, inc);
  }

  Work work(ctrsmk_bytes<T>(K));
  if (!work) {
    report_internal({kPath<T, S>, "vp", kAllocLine});
    // A returning callback still gets the solution, without workspace.
    reftrsm<T>(left ? CblasLeft : CblasRight, lower ? CblasLower : CblasUpper,
               notrans ? CblasNoTrans : conj ? CblasConjTrans : CblasTrans,
               unit ? CblasUnit : CblasNonUnit, M, N, &al, A, lda, B, ldb);
    return;
  }
  T *W = work.as<T>();
  T rho = al;
  matrix::cplxinvert(1, &rho, 2, &rho, 2);
  fill_strict(lower, notrans, conj, K, &rho, A, lda, W);

  int flag = CblasNonUnit;
  if (!unit) {
    if (conj)
      matrix::copyConj(K, A, lda + 1, W, K + 1);
    else
      vec::copy(K, A, lda + 1, W, K + 1);
    matrix::cplxinvert(K, W, 2 * K + 2, W, 2 * K + 2);
    vscal(K, &al, W, K + 1);
  } else {
    if (is_one(al)) flag = CblasUnit;
    vset(K, al.real, matrix::reals(W), 2 * K + 2);
    vset(K, al.imag, matrix::reals(W) + 1, 2 * K + 2);
  }

  // The solve triangle: the stored one for A, the opposite one otherwise.
  const bool upper = notrans ? !lower : lower;
  switch (K) {
    case 4: return sweep<T, S, 4>(upper, W, M, N, B, ldb);
    case 3: return sweep<T, S, 3>(upper, W, M, N, B, ldb);
    case 2: return sweep<T, S, 2>(upper, W, M, N, B, ldb);
    default: {
      // W holds op(A)/alpha once its diagonal is inverted back.
      matrix::cplxinvert(K, W, 2 * K + 2, W, 2 * K + 2);
      const T one{1, 0};
      reftrsm<T>(left ? CblasLeft : CblasRight, upper ? CblasUpper : CblasLower, CblasNoTrans,
                 flag, M, N, &one, W, K, B, ldb);
    }
  }
}

template decltype(ctrsmk<ccomplex, Side::L>) ctrsmk<ccomplex, Side::L>;
template decltype(ctrsmk<ccomplex, Side::R>) ctrsmk<ccomplex, Side::R>;
template decltype(ctrsmk<zcomplex, Side::L>) ctrsmk<zcomplex, Side::L>;
template decltype(ctrsmk<zcomplex, Side::R>) ctrsmk<zcomplex, Side::R>;

}  // namespace qm::core
