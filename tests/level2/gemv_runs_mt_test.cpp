// cblas_?gemv split over the threads on the kernel set this processor
// chooses: y cut at lines of its own address into runs the threads take as
// they come free; and cblas_dtrsv, whose updates go in such runs. Whatever
// the thread count (QUELMOR_MAXIMUM_THREADS 1, 2, 3, 4, 15 and 100000, each
// in a fresh process) every case gives the same bits, a product writes only
// the elements of y and stays within rounding of a long-double oracle, and
// a solve leaves a residual within rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

#include <quelmor/quelmor.h>

#include "support/child.h"
#include "support/guarded.h"
#include "support/reference.h"

namespace {

struct RunCase {
  char type;  // s, d, c or z
  int order, trans, m, n, incx, incy;
  std::size_t y_shift;  // bytes past a 64-byte boundary: where the first line cut falls
  bool unit_alpha = false;  // alpha one: neither x nor y staged with unit strides
};

// Column-major NoTrans and row-major Trans sweep A into y (the cut splits
// every column of A); the other two take one dot per element of y. The
// drivers of s, c and z stage x (alpha not one and M >= N, or a stride)
// and y (a stride, or alpha left over): each run stages its own stretch
// of y, and x is staged whole before the runs start.
const RunCase kCases[] = {
    {'d', CblasColMajor, CblasNoTrans, 1000, 700, 1, 1, 0},    // many runs, y on a line
    {'d', CblasColMajor, CblasNoTrans, 1003, 650, 1, 1, 8},    // first cut after 7 elements
    {'d', CblasColMajor, CblasNoTrans, 997, 640, 1, 1, 56},    // after 1 element
    {'d', CblasColMajor, CblasNoTrans, 1001, 600, 1, 1, 4},    // y off its 8-byte grid
    {'d', CblasColMajor, CblasNoTrans, 129, 4000, 1, 1, 24},   // few lines, many products
    {'d', CblasColMajor, CblasNoTrans, 700, 300, -2, -3, 0},   // strided y: cuts by element
    {'d', CblasRowMajor, CblasTrans, 640, 1009, 1, 1, 40},
    {'d', CblasColMajor, CblasTrans, 800, 1001, 1, 1, 16},     // dots, cut across columns of A
    {'d', CblasColMajor, CblasTrans, 4000, 131, 3, 1, 48},     // few lines of y, long dots
    {'d', CblasRowMajor, CblasNoTrans, 1011, 600, 1, 2, 0},
    {'d', CblasColMajor, CblasNoTrans, 300, 219, 1, 1, 8},     // just past the split threshold: two runs
    {'d', CblasColMajor, CblasNoTrans, 128, 5000, 1, 1, 0},    // 128 outputs: one thread
    {'d', CblasColMajor, CblasNoTrans, 300, 257, 1, 1, 16},    // two column chunks, the last of one column
    {'d', CblasColMajor, CblasNoTrans, 200, 4097, 1, 1, 8},    // sixteen chunks of 257 columns
    {'s', CblasColMajor, CblasNoTrans, 1000, 700, 1, 1, 0},    // x staged, y direct
    {'s', CblasColMajor, CblasNoTrans, 997, 640, 1, 1, 4},     // first cut after 15 elements
    {'s', CblasColMajor, CblasNoTrans, 129, 4000, 1, 1, 24},   // y staged, few lines
    {'s', CblasColMajor, CblasNoTrans, 5000, 40, 1, 1, 8},     // the driver's row blocks inside the runs
    {'s', CblasColMajor, CblasNoTrans, 700, 300, -2, -3, 0},   // both staged, cuts by element
    {'s', CblasColMajor, CblasNoTrans, 300, 219, 1, 1, 8, true},  // just past the threshold, nothing staged
    {'s', CblasColMajor, CblasNoTrans, 128, 5000, 1, 1, 0},    // 128 outputs: one thread
    {'s', CblasRowMajor, CblasTrans, 640, 1009, 1, 1, 40},
    {'s', CblasColMajor, CblasTrans, 2000, 300, 1, 1, 0},      // whole columns longer than a block of x, y staged
    {'s', CblasColMajor, CblasTrans, 1700, 500, 3, 1, 48},     // x staged whole, whole columns
    {'s', CblasColMajor, CblasTrans, 4000, 1100, 1, 1, 4, true},
    {'s', CblasRowMajor, CblasNoTrans, 1011, 600, 1, -2, 0},
    {'z', CblasColMajor, CblasNoTrans, 1000, 300, 1, 1, 0},
    {'z', CblasColMajor, CblasNoTrans, 513, 200, -2, 3, 16},   // x and y staged
    {'z', CblasColMajor, CblasTrans, 600, 700, 1, 1, 8},
    {'z', CblasColMajor, CblasConjTrans, 2000, 400, 3, 1, 48}, // x staged whole
    {'z', CblasRowMajor, CblasNoTrans, 700, 350, 1, -2, 0},    // dots, y staged
    {'z', CblasRowMajor, CblasConjTrans, 300, 600, 1, 1, 0},   // conjugated sweeps
    {'z', CblasColMajor, CblasNoTrans, 128, 2000, 1, 1, 0},    // 128 outputs: one thread
    {'z', CblasColMajor, CblasConjTrans, 500, 500, 1, 1, 16, true},
    {'c', CblasColMajor, CblasNoTrans, 1001, 300, 1, 1, 4},
    {'c', CblasColMajor, CblasNoTrans, 130, 127, 1, 1, 0},     // just past the threshold: two runs
    {'c', CblasColMajor, CblasConjTrans, 500, 900, 1, 1, 0},
    {'c', CblasRowMajor, CblasTrans, 400, 700, 2, 1, 8},
    {'c', CblasColMajor, CblasTrans, 300, 400, 1, -1, 24, true},
};

std::uint64_t fnv(const unsigned char *p, std::size_t bytes, std::uint64_t h) {
  for (std::size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

template <class T>
void call_gemv(const RunCase &c, const T &alpha, const T *a, int lda, const T *x, const T &beta, T *y) {
  const auto o = CBLAS_ORDER(c.order);
  const auto t = CBLAS_TRANSPOSE(c.trans);
  if constexpr (std::is_same_v<T, float>) cblas_sgemv(o, t, c.m, c.n, alpha, a, lda, x, c.incx, beta, y, c.incy);
  else if constexpr (std::is_same_v<T, double>) cblas_dgemv(o, t, c.m, c.n, alpha, a, lda, x, c.incx, beta, y, c.incy);
  else if constexpr (std::is_same_v<T, TVX_ccomplex_t>) cblas_cgemv(o, t, c.m, c.n, &alpha, a, lda, x, c.incx, &beta, y, c.incy);
  else cblas_zgemv(o, t, c.m, c.n, &alpha, a, lda, x, c.incx, &beta, y, c.incy);
}

// One case for each beta (beta real, or complex for complex types);
// false when a guard or an element outside y changed or a result is off
// the oracle.
template <class T>
bool run_case(const RunCase &c, std::uint64_t &h) {
  using qmtest::lcplx;
  bool ok = true;
  const bool plain = c.trans == CblasNoTrans, conj = c.trans == CblasConjTrans;
  const long leny = plain ? c.m : c.n, lenx = plain ? c.n : c.m;
  const int lda = c.order == CblasColMajor ? c.m + 1 : c.n + 1;
  const int cols = c.order == CblasColMajor ? c.n : c.m;
  const auto a = qmtest::random_vector<T>(static_cast<std::size_t>(lda) * cols, 71);
  const auto x = qmtest::random_vector<T>(qmtest::strided_span(lenx, c.incx), 72);
  const auto y0 = qmtest::random_vector<T>(qmtest::strided_span(leny, c.incy), 73);
  // A(i, j) of the m x n matrix, whichever order stores it.
  auto at = [&](long i, long j) {
    return qmtest::wide(c.order == CblasColMajor ? a[i + j * static_cast<std::size_t>(lda)]
                                                 : a[j + i * static_cast<std::size_t>(lda)]);
  };
  const T alpha = c.unit_alpha ? qmtest::make<T>(1) : qmtest::make<T>(1.25, -0.5);
  for (const lcplx bw : {lcplx(0), lcplx(1), lcplx(-0.5), lcplx(0.5, -0.75)}) {
    if (!qmtest::is_cplx_v<T> && bw.imag() != 0) continue;
    const T beta = qmtest::narrow<T>(bw);
    qmtest::Guarded<T> y(y0.size(), c.y_shift);
    for (std::size_t i = 0; i < y0.size(); ++i) y.set(i, y0[i]);
    y.snapshot();
    call_gemv(c, alpha, a.data(), lda, x.data(), beta, y.data());
    if (!y.only_changed(qmtest::strided_indices(leny, c.incy))) {
      std::fprintf(stderr, "%cgemv %d x %d beta %Lg: wrote outside y\n", c.type, c.m, c.n, bw.real());
      ok = false;
    }
    for (long e = 0; e < leny; ++e) {
      lcplx sum = 0;
      long double mag = 0;
      for (long k = 0; k < lenx; ++k) {
        const lcplx ak = plain ? at(e, k) : at(k, e);
        const lcplx p = (conj ? std::conj(ak) : ak) * qmtest::wide(x[qmtest::cblas_offset(lenx, c.incx, k)]);
        sum += p;
        mag += std::abs(p);
      }
      const lcplx yb = bw == lcplx(0) ? lcplx(0) : bw * qmtest::wide(y0[qmtest::cblas_offset(leny, c.incy, e)]);
      const lcplx want = qmtest::wide(alpha) * sum + yb;
      const T got = y.get(qmtest::cblas_offset(leny, c.incy, e));
      if (!qmtest::close(got, want, std::abs(qmtest::wide(alpha)) * mag + std::abs(yb), lenx)) {
        std::fprintf(stderr, "%cgemv %d x %d beta %Lg: y[%ld] off the oracle\n", c.type, c.m, c.n, bw.real(), e);
        ok = false;
        break;
      }
    }
    h = fnv(reinterpret_cast<const unsigned char *>(y.data()), y.size() * sizeof(T), h);
  }
  return ok;
}

// Every case; prints one hash of all results; exit code 1 when a case
// went wrong.
QM_CHILD_SCENARIO(gemv_runs) {
  std::uint64_t h = 1469598103934665603ull;
  int bad = 0;
  for (const RunCase &c : kCases) {
    const bool ok = c.type == 's'   ? run_case<float>(c, h)
                    : c.type == 'd' ? run_case<double>(c, h)
                    : c.type == 'c' ? run_case<TVX_ccomplex_t>(c, h)
                                    : run_case<TVX_zcomplex_t>(c, h);
    if (!ok) bad = 1;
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
  for (const char *threads : {"1", "2", "3", "4", "15", "100000"}) {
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
