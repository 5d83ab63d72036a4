// The shared-out complex HEMV (full and packed), GER and triangular updates:
// the same bits whatever the thread
// count (QUELMOR_MAXIMUM_THREADS 1, 2, 4 and 15, each in a fresh process),
// the oracle's result within rounding, nothing written outside the output,
// and refused workspace reported with the output left as it was.
#include <gtest/gtest.h>

#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <quelmor/quelmor.h>

#include "kernels/vector_contract.h"
#include "support/alloc_fail.h"
#include "support/child.h"
#include "support/thread_counts.h"
#include "support/guarded.h"
#include "support/recorder.h"
#include "support/reference.h"
#include "support/vector_sets.h"

namespace {

using qmtest::Guarded;
using qmtest::lcplx;
using Z = TVX_zcomplex_t;
using Cf = TVX_ccomplex_t;

struct HemvCase {
  bool dbl;
  CBLAS_UPLO uplo;
  int n, incx, incy;
  std::complex<double> alpha, beta;
  bool packed = false;  // HPMV on the triangle packed
};

// N 255 is one piece (serial); from 256 on the product goes in pieces.
const HemvCase kHemvCases[] = {
    {true, CblasLower, 400, 1, 1, {1, 0}, {0.5, -1}},     // no staging
    {true, CblasUpper, 1001, -2, 1, {1.5, -0.5}, {0, 0}}, // x staged, beta zero
    {true, CblasLower, 257, 1, 3, {1, 0}, {1, 0}},        // y staged
    {true, CblasUpper, 256, 1, 1, {2, 0}, {-0.75, 0}},
    {true, CblasLower, 255, 1, 1, {2, 0}, {-0.75, 0}},
    {false, CblasUpper, 700, 1, -1, {0.5, 0.25}, {0.5, 0}},
    {false, CblasLower, 513, 3, 1, {1, 0}, {0, 1}},
    {false, CblasLower, 258, 1, 1, {1, 0}, {0.5, 0}},      // pieces, a last pair of columns
    {true, CblasLower, 600, 1, 1, {1, 0}, {0.5, -1}, true},
    {true, CblasUpper, 257, -2, 1, {1.5, -0.5}, {0, 0}, true},
    {true, CblasLower, 255, 1, 2, {2, 0}, {1, 0}, true},
    {false, CblasUpper, 259, 1, 1, {1, 0}, {0.5, 0}, true},
    {false, CblasUpper, 700, 1, -1, {0.5, 0.25}, {0.5, 0}, true},
};

struct GerCase {
  bool dbl, conj;
  int m, n, incx, incy;
  std::complex<double> alpha;
  std::size_t shift;  // A's offset past a 64-byte boundary
};

// Updates of 65536 elements or more share their columns out; the three
// stagings (none, y, chunks of x), several row chunks, an A whose first
// chunk is shorter to align the rest.
const GerCase kGerCases[] = {
    {true, true, 300, 500, 1, 1, {1, 0}, 0},
    {true, false, 2000, 100, 1, 1, {2, -1}, 0},      // y staged
    {true, true, 333, 401, -2, 3, {0.5, 0.25}, 16},  // x staged, first chunk 1 row
    {true, false, 1000, 300, 1, -1, {-1, 0.5}, 0},
    {false, false, 256, 256, 1, -1, {0.5, 0.5}, 8},
    {false, true, 255, 257, 1, 1, {0.5, 0.5}, 0},    // 65535: serial
    {false, true, 3000, 64, 2, 1, {1, 0}, 0},
    {true, false, 8200, 40, -1, 1, {0.5, -2}, 16},   // long chunks: 1 row, 8192, 7
};

std::size_t span(int n, int inc) { return qmtest::strided_span(n, inc); }
std::size_t pos(int n, int inc, int i) { return static_cast<std::size_t>(qmtest::cblas_offset(n, inc, i)); }

void hash(const void *p, std::size_t bytes, std::uint64_t &h) {
  const auto *b = static_cast<const unsigned char *>(p);
  for (std::size_t i = 0; i < bytes; ++i) h = (h ^ b[i]) * 1099511628211ull;
}

// Runs one HEMV case; false when a result or a guard is wrong.
template <class C>
bool run_hemv(const HemvCase &c, std::uint64_t &h) {
  using R = qmtest::real_t<C>;
  const int n = c.n, lda = n + 1;
  const bool lower = c.uplo == CblasLower;
  auto a = qmtest::random_vector<C>(static_cast<std::size_t>(lda) * n, 11);
  const R nan = std::numeric_limits<R>::quiet_NaN();
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < lda; ++i) {
      C &e = a[i + static_cast<std::size_t>(j) * lda];
      if (i == j) e.imag = nan;
      else if (i >= n || (lower ? i < j : i > j)) e = C{nan, nan};
    }
  auto h_at = [&](int i, int j) -> lcplx {
    if (i == j) return {a[i + static_cast<std::size_t>(i) * lda].real, 0};
    const bool stored = lower ? i > j : i < j;
    const lcplx e = qmtest::wide(stored ? a[i + static_cast<std::size_t>(j) * lda] : a[j + static_cast<std::size_t>(i) * lda]);
    return stored ? e : std::conj(e);
  };
  const auto x = qmtest::random_vector<C>(span(n, c.incx), 12);
  const auto y0 = qmtest::random_vector<C>(span(n, c.incy), 13);
  Guarded<C> y(y0.size(), 8);
  for (std::size_t i = 0; i < y0.size(); ++i) y.set(i, y0[i]);
  y.snapshot();
  const C alpha = qmtest::narrow<C>(c.alpha), beta = qmtest::narrow<C>(c.beta);
  std::vector<C> ap;
  if (c.packed)
    for (int j = 0; j < n; ++j)
      for (int i = lower ? j : 0; i <= (lower ? n - 1 : j); ++i) ap.push_back(a[i + static_cast<std::size_t>(j) * lda]);
  if constexpr (sizeof(C) == sizeof(Z)) {
    if (c.packed) cblas_zhpmv(CblasColMajor, c.uplo, n, &alpha, ap.data(), x.data(), c.incx, &beta, y.data(), c.incy);
    else cblas_zhemv(CblasColMajor, c.uplo, n, &alpha, a.data(), lda, x.data(), c.incx, &beta, y.data(), c.incy);
  } else {
    if (c.packed) cblas_chpmv(CblasColMajor, c.uplo, n, &alpha, ap.data(), x.data(), c.incx, &beta, y.data(), c.incy);
    else cblas_chemv(CblasColMajor, c.uplo, n, &alpha, a.data(), lda, x.data(), c.incx, &beta, y.data(), c.incy);
  }
  bool ok = y.only_changed(qmtest::strided_indices(n, c.incy));
  for (int i = 0; i < n && ok; ++i) {
    lcplx s = 0;
    long double mag = 0;
    for (int j = 0; j < n; ++j) {
      const lcplx t = h_at(i, j) * qmtest::wide(x[pos(n, c.incx, j)]);
      s += t, mag += std::abs(t);
    }
    const lcplx yb = qmtest::wide(beta) * qmtest::wide(y0[pos(n, c.incy, i)]);
    const lcplx want = qmtest::wide(alpha) * s + yb;
    ok = qmtest::close(y.get(pos(n, c.incy, i)), want, std::abs(qmtest::wide(alpha)) * mag + std::abs(yb), n + 4);
  }
  for (std::size_t i = 0; i < y0.size(); ++i) {
    const C v = y.get(i);
    hash(&v, sizeof v, h);
  }
  return ok;
}

