// Scalar models of the orders of operations that the real GEMV and GER
// kernels fix, for bit-exact comparisons. Vectors are in the internal form
// (pointer to element 0, any nonzero stride); the dot products the kernels
// take from the vector routines are taken from the same routines here.
#pragma once

#include <cstddef>
#include <vector>

#include "level1/vector.h"

namespace qmmodel {

using idx = std::ptrdiff_t;

inline float vdot(int n, const float *x, int ix, const float *y, int iy) { return TVX_sdot(n, x, ix, y, iy); }
inline double vdot(int n, const double *x, int ix, const double *y, int iy) { return TVX_ddot(n, x, ix, y, iy); }

enum class B { zero, one, any };

// For B::zero the value of y is not used, so a NaN in it cannot reach the result as it would
// through 0 * y.
template <class T> T start(B b, T y, T beta) { return b == B::zero ? T(0) : b == B::one ? y : beta * y; }

// The column sweep (single N/S family with 8-row steps, double S with 4).
template <class T>
void col_sweep(B b, int step, int M, int N, const T *A, int lda, const T *X, T beta, T *Y) {
  for (int i = 0; i < M; ++i) Y[i] = b == B::zero ? T(0) : b == B::any ? Y[i] * beta : Y[i];
  const int mv = M - M % step, n4 = N - N % 4;
  for (int j = 0; j < n4; j += 4) {
    const T *a = A + idx(j) * lda;
    auto p = [&](int i, int k) { return a[i + idx(k) * lda] * X[j + k]; };
    // The grouping is part of the expected rounding. Rows in full steps add the products to Y in
    // two pairs; the tail rows below sum the four products from left to right and add Y last. M 13
    // with step 8 has rows 0 to 7 here and 8 to 12 there.
    for (int i = 0; i < mv; ++i) Y[i] = (Y[i] + (p(i, 0) + p(i, 1))) + (p(i, 2) + p(i, 3));
    for (int i = mv; i < M; ++i) Y[i] = (((p(i, 0) + p(i, 1)) + p(i, 2)) + p(i, 3)) + Y[i];
  }
  for (int j = n4; j < N && M > 0; ++j)
    for (int i = 0; i < M; ++i) Y[i] = A[i + idx(j) * lda] * X[j] + Y[i];
}

// The single-precision dot-product kernels (T family).
inline void sgemv_t(B b, int M, int N, const float *A, int lda, const float *X, float beta, float *Y) {
  auto p = [&](int i, int j) { return A[i + idx(j) * lda] * X[i]; };
  if (M <= 0) return;
  if (N == 1) {
    for (int j = 0; j < M; ++j) {
      const float v = A[idx(j) * lda] * X[0];
      Y[j] = b == B::zero ? v : b == B::one ? v + Y[j] : v + beta * Y[j];
    }
    return;
  }
  if (N < 10) {
    for (int j = 0; j < M; ++j) {
      float s;
      // For 2 to 8 elements an unscaled Y is added after the products and a scaled one before
      // them. The other branch, reached with N 9 or 0, starts from the Y term in both cases.
      if (N >= 2 && N <= 8) {
        s = b == B::any ? beta * Y[j] + p(0, j) : p(0, j);
        for (int i = 1; i < N; ++i) s = s + p(i, j);
        if (b == B::one) s = s + Y[j];
      } else {
        s = start(b, Y[j], beta);
        for (int i = 0; i < N; ++i) s = s + p(i, j);
      }
      Y[j] = s;
    }
    return;
  }
  const int m4 = M - M % 4, n16 = N - N % 16;
  for (int j = 0; j < m4; ++j) {
    float lo = 0, hi = start(b, Y[j], beta);
    int q = 0;
    // The blocks stop early, so the last 16 to 31 elements go to the alternating loop: N 48 has
    // blocks at 0 and 16 and leaves 32 to 47. Within a block the first eight products go to lo and
    // the other eight to hi.
    if (N >= 32)
      for (; q + 16 <= n16 - 16; q += 16) {
        for (int i = q + 8; i < q + 16; ++i) hi = hi + p(i, j);
        for (int i = q; i < q + 8; ++i) lo = lo + p(i, j);
      }
    // Products alternate between lo and hi, but a final unpaired one goes to hi: with N 11, index
    // 10 has an even k and still lands there.
    for (int k = 0; q < N; ++q, ++k) {
      if (k % 2 == 0 && q + 1 < N) lo = lo + p(q, j);
      else hi = hi + p(q, j);
    }
    Y[j] = lo + hi;
  }
  for (int j = m4; j < M; ++j) {
    const float d = vdot(N, X, 1, A + idx(j) * lda, 1);
    Y[j] = b == B::zero ? d : b == B::one ? Y[j] + d : beta * Y[j] + d;
  }
}

// The double-precision dot-product kernels: sequential per column, an odd
// last column through the dot routine.
inline void dgemv_t(B b, int M, int N, const double *A, int lda, const double *X, double beta, double *Y) {
  const int m2 = M - M % 2;
  for (int j = 0; j < m2; ++j) {
    double s = start(b, Y[j], beta);
    for (int i = 0; i < N; ++i) s = s + A[i + idx(j) * lda] * X[i];
    Y[j] = s;
  }
  if (m2 < M) {
    const double d = vdot(N, X, 1, A + idx(m2) * lda, 1);
    Y[m2] = b == B::zero ? d : b == B::one ? Y[m2] + d : beta * Y[m2] + d;
  }
}

// The double-precision column kernels (N family): rows below M16 (M >= 32)
// start at column i mod 4; the other rows through the dot routine.
inline void dgemv_n(B b, int M, int N, const double *A, int lda, const double *X, double beta, double *Y) {
  auto a = [&](int i, int j) { return A[i + idx(j) * lda]; };
  if (M <= 0) return;
  if (N < 4) {
    for (int i = 0; i < M; ++i) {
      if (N == 0) {
        Y[i] = b == B::zero ? 0.0 : b == B::one ? Y[i] : Y[i] * beta;
        continue;
      }
      double s;
      // With beta 1, Y is added after the products; with a general beta it comes first, and the
      // two orders can round differently.
      if (b == B::one) {
        s = a(i, 0) * X[0];
        for (int j = 1; j < N; ++j) s = s + a(i, j) * X[j];
        s = s + Y[i];
      } else if (b == B::zero) {
        s = a(i, 0) * X[0];
        for (int j = 1; j < N; ++j) s = s + a(i, j) * X[j];
      } else {
        s = N == 1 ? a(i, 0) * X[0] + beta * Y[i] : beta * Y[i] + a(i, 0) * X[0];
        for (int j = 1; j < N; ++j) s = s + a(i, j) * X[j];
      }
      Y[i] = s;
    }
    return;
  }
  // Has its own beta class parameter because the groups after the first must add to Y without
  // applying beta again. Row i is read across the columns, hence the stride lda.
  auto dots = [&](B bb, int i0, int i1, int j0, int n) {
    for (int i = i0; i < i1; ++i) {
      const double d = vdot(n, A + i + idx(j0) * lda, lda, X + j0, 1);
      Y[i] = bb == B::zero ? d : bb == B::one ? Y[i] + d : Y[i] * beta + d;
    }
  };
  if (M < 32) {
    dots(b, 0, M, 0, N);
    return;
  }
  const int m16 = M - M % 16;
  auto rotated = [&](B bb, int j0) {
    for (int i = 0; i < m16; ++i) {
      double s = start(bb, Y[i], beta);
      for (int k = 0; k < 4; ++k) {
        // Row 6 starts at column 6 % 4 = 2 of its group and takes the columns in the order 2, 3,
        // 0, 1.
        const int c = (i % 4 + k) % 4;
        s = s + a(i, j0 + c) * X[j0 + c];
      }
      Y[i] = s;
    }
  };
  int g0 = 0;
  // The first group applies beta or drops the old Y, and later groups accumulate. For B::one the
  // loop below can start at group 0. N is at least 4 here, so the first group exists.
  if (b != B::one) {
    rotated(b, 0);
    dots(b, m16, M, 0, 4);
    g0 = 1;
  }
  const int groups = N / 4;
  for (int g = g0; g < groups; ++g) {
    rotated(B::one, 4 * g);
    dots(B::one, m16, M, 4 * g, 4);
  }
  // With N 6, columns 4 and 5 remain. Their products are summed before Y is added, for all M rows,
  // those past m16 included.
  const int j0 = 4 * groups, r = N % 4;
  for (int i = 0; i < M && r > 0; ++i) {
    double s = a(i, j0) * X[j0];
    for (int j = 1; j < r; ++j) s = s + a(i, j0 + j) * X[j0 + j];
    Y[i] = s + Y[i];
  }
}

// cblas_dgemv on the row-major view, y already zero-filled when beta is 0.
// Row products: even and odd partial sums from 0.
inline void row_products(int rows, int cols, const double *A, int lda, const double *X, int incX,
                         double *Y, int incY, double alpha, double beta) {
  for (int i = 0; i < rows; ++i) {
    double even = 0, odd = 0;
    const double *a = A + idx(i) * lda;
    int j = 0;
    for (; j + 2 <= cols; j += 2) {
      even = even + a[j] * X[idx(j) * incX];
      odd = odd + a[j + 1] * X[idx(j + 1) * incX];
    }
    // An odd last column joins the even sum: of five columns, 0, 2 and 4 go to even, 1 and 3 to
    // odd.
    if (j < cols) even = even + a[j] * X[idx(j) * incX];
    double &y = Y[idx(i) * incY];
    y = (even + odd) * alpha + y * beta;
  }
}
// Row sums: y already scaled by beta; rows in pairs.
inline void row_sums(int rows, int cols, const double *A, int lda, const double *X, int incX,
                     double *Y, int incY, double alpha) {
  int i = 0;
  for (; i + 2 <= rows; i += 2) {
    const double s0 = alpha * X[idx(i) * incX], s1 = alpha * X[idx(i + 1) * incX];
    for (int j = 0; j < cols; ++j) {
      double &y = Y[idx(j) * incY];
      y = (A[idx(i) * lda + j] * s0 + y) + A[idx(i + 1) * lda + j] * s1;
    }
  }
  if (i < rows) {
    const double s = alpha * X[idx(i) * incX];
    for (int j = 0; j < cols; ++j) Y[idx(j) * incY] = Y[idx(j) * incY] + A[idx(i) * lda + j] * s;
  }
}

// Every path of cblas_dgemv as a whole, with CBLAS-form pointers.
inline void dgemv(int order, int trans, int M, int N, double alpha, const double *A, int lda,
                  const double *X, int incX, double beta, double *Y, int incY) {
  const bool plain = trans == 111;
  const int leny = plain ? M : N, lenx = plain ? N : M;
  if (leny == 0) return;
  // Scaling treats the elements alike, so it can walk forward from the start of the array whatever
  // the sign of incY.
  const int ay = incY < 0 ? -incY : incY;
  auto scale = [&](double b) {
    for (int i = 0; i < leny; ++i) Y[idx(i) * ay] = b == 0 ? 0.0 : Y[idx(i) * ay] * b;
  };
  if (lenx == 0 || alpha == 0) return scale(beta);
  // row_products still multiplies y by beta, and 0 * NaN is NaN, so old contents must be cleared
  // first.
  if (beta == 0) scale(0);
  // A negative stride in CBLAS form begins at the far end: 3 elements at stride -2 start at X + 4
  // and go down to X.
  const double *x = incX < 0 ? X + idx(lenx - 1) * -incX : X;
  double *y = incY < 0 ? Y + idx(leny - 1) * -incY : Y;
  // Row-major plain and column-major transposed both take dot products along stored lines; the
  // other two combinations add multiples of stored lines to y.
  if ((order == 101) == plain) {
    row_products(leny, lenx, A, lda, x, incX, y, incY, alpha, beta);
  } else {
    if (beta != 1) scale(beta);
    row_sums(lenx, leny, A, lda, x, incX, y, incY, alpha);
  }
}

// cblas_dger: every element a + (u_i*alpha)*v_j on the row-major view.
inline void dger(int order, int M, int N, double alpha, const double *X, int incX, const double *Y,
                 int incY, double *A, int lda) {
  if (M == 0 || N == 0 || alpha == 0) return;
  const bool row = order == 101;
  const int rows = row ? M : N, cols = row ? N : M;
  // A column-major M x N matrix is stored like a row-major N x M one, so x and y trade places and
  // alpha is multiplied into y, which can round differently from scaling x.
  const double *u = row ? X : Y, *v = row ? Y : X;
  const int iu = row ? incX : incY, iv = row ? incY : incX;
  const double *u0 = iu < 0 ? u + idx(rows - 1) * -iu : u;
  const double *v0 = iv < 0 ? v + idx(cols - 1) * -iv : v;
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j)
      A[idx(i) * lda + j] = A[idx(i) * lda + j] + (u0[idx(i) * iu] * alpha) * v0[idx(j) * iv];
}

}  // namespace qmmodel
