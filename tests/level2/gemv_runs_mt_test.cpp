// cblas_dgemv split over the threads on the kernel set this processor
// chooses: y cut at lines of its own address into runs the threads take as
// they come free; and cblas_dtrsv, whose updates go in such runs. Whatever
// the thread count (QUELMOR_MAXIMUM_THREADS 1, 2, 4 and 15, each in a
// fresh process) every case gives the same bits, a product writes only the
// elements of y and stays within rounding of a long-double oracle, and a
// solve leaves a residual within rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <quelmor/quelmor.h>

#include "support/child.h"
#include "support/guarded.h"
#include "support/reference.h"

namespace {

struct RunCase {
  int order, trans, m, n, incx, incy;
  std::size_t y_shift;  // bytes past a 64-byte boundary: where the first line cut falls
};

// Column-major NoTrans and row-major Trans sweep A into y (the cut splits
// every column of A); the other two take one dot per element of y.
const RunCase kCases[] = {
    {CblasColMajor, CblasNoTrans, 1000, 700, 1, 1, 0},    // many runs, y on a line
    {CblasColMajor, CblasNoTrans, 1003, 650, 1, 1, 8},    // first cut after 7 elements
    {CblasColMajor, CblasNoTrans, 997, 640, 1, 1, 56},    // after 1 element
    {CblasColMajor, CblasNoTrans, 1001, 600, 1, 1, 4},    // y off its 8-byte grid
    {CblasColMajor, CblasNoTrans, 129, 4000, 1, 1, 24},   // few lines, many products
    {CblasColMajor, CblasNoTrans, 700, 300, -2, -3, 0},   // strided y: cuts by element
    {CblasRowMajor, CblasTrans, 640, 1009, 1, 1, 40},
    {CblasColMajor, CblasTrans, 800, 1001, 1, 1, 16},     // dots, cut across columns of A
    {CblasColMajor, CblasTrans, 4000, 131, 3, 1, 48},     // few lines of y, long dots
    {CblasRowMajor, CblasNoTrans, 1011, 600, 1, 2, 0},
    {CblasColMajor, CblasNoTrans, 300, 219, 1, 1, 8},     // just past the split threshold: two runs
    {CblasColMajor, CblasNoTrans, 128, 5000, 1, 1, 0},    // 128 outputs: one thread
    {CblasColMajor, CblasNoTrans, 300, 257, 1, 1, 16},    // two column chunks, the last of one column
    {CblasColMajor, CblasNoTrans, 200, 4097, 1, 1, 8},    // sixteen chunks of 257 columns
};

std::uint64_t fnv(const unsigned char *p, std::size_t bytes, std::uint64_t h) {
  for (std::size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// Every case for three betas; prints one hash of all results; exit code 1
// when a guard or an element outside y changed or a result is off the oracle.
QM_CHILD_SCENARIO(gemv_runs) {
  std::uint64_t h = 1469598103934665603ull;
  int bad = 0;
  const double alpha = 1.25;
  for (const RunCase &c : kCases) {
    const bool plain = c.trans == CblasNoTrans;
    const long leny = plain ? c.m : c.n, lenx = plain ? c.n : c.m;
    const int lda = c.order == CblasColMajor ? c.m + 1 : c.n + 1;
    const int cols = c.order == CblasColMajor ? c.n : c.m;
    const auto a = qmtest::random_vector<double>(static_cast<std::size_t>(lda) * cols, 71);
    const auto x = qmtest::random_vector<double>(qmtest::strided_span(lenx, c.incx), 72);
    const auto y0 = qmtest::random_vector<double>(qmtest::strided_span(leny, c.incy), 73);
    // A(i, j) of the m x n matrix, whichever order stores it.
    auto at = [&](long i, long j) {
      return c.order == CblasColMajor ? a[i + j * static_cast<std::size_t>(lda)]
                                      : a[j + i * static_cast<std::size_t>(lda)];
    };
    for (double beta : {0.0, 1.0, -0.5}) {
      qmtest::Guarded<double> y(y0.size(), c.y_shift);
      for (std::size_t i = 0; i < y0.size(); ++i) y.set(i, y0[i]);
      y.snapshot();
      cblas_dgemv(CBLAS_ORDER(c.order), CBLAS_TRANSPOSE(c.trans), c.m, c.n, alpha, a.data(), lda, x.data(),
                  c.incx, beta, y.data(), c.incy);
      if (!y.only_changed(qmtest::strided_indices(leny, c.incy))) {
        std::fprintf(stderr, "case %d x %d beta %g: wrote outside y\n", c.m, c.n, beta);
        bad = 1;
      }
      for (long e = 0; e < leny; ++e) {
        long double sum = 0, mag = 0;
        for (long k = 0; k < lenx; ++k) {
          const long double p = static_cast<long double>(plain ? at(e, k) : at(k, e)) *
                                x[qmtest::cblas_offset(lenx, c.incx, k)];
          sum += p;
          mag += std::fabs(p);
        }
        const long double yv = y0[qmtest::cblas_offset(leny, c.incy, e)];
        const long double want = alpha * sum + (beta == 0.0 ? 0.0L : beta * yv);
        const double got = y.get(qmtest::cblas_offset(leny, c.incy, e));
        if (!qmtest::close(got, want, alpha * mag + std::fabs(beta * yv), lenx)) {
          std::fprintf(stderr, "case %d x %d beta %g: y[%ld] = %.17g, want %.17Lg\n", c.m, c.n, beta, e, got,
                       want);
          bad = 1;
          break;
        }
      }
      h = fnv(reinterpret_cast<const unsigned char *>(y.data()), y.size() * sizeof(double), h);
    }
  }
  // Solves whose updates go in runs: x solves op(A) x = b to a residual
  // within rounding of |op(A)||x| + |b|.
  const int n = 1500;
  auto a = qmtest::random_vector<double>(static_cast<std::size_t>(n) * n, 74);
  for (double &e : a) e /= n;  // a dominant diagonal keeps x finite
  for (int j = 0; j < n; ++j) a[j + static_cast<std::size_t>(j) * n] = 1.0;
  const auto b = qmtest::random_vector<double>(n, 75);
  for (int uplo : {CblasUpper, CblasLower})
    for (int trans : {CblasNoTrans, CblasTrans}) {
      auto x = b;
      cblas_dtrsv(CblasColMajor, CBLAS_UPLO(uplo), CBLAS_TRANSPOSE(trans), CblasNonUnit, n, a.data(), n, x.data(), 1);
      for (long i = 0; i < n; ++i) {
        long double r = -static_cast<long double>(b[i]), mag = std::fabs(b[i]);
        for (long k = 0; k < n; ++k) {
          const bool in = uplo == CblasUpper ? (trans == CblasNoTrans ? k >= i : k <= i)
                                             : (trans == CblasNoTrans ? k <= i : k >= i);
          if (!in) continue;
          const long double p = static_cast<long double>(trans == CblasNoTrans ? a[i + k * std::size_t{n}]
                                                                               : a[k + i * std::size_t{n}]) * x[k];
          r += p;
          mag += std::fabs(p);
        }
        if (std::fabs(r) > 4 * qmtest::eps<double>() * n * mag) {
          std::fprintf(stderr, "dtrsv %d %d: residual %Lg at %ld\n", uplo, trans, r, i);
          bad = 1;
          break;
        }
      }
      h = fnv(reinterpret_cast<const unsigned char *>(x.data()), x.size() * sizeof(double), h);
    }
  std::printf("%llx", static_cast<unsigned long long>(h));
  return bad;
}

TEST(GemvRuns, SameBitsOnlyYAndOracleForAnyThreadCount) {
  std::string first;
  for (const char *threads : {"1", "2", "4", "15"}) {
    SCOPED_TRACE(threads);
    const auto r = qmtest::run_child("gemv_runs", {{"QUELMOR_MAXIMUM_THREADS", threads}});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.signal, 0);
    EXPECT_FALSE(r.out.empty());
    if (first.empty()) first = r.out;
    EXPECT_EQ(r.out, first);
  }
}

}  // namespace