template <class C>
bool run_ger(const GerCase &c, std::uint64_t &h) {
  const int m = c.m, n = c.n, lda = m + 2;
  const std::size_t size = static_cast<std::size_t>(lda) * n;
  const auto a0 = qmtest::random_vector<C>(size, 21);
  const auto x = qmtest::random_vector<C>(span(m, c.incx), 22);
  const auto y = qmtest::random_vector<C>(span(n, c.incy), 23);
  Guarded<C> a(size, c.shift);
  for (std::size_t i = 0; i < size; ++i) a.set(i, a0[i]);
  a.snapshot();
  const C alpha = qmtest::narrow<C>(c.alpha);
  using Fn = void (*)(CBLAS_ORDER, int, int, const void *, const void *, int, const void *, int, void *, int);
  Fn fn;
  if constexpr (sizeof(C) == sizeof(Z)) fn = c.conj ? Fn(&cblas_zgerc) : Fn(&cblas_zgeru);
  else fn = c.conj ? Fn(&cblas_cgerc) : Fn(&cblas_cgeru);
  fn(CblasColMajor, m, n, &alpha, x.data(), c.incx, y.data(), c.incy, a.data(), lda);
  std::set<std::size_t> allowed;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < m; ++i) allowed.insert(i + static_cast<std::size_t>(j) * lda);
  bool ok = a.only_changed(allowed);
  for (int j = 0; j < n && ok; ++j) {
    const lcplx yj = qmtest::wide(y[pos(n, c.incy, j)]), t = qmtest::wide(alpha) * (c.conj ? std::conj(yj) : yj);
    for (int i = 0; i < m && ok; ++i) {
      const std::size_t k = i + static_cast<std::size_t>(j) * lda;
      const lcplx p = t * qmtest::wide(x[pos(m, c.incx, i)]), want = qmtest::wide(a0[k]) + p;
      ok = qmtest::close(a.get(k), want, std::abs(qmtest::wide(a0[k])) + 2 * std::abs(p), 3);
    }
  }
  for (std::size_t i = 0; i < size; ++i) {
    const C v = a.get(i);
    hash(&v, sizeof v, h);
  }
  return ok;
}

