#include "level3/gemm/nocopy.h"

#include <cstdint>

#include <quelmor/level2.h>

#include "common/align.h"
#include "common/unaligned.h"
#include "kernels/contract.h"
#include "level2/gemv.h"
#include "simd/sse3.h"

namespace qm::l3 {
namespace {

constexpr bool dbl(std::size_t size) { return size == sizeof(double); }

// A split accumulation: `parts` partial sums by k mod parts over the first
// K - K mod step values of k, then the leftover products into slot[0..2].
struct Split {
  int parts, step;
  int slot[3];
};

// What the register blocks of one case compute: columns [0, cols) and rows
// [0, rows); in column j rows below plain_rows(j) are plain, the others split.
struct Shape {
  int cols, rows;
  int plain_all, plain_edge, edge_col;  // plain_rows(j) = j < edge_col ? plain_all : plain_edge
  Split split;
  int plain_rows(int j) const { return j < edge_col ? plain_all : plain_edge; }
};

template <class T, bool TA, bool TB>
Shape shape(int M, int N, int K) {
  const int M2 = M / 2 * 2, N2 = N / 2 * 2, M4 = M / 4 * 4, N4 = N / 4 * 4;
  if constexpr (dbl(sizeof(T))) {
    if constexpr (!TA && !TB) {
      // The odd last row: (E, O) over k step 4, the leftovers by K mod 4.
      Split s{2, 4, {1, 0, 0}};
      if (K % 4 >= 2) s.slot[0] = 0, s.slot[1] = 1, s.slot[2] = 1;
      return {N2, M, M2, M2, N, s};
    }
    if constexpr (!TA && TB) return {N2, M, M, M, N, {}};
    if constexpr (TA && !TB) return {N2, M, 0, 0, N, {2, 2, {1, 0, 0}}};
    return {N, M2, M2, M2, N, {}};
  } else {
    if constexpr (!TA) return {N2, M, M4, M4, N, {4, 4, {3, 2, 1}}};
    if constexpr (!TB) return {N2, M, 0, 0, N, {4, 4, {0, 1, 2}}};
    return {N, M / 2 * 2, M / 2 * 2, M4, N4, {4, 4, {0, 1, 2}}};
  }
}

template <class T>
T combine(const Split &s, const T *p) {
  return s.parts == 2 ? p[0] + p[1] : (p[0] + p[2]) + (p[1] + p[3]);
}

// out[r * stride + w * wstride] = sum over k, in increasing k from zero,
// of X[r + k*ldx] * y(w, k), for r in [0, n) and w in [0, W): W columns of
// y against blocks of 4, 2 and 1 vectors of X (up to 4W sums in flight),
// then single elements.
template <int W, class T, class Y>
void plain_dots(int n, int K, const T *X, idx ldx, Y y, T *out, idx stride, idx wstride) {
  using V = simd::Simd<simd::Sse3, T>;
  using R = typename V::V;
  constexpr int L = V::L;
  auto block = [&]<int Q>(int r) {
    R s[W][Q];
    for (auto &row : s)
      for (R &v : row) v = V::zero();
    for (idx k = 0; k < K; ++k) {
      R x[Q];
      for (int q = 0; q < Q; ++q) x[q] = V::loadu(X + r + q * L + k * ldx);
      for (int w = 0; w < W; ++w) {
        const R yk = V::splat(y(w, k));
        for (int q = 0; q < Q; ++q) s[w][q] = V::add(s[w][q], V::mul(x[q], yk));
      }
    }
    for (int w = 0; w < W; ++w)
      for (int q = 0; q < Q; ++q) {
        alignas(16) T lanes[L];
        V::store(lanes, s[w][q]);
        for (int l = 0; l < L; ++l) out[(r + q * L + l) * stride + w * wstride] = lanes[l];
      }
  };
  int r = 0;
  for (; r + 4 * L <= n; r += 4 * L) block.template operator()<4>(r);
  if (r + 2 * L <= n) block.template operator()<2>(r), r += 2 * L;
  if (r + L <= n) block.template operator()<1>(r), r += L;
  for (; r < n; ++r)
    for (int w = 0; w < W; ++w) {
      T s0 = T(0);
      for (idx k = 0; k < K; ++k) s0 += ld(X + r + k * ldx) * y(w, k);
      out[r * stride + w * wstride] = s0;
    }
}

// Both operands contiguous in k (A transposed, B not): the split partial
// sums of element (i, j) are the lanes of one vector over k; four columns
// at a time keep four sums in flight. The last K mod L products go to the
// partials the split names, then the partials are combined.
template <class T>
void lane_split(int rows, int cols, int K, const T *A, idx la, const T *B, idx lb, const Split &sp,
                T *acc) {
  using V = simd::Simd<simd::Sse3, T>;
  constexpr int L = V::L;
  const int kfull = K / L * L;
  auto finish = [&](int i, int j, typename V::V v) {
    alignas(16) T p[4] = {T(0), T(0), T(0), T(0)};
    V::store(p, v);
    for (int k = kfull; k < K; ++k) p[sp.slot[k - kfull]] += ld(A + k + i * la) * ld(B + k + j * lb);
    acc[i + j * 32] = combine(sp, p);
  };
  for (int i = 0; i < rows; ++i) {
    const T *ai = A + i * la;
    int j = 0;
    for (; j + 4 <= cols; j += 4) {
      typename V::V s0 = V::zero(), s1 = s0, s2 = s0, s3 = s0;
      for (int k = 0; k < kfull; k += L) {
        const auto x = V::loadu(ai + k);
        s0 = V::add(s0, V::mul(x, V::loadu(B + k + j * lb)));
        s1 = V::add(s1, V::mul(x, V::loadu(B + k + (j + 1) * lb)));
        s2 = V::add(s2, V::mul(x, V::loadu(B + k + (j + 2) * lb)));
        s3 = V::add(s3, V::mul(x, V::loadu(B + k + (j + 3) * lb)));
      }
      finish(i, j, s0), finish(i, j + 1, s1), finish(i, j + 2, s2), finish(i, j + 3, s3);
    }
    for (; j < cols; ++j) {
      typename V::V s0 = V::zero();
      for (int k = 0; k < kfull; k += L) s0 = V::add(s0, V::mul(V::loadu(ai + k), V::loadu(B + k + j * lb)));
      finish(i, j, s0);
    }
  }
}

template <class T, bool TA, bool TB>
bool aligned_ok(int M, int N, int K, const T *A, int lda, const T *B, int ldb, const T *C, int ldc) {
  auto ev = [](int v) { return v % 2 == 0; };
  auto q4 = [](int v) { return v % 4 == 0; };
  if constexpr (dbl(sizeof(T))) {
    if constexpr (!TA && !TB)
      return ev(M) && ev(N) && q4(K) && ev(lda) && ev(ldc) && aligned16(A) && aligned16(C);
    if constexpr (!TA && TB) return q4(M) && ev(N) && ev(lda) && ev(ldc) && aligned16(A) && aligned16(C);
    if constexpr (TA && !TB)
      return q4(M) && ev(N) && ev(K) && ev(lda) && ev(ldb) && ev(ldc) && aligned16(A) && aligned16(B) &&
             aligned16(C);
    return ev(M) && q4(N) && ev(ldb) && ev(ldc) && aligned16(B) && aligned16(C);
  } else {
    if constexpr (!TA && !TB)
      return q4(M) && ev(N) && q4(K) && q4(lda) && q4(ldc) && aligned16(A) && aligned16(C);
    if constexpr (!TA && TB) return q4(M) && ev(N) && q4(lda) && q4(ldc) && aligned16(A) && aligned16(C);
    if constexpr (TA && !TB)
      return ev(M) && ev(N) && q4(K) && q4(lda) && q4(ldb) && aligned16(A) && aligned16(B);
    return q4(M) && q4(N) && q4(ldb) && q4(ldc) && aligned16(B) && aligned16(C);
  }
}

// The Level 2 tail. cblas_dgemv takes no workspace; cblas_sgemv's driver
// may stage x or y, so single precision goes to that driver (what the
// front end calls for these valid arguments) with staging buffers in this
// frame (every length here is at most 31): the no-copy path allocates
// nothing and cannot fail half-way.
template <class T>
void gemv(int trans, int M, int N, T alpha, const T *A, int lda, const T *X, int incX, T beta,
          T *Y, int incY) {
  if constexpr (dbl(sizeof(T))) {
    cblas_dgemv(CblasColMajor, static_cast<CBLAS_TRANSPOSE>(trans), M, N, alpha, A, lda, X, incX,
                beta, Y, incY);
  } else {
    constexpr int below = 32 / sizeof(T);  // the slack below an aligned start
    alignas(32) T x[below + 32 + below], y[32];
    const l2::GemvWork<T> work{{x, x + below}, {y, y}};
    const bool plain = trans == CblasNoTrans;
    l2::gemv_status(trans, plain ? M : N, plain ? N : M, alpha, A, lda, X, incX, beta, Y, incY,
                    &work);
  }
}

}  // namespace

template <class T, bool TA, bool TB, bool Aligned>
void nc(int M, int N, int K, T alpha, const T *A, int lda, const T *B, int ldb, T beta, T *C,
        int ldc) {
  const idx la = lda, lb = ldb, lc = ldc;
  // Elements may sit at any 4-byte boundary.
  auto a = [&](idx i, idx k) { return ld(TA ? A + k + i * la : A + i + k * la); };
  auto b = [&](idx k, idx j) { return ld(TB ? B + j + k * lb : B + k + j * lb); };
  const Shape sh = shape<T, TA, TB>(M, N, K);
  // The blocks' sums, column-major with stride 32 (M, N <= 31).
  T acc[32 * 32];
  if constexpr (!TA) {
    // Columns of A are contiguous: vectors down two columns of C at a time
    // (the pairs share their plain row count; an odd last one goes alone).
    int j = 0;
    for (; j + 2 <= sh.cols && sh.plain_rows(j) == sh.plain_rows(j + 1); j += 2)
      plain_dots<2>(sh.plain_rows(j), K, A, la, [&](int w, idx k) { return b(k, j + w); },
                    acc + j * 32, 1, 32);
    for (; j < sh.cols; ++j)
      plain_dots<1>(sh.plain_rows(j), K, A, la, [&](int, idx k) { return b(k, j); }, acc + j * 32, 1, 32);
  } else if constexpr (TB) {
    // Columns of the stored B are contiguous in j: vectors along two rows
    // of C at a time, rows with the same plain column count paired.
    const int edge = sh.plain_edge, all = sh.plain_all, all_cols = sh.cols, edge_cols = sh.edge_col;
    auto plain_cols = [=](int i) { return i < edge ? all_cols : i < all ? edge_cols : 0; };
    int i = 0;
    for (; i + 2 <= sh.rows && plain_cols(i) == plain_cols(i + 1); i += 2)
      plain_dots<2>(plain_cols(i), K, B, lb, [&](int w, idx k) { return a(i + w, k); }, acc + i, 32, 1);
    for (; i < sh.rows; ++i)
      plain_dots<1>(plain_cols(i), K, B, lb, [&](int, idx k) { return a(i, k); }, acc + i, 32, 1);
  }
  if constexpr (TA && !TB) {
    // Every element split, its partial sums the lanes of one vector over k.
      lane_split<T>(sh.rows, sh.cols, K, A, la, B, lb, sh.split, acc);
  } else {
    const int kfull = sh.split.step ? K / sh.split.step * sh.split.step : K;
    for (int j = 0; j < sh.cols; ++j)
      for (int i = sh.plain_rows(j); i < sh.rows; ++i) {
        T p[4] = {T(0), T(0), T(0), T(0)};
        for (int k = 0; k < kfull; ++k) p[k % sh.split.parts] += a(i, k) * b(k, j);
        for (int k = kfull; k < K; ++k) p[sh.split.slot[k - kfull]] += a(i, k) * b(k, j);
        acc[i + j * 32] = combine(sh.split, p);
      }
  }
  for (int j = 0; j < sh.cols; ++j)
    for (int i = 0; i < sh.rows; ++i) {
      T *c = C + i + j * lc;
      // beta 0 never reads C; adding beta itself keeps the bits of
      // alpha*sum + beta*0 (an exact zero's sign included).
      st(c, alpha * acc[i + j * 32] + (beta == T(0) ? beta : beta * ld(c)));
    }
  if constexpr (TA && TB) {
    if (M % 2) gemv<T>(CblasNoTrans, N, K, alpha, B, ldb, A + (M - 1) * la, 1, beta, C + (M - 1), ldc);
  } else if (N % 2) {
    const idx j = N - 1;
    if constexpr (!TA && !TB) gemv<T>(CblasNoTrans, M, K, alpha, A, lda, B + j * lb, 1, beta, C + j * lc, 1);
    if constexpr (!TA && TB) gemv<T>(CblasNoTrans, M, K, alpha, A, lda, B + j, ldb, beta, C + j * lc, 1);
    if constexpr (TA && !TB) gemv<T>(CblasTrans, K, M, alpha, A, lda, B + j * lb, 1, beta, C + j * lc, 1);
  }
}

template <class T, bool TA, bool TB>
void noCopy(int M, int N, int K, T alpha, const T *A, int lda, const T *B, int ldb, T beta, T *C,
            int ldc) {
  if (aligned_ok<T, TA, TB>(M, N, K, A, lda, B, ldb, C, ldc))
    nc<T, TA, TB, true>(M, N, K, alpha, A, lda, B, ldb, beta, C, ldc);
  else
    nc<T, TA, TB, false>(M, N, K, alpha, A, lda, B, ldb, beta, C, ldc);
}

template <class T>
bool takes_no_copy(int TransA, int TransB, int M, int N, int K) {
  // A set with small products of its own (its packed path's bits for any
  // shape) takes every product within its bound.
  const kernels::KernelSet<T> &ks = kernels::active_set<T>();
  if (ks.small_gemm[0][0] != &noCopy<T, false, false>)
    return M <= ks.small_max && N <= ks.small_max && K <= ks.small_max;
  if (M > kernels::kSmallMax || N > kernels::kSmallMax || K > kernels::kSmallMax) return false;
  if constexpr (dbl(sizeof(T))) return true;
  const bool na = TransA == CblasNoTrans, nb = TransB == CblasNoTrans;
  if (na == nb) return M < 24 || M % 8 != 0;
  return (M | N) <= 23;  // a bitwise OR, as the rule is written
}

template <class T>
using Product = void(int, int, int, T, const T *, int, const T *, int, T, T *, int);
template Product<float> nc<float, false, false, true>;
template Product<float> nc<float, false, false, false>;
template Product<float> noCopy<float, false, false>;
template Product<float> nc<float, false, true, true>;
template Product<float> nc<float, false, true, false>;
template Product<float> noCopy<float, false, true>;
template Product<float> nc<float, true, false, true>;
template Product<float> nc<float, true, false, false>;
template Product<float> noCopy<float, true, false>;
template Product<float> nc<float, true, true, true>;
template Product<float> nc<float, true, true, false>;
template Product<float> noCopy<float, true, true>;
template Product<double> nc<double, false, false, true>;
template Product<double> nc<double, false, false, false>;
template Product<double> noCopy<double, false, false>;
template Product<double> nc<double, false, true, true>;
template Product<double> nc<double, false, true, false>;
template Product<double> noCopy<double, false, true>;
template Product<double> nc<double, true, false, true>;
template Product<double> nc<double, true, false, false>;
template Product<double> noCopy<double, true, false>;
template Product<double> nc<double, true, true, true>;
template Product<double> nc<double, true, true, false>;
template Product<double> noCopy<double, true, true>;
template bool takes_no_copy<float>(int, int, int, int, int);
template bool takes_no_copy<double>(int, int, int, int, int);

}  // namespace qm::l3
