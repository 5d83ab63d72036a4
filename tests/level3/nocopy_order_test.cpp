// The no-copy routines against a scalar model of their blocks' orders:
// plain elements one running sum in k; split elements 2 (double) or 4
// (float) partial sums by k mod 2 or 4 with the leftover products placed as
// each case says; the odd last column (both transposed: the odd last row)
// from GEMV. Bits must match for random data.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include <quelmor/level2.h>

#include "level3/gemm/nocopy.h"

namespace {

using qm::idx;

// Predicts the rounding of the no-copy routines by redoing their additions in the same order.
// rule() names the order for one element, model() carries it out for the whole product and leaves
// the elements marked gemv to a closing GEMV call, and the typed test runs routine() and model()
// on equal copies of C and compares the bytes.
enum class Kind { plain, split, gemv };

// For split, k runs in full steps of step with product k going to sum k % parts; the leftover
// product number r then goes to sum slot[r]. plain and gemv leave these fields unused.
struct Rule {
  Kind kind;
  int parts = 0, step = 0;
  int slot[3] = {};
};

// Which order element (i, j) of an M x N product takes, per the case tables.
template <class T>
Rule rule(bool ta, bool tb, int M, int N, int K, int i, int j) {
  const bool d = sizeof(T) == sizeof(double);
  const int M4 = M / 4 * 4, N4 = N / 4 * 4;
  if (ta && tb) {
    // The GEMV row is tested first because it overrides the block cases. For float with M 7 and N
    // 6, row 6 is GEMV, and the split elements are rows 4 and 5 in columns 4 and 5.
    if (M % 2 && i == M - 1) return {Kind::gemv};
    if (d) return {Kind::plain};
    if (i < M4 || j < N4) return {Kind::plain};
    return {Kind::split, 4, 4, {0, 1, 2}};  // 2x1 blocks right of the column groups
  }
  if (N % 2 && j == N - 1) return {Kind::gemv};
  if (d) {
    if (!ta && !tb) {
      if (M % 2 && i == M - 1) {
        // A single leftover goes to sum 1, not to 0 as k % 2 would give: with K 5, product 4 joins
        // sum 1. With K 7, products 4, 5 and 6 join sums 0, 1 and 1.
        if (K % 4 == 1) return {Kind::split, 2, 4, {1}};
        return {Kind::split, 2, 4, {0, 1, 1}};
      }
      return {Kind::plain};
    }
    if (!ta) return {Kind::plain};
    return {Kind::split, 2, 2, {1}};
  }
  // The leftovers fill the sums from the top down here: with K 7, products 4, 5 and 6 join sums 3,
  // 2 and 1.
  if (!ta) return i < M4 ? Rule{Kind::plain} : Rule{Kind::split, 4, 4, {3, 2, 1}};
  return {Kind::split, 4, 4, {0, 1, 2}};
}

template <class T>
void model(bool ta, bool tb, int M, int N, int K, T alpha, const T *A, int lda, const T *B, int ldb,
           T beta, T *C, int ldc) {
  auto a = [&](int i, int k) { return ta ? A[k + static_cast<idx>(i) * lda] : A[i + static_cast<idx>(k) * lda]; };
  auto b = [&](int k, int j) { return tb ? B[j + static_cast<idx>(k) * ldb] : B[k + static_cast<idx>(j) * ldb]; };
  for (int j = 0; j < N; ++j)
    for (int i = 0; i < M; ++i) {
      const Rule r = rule<T>(ta, tb, M, N, K, i, j);
      // These elements must keep their old C, as the GEMV call at the end applies beta to it.
      if (r.kind == Kind::gemv) continue;
      T acc = 0;
      if (r.kind == Kind::plain) {
        for (int k = 0; k < K; ++k) acc += a(i, k) * b(k, j);
      } else {
        T p[4] = {0, 0, 0, 0};
        const int full = K / r.step * r.step;
        for (int k = 0; k < full; ++k) p[k % r.parts] += a(i, k) * b(k, j);
        for (int k = full; k < K; ++k) p[r.slot[k - full]] += a(i, k) * b(k, j);
        // The parentheses are part of the model: floating-point addition is not associative, so
        // pairing 0 with 1 instead could change the last bit.
        acc = r.parts == 2 ? p[0] + p[1] : (p[0] + p[2]) + (p[1] + p[3]);
      }
      T &c = C[i + static_cast<idx>(j) * ldc];
      c = alpha * acc + beta * c;
    }
  auto gemv = [&](CBLAS_TRANSPOSE t, int m, int n, const T *X, int ldx, const T *x, int incx, T *y, int incy) {
    // if constexpr drops the branch of the other precision, whose pointer types would not compile
    // for this T.
    if constexpr (sizeof(T) == sizeof(double)) cblas_dgemv(CblasColMajor, t, m, n, alpha, X, ldx, x, incx, beta, y, incy);
    else cblas_sgemv(CblasColMajor, t, m, n, alpha, X, ldx, x, incx, beta, y, incy);
  };
  if (ta && tb) {
    // Row M-1 of op(A) * op(B) is B times column M-1 of A, so x is contiguous and the result runs
    // along a row of C with stride ldc.
    if (M % 2) gemv(CblasNoTrans, N, K, B, ldb, A + static_cast<idx>(M - 1) * lda, 1, C + M - 1, ldc);
  } else if (N % 2) {
    const idx j = N - 1;
    if (!ta && !tb) gemv(CblasNoTrans, M, K, A, lda, B + j * ldb, 1, C + j * ldc, 1);
    // Column j of the transposed B is row j as stored, hence the stride ldb.
    if (!ta && tb) gemv(CblasNoTrans, M, K, A, lda, B + j, ldb, C + j * ldc, 1);
    if (ta && !tb) gemv(CblasTrans, K, M, A, lda, B + j * ldb, 1, C + j * ldc, 1);
  }
}

template <class T>
using Fn = void (*)(int, int, int, T, const T *, int, const T *, int, T, T *, int);

template <class T>
Fn<T> routine(bool ta, bool tb) {
  using namespace qm::l3;
  const Fn<T> t[2][2] = {{noCopy<T, false, false>, noCopy<T, false, true>},
                         {noCopy<T, true, false>, noCopy<T, true, true>}};
  // The bools index as 0 or 1; the callers' tcase & 2 has already become true, not 2.
  return t[ta][tb];
}

template <class T>
class NoCopyOrder : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(NoCopyOrder, Precisions);

TYPED_TEST(NoCopyOrder, MatchesTheBlockModelBitForBit) {
  using T = TypeParam;
  std::mt19937 g(42);
  std::uniform_real_distribution<double> d(-1, 1);
  const int sizes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 16, 30, 31};
  for (int tcase = 0; tcase < 4; ++tcase)
    for (int M : sizes)
      for (int N : {1, 2, 5, 8, 31})
        for (int K : {1, 2, 3, 4, 5, 6, 7, 31}) {
          const bool ta = tcase & 1, tb = tcase & 2;
          const int ld = 33;
          std::vector<T> A(ld * 32), B(ld * 32), C(ld * 32);
          for (T &v : A) v = T(d(g));
          for (T &v : B) v = T(d(g));
          for (T &v : C) v = T(d(g));
          std::vector<T> want = C;
          routine<T>(ta, tb)(M, N, K, T(1.5), A.data(), ld, B.data(), ld, T(-0.75), C.data(), ld);
          model<T>(ta, tb, M, N, K, T(1.5), A.data(), ld, B.data(), ld, T(-0.75), want.data(), ld);
          // The whole buffers are compared, so a write into the rows below M or the columns past N
          // also fails, and so does a zero of the wrong sign.
          ASSERT_EQ(0, std::memcmp(C.data(), want.data(), C.size() * sizeof(T)))
              << "ta=" << ta << " tb=" << tb << " M=" << M << " N=" << N << " K=" << K;
        }
}

}  // namespace