// Triangular products and solves on full and packed storage, whose
// updates a wide set shares out (their results the oracle tests check).
template <class C>
void run_triangular(std::uint64_t &h, int n = 700) {
  using R = qmtest::real_t<C>;
  std::vector<C> a(static_cast<std::size_t>(n) * n);
  for (std::size_t i = 0; i < a.size(); ++i)
    a[i] = {R(((i * 7) % 13) - 6.0) / R(4 * n), R(((i * 5) % 11) - 5.0) / R(4 * n)};
  for (int j = 0; j < n; ++j) a[j + static_cast<std::size_t>(j) * n] = {1, R(0.25)};
  for (CBLAS_UPLO uplo : {CblasUpper, CblasLower}) {
    std::vector<C> ap;
    for (int j = 0; j < n; ++j)
      for (int i = uplo == CblasUpper ? 0 : j; i < (uplo == CblasUpper ? j + 1 : n); ++i)
        ap.push_back(a[i + static_cast<std::size_t>(j) * n]);
    for (CBLAS_TRANSPOSE t : {CblasNoTrans, CblasTrans, CblasConjTrans})
      for (int form = 0; form < 4; ++form)
        for (CBLAS_DIAG d : {CblasNonUnit, CblasUnit}) {
          // The solves as they were; the products also unit and strided.
          if (form >= 2 && d == CblasUnit) continue;
          const int inc = d == CblasUnit ? -2 : 1;
          std::vector<C> x(static_cast<std::size_t>(n) * std::abs(inc));
          for (std::size_t i = 0; i < x.size(); ++i) x[i] = {R((i % 9) - 4.0) / 8, R((i % 5) - 2.0) / 4};
          if constexpr (sizeof(C) == sizeof(Z)) {
            if (form == 0) cblas_ztrmv(CblasColMajor, uplo, t, d, n, a.data(), n, x.data(), inc);
            else if (form == 1) cblas_ztpmv(CblasColMajor, uplo, t, d, n, ap.data(), x.data(), inc);
            else if (form == 2) cblas_ztpsv(CblasColMajor, uplo, t, d, n, ap.data(), x.data(), inc);
            else cblas_ztrsv(CblasColMajor, uplo, t, d, n, a.data(), n, x.data(), inc);
          } else {
            if (form == 0) cblas_ctrmv(CblasColMajor, uplo, t, d, n, a.data(), n, x.data(), inc);
            else if (form == 1) cblas_ctpmv(CblasColMajor, uplo, t, d, n, ap.data(), x.data(), inc);
            else if (form == 2) cblas_ctpsv(CblasColMajor, uplo, t, d, n, ap.data(), x.data(), inc);
            else cblas_ctrsv(CblasColMajor, uplo, t, d, n, a.data(), n, x.data(), inc);
          }
          hash(x.data(), x.size() * sizeof(C), h);
        }
  }
}

// Every case; prints one hash of all results; exit code 1 when a result
// is wrong or something outside it changed.
int run_cases() {
  std::uint64_t h = 1469598103934665603ull;
  int bad = 0;
  for (const HemvCase &c : kHemvCases)
    if (!(c.dbl ? run_hemv<Z>(c, h) : run_hemv<Cf>(c, h))) {
      std::fprintf(stderr, "hemv n %d uplo %d incx %d incy %d packed %d wrong\n", c.n, c.uplo, c.incx, c.incy, c.packed);
      bad = 1;
    }
  for (const GerCase &c : kGerCases)
    if (!(c.dbl ? run_ger<Z>(c, h) : run_ger<Cf>(c, h))) {
      std::fprintf(stderr, "ger %dx%d conj %d wrong\n", c.m, c.n, c.conj);
      bad = 1;
    }
  // 300: products by blocks on one thread; 700: shared.
  for (int n : {300, 700}) {
    run_triangular<Z>(h, n);
    run_triangular<Cf>(h, n);
  }
  std::printf("%llx", static_cast<unsigned long long>(h));
  return bad;
}

QM_CHILD_SCENARIO(complex_splits_on_chosen_set) { return run_cases(); }
QM_CHILD_SCENARIO(complex_splits_on_baseline) {
  const qmtest::BaselineVectors baseline;
  return run_cases();
}

void same_bits_for_every_thread_count(const char *scenario) {
  qmtest::same_output_for_thread_counts(scenario, {"1", "2", "4", "15"});
}

TEST(ComplexSplits, RightAndBitIdenticalForAnyThreadCount) {
  same_bits_for_every_thread_count("complex_splits_on_chosen_set");
}
TEST(ComplexSplits, BaselineRightAndBitIdenticalForAnyThreadCount) {
  same_bits_for_every_thread_count("complex_splits_on_baseline");
}

const std::string kZPath = "BLAS/Tuned/Level 2/Double Complex/Intel/";

// Workspace refused on the pieces path of a wide set (the pieces' own,
// then staged x, staged y), full and packed storage: one report with the
// driver's path, and y as it was.
TEST(ComplexSplits, RefusedHemvWorkspaceLeavesY) {
  if (!qm::kernels::vector_set<qm::zcomplex>().hemv_columns[1]) GTEST_SKIP() << "no pieces on this set";
  const int n = 300;
  const auto a = qmtest::random_vector<Z>(static_cast<std::size_t>(n) * n, 31);  // also read as packed
  const auto x = qmtest::random_vector<Z>(2 * n, 32), y0 = qmtest::random_vector<Z>(2 * n, 33);
  const Z one{1, 0}, two{2, -1};
  struct Refusal {
    const char *what;
    int skip;  // allocations let through before the refused one
    int incx, incy;
    const Z *alpha;
  };
  for (bool packed : {false, true})
    for (const Refusal &f : {Refusal{"pieces", 0, 1, 1, &one}, Refusal{"x after pieces", 1, 2, 1, &two},
                             Refusal{"y after pieces", 1, 1, 2, &two}}) {
      SCOPED_TRACE(testing::Message() << f.what << (packed ? " packed" : ""));
      Guarded<Z> y(y0.size());
      for (std::size_t i = 0; i < y0.size(); ++i) y.set(i, y0[i]);
      y.snapshot();
      qmtest::ErrorRecorder rec;
      {
        qmtest::FailOneAllocation fail(f.skip);
        if (packed) cblas_zhpmv(CblasColMajor, CblasLower, n, f.alpha, a.data(), x.data(), f.incx, &two, y.data(), f.incy);
        else cblas_zhemv(CblasColMajor, CblasLower, n, f.alpha, a.data(), n, x.data(), f.incx, &two, y.data(), f.incy);
      }
      EXPECT_EQ(rec.calls(), std::vector<qmtest::ErrorCall>{qmtest::positional(kZPath + (packed ? "TVX_hpmv" : "TVX_hemv"), 0)});
      EXPECT_TRUE(y.changed().empty() && y.guards_intact());
    }
}

// Products by blocks whose copy of x is refused take the walk instead,
// with no report: the same product, in the walk's rounding; a strided x
// keeps its gaps.
TEST(ComplexSplits, RefusedBlockProductsTakeTheWalk) {
  if (!qm::kernels::vector_set<qm::zcomplex>().gpmv[0][0][0]) GTEST_SKIP() << "no products by blocks on this set";
  const int n = 400;
  const auto a = qmtest::random_vector<Z>(static_cast<std::size_t>(n) * n, 41);  // also read as packed
  for (bool packed : {false, true})
    for (CBLAS_UPLO u : {CblasUpper, CblasLower})
      for (CBLAS_TRANSPOSE t : {CblasNoTrans, CblasConjTrans})
        for (int inc : {1, -2}) {
          SCOPED_TRACE(testing::Message() << "packed " << packed << " uplo " << u << " trans " << t << " inc " << inc);
          const bool up = u == CblasUpper;
          // Element (i, j) of the stored triangle, either storage.
          auto elem = [&](int i, int j) {
            return qmtest::wide(packed ? a[up ? i + j * (j + 1) / 2 : i - j + j * (2 * n - j + 1) / 2]
                                       : a[i + static_cast<std::size_t>(j) * n]);
          };
          const std::size_t span = static_cast<std::size_t>(n) * std::abs(inc);
          const auto x0 = qmtest::random_vector<Z>(span, 42);
          Guarded<Z> x(span);
          for (std::size_t i = 0; i < span; ++i) x.set(i, x0[i]);
          x.snapshot();
          qmtest::ErrorRecorder rec;
          {
            qmtest::FailOneAllocation fail(0);  // the walk's gather of a strided x goes through
            if (packed) cblas_ztpmv(CblasColMajor, u, t, CblasNonUnit, n, a.data(), x.data(), inc);
            else cblas_ztrmv(CblasColMajor, u, t, CblasNonUnit, n, a.data(), n, x.data(), inc);
          }
          EXPECT_TRUE(rec.calls().empty());
          auto at = [&](int i) { return static_cast<std::size_t>(inc > 0 ? i : n - 1 - i) * std::abs(inc); };
          std::set<std::size_t> outputs;
          for (int i = 0; i < n; ++i) outputs.insert(at(i));
          EXPECT_TRUE(x.only_changed(outputs) && x.guards_intact());
          for (int i = 0; i < n; ++i) {
            lcplx want = 0;
            long double mag = 0;
            for (int j = 0; j < n; ++j) {
              const int row = t == CblasNoTrans ? i : j, col = t == CblasNoTrans ? j : i;
              if (up ? row > col : row < col) continue;
              const lcplx e = t == CblasNoTrans ? elem(row, col) : std::conj(elem(row, col));
              const lcplx p = e * qmtest::wide(x0[at(j)]);
              want += p, mag += std::abs(p);
            }
            ASSERT_TRUE(qmtest::close(x.get(at(i)), want, mag, n)) << "row " << i;
          }
        }
}

// The same for a shared-out GER: staged y, chunk buffers of x.
TEST(ComplexSplits, RefusedGerWorkspaceLeavesA) {
  const auto y0 = qmtest::random_vector<Z>(200, 33);
  const Z two{2, -1};
  for (bool conj : {true, false})
    for (int incx : {2, 1}) {
      SCOPED_TRACE(testing::Message() << "conj " << conj << " incx " << incx);
      // 2000 x 100, incX 1: y staged; incX 2: x staged chunk by chunk.
      const int m = 2000, cols = 100;
      const auto big = qmtest::random_vector<Z>(static_cast<std::size_t>(m) * cols, 34);
      const auto xs = qmtest::random_vector<Z>(2 * m, 35);
      Guarded<Z> g(big.size());
      for (std::size_t i = 0; i < big.size(); ++i) g.set(i, big[i]);
      g.snapshot();
      qmtest::ErrorRecorder rec;
      {
        qmtest::FailAllocations fail(0);
        (conj ? cblas_zgerc : cblas_zgeru)(CblasColMajor, m, cols, &two, xs.data(), incx, y0.data(), 1, g.data(), m);
      }
      EXPECT_EQ(rec.calls(), std::vector<qmtest::ErrorCall>{qmtest::positional(kZPath + (conj ? "TVX_gerc" : "TVX_geru"), 0)});
      EXPECT_TRUE(g.changed().empty() && g.guards_intact());
    }
}

}  // namespace
