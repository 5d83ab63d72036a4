// The wide vector records' Level 2 kernels on each set this processor runs:
// the GEMV kernels of the drivers and the row-major kernels of cblas_dgemv
// against a long-double oracle for every beta class (b0 never reads y),
// with guard zones; the same bits whatever the operands' offsets or the gaps
// between the vectors of A, and for a transposed product past the caches
// the bits of small calls on its columns; the rank-1 update as one fma per
// element on its fast and its general path; the one-pass symmetric products (full and
// packed) against the oracle and the baseline's walk, their column runs,
// their bits at any offset; the band kernels and the symmetric band
// products against the oracle and the baseline's loops, their bits at any
// offset.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

#include <quelmor/quelmor.h>

#include "kernels/vector_contract.h"
#include "support/guarded.h"
#include "support/vector_sets.h"
#include "support/reference.h"
#include "vector_cases.h"

namespace {

using namespace qmtest::vectors;
using qm::idx;
using qmtest::Guarded;

using Cases = qmtest::vectors::OnWideSets<float, double>;

template <class C>
class WideLevel2 : public ::testing::Test {
 protected:
  using T = typename C::type;
  const qm::kernels::VectorKernels<T> *set = nullptr;
  void SetUp() override {
    set = qm::kernels::vector_set_named<T>(C::name);
    if (!set) GTEST_SKIP() << C::name << " does not run here";
  }
};
TYPED_TEST_SUITE(WideLevel2, Cases);

// y := op(A)*x + beta*y by the N and T kernels, A stored rows x cols with lda.
TYPED_TEST(WideLevel2, GemvKernelsAgainstTheOracle) {
  using T = typename TestFixture::T;
  const T nan = std::numeric_limits<T>::quiet_NaN();
  // 2100: runs longer than the N kernels fetch ahead by group.
  for (int m : {0, 1, 3, 8, 15, 16, 17, 33, 70, 130, 2100})
    for (int n : {0, 1, 2, 3, 4, 5, 7, 8, 9, 12, 17, 40})
      for (int b = 0; b < 4; ++b)  // 3: the solves' slots, y := alpha*op(A)*x + y
        for (bool trans : {false, true}) {
          SCOPED_TRACE(testing::Message() << "m " << m << " n " << n << " beta class " << b << " trans " << trans);
          const int rows = trans ? n : m, cols = trans ? m : n, lda = rows + 3;
          const auto a = qmtest::random_vector<T>(static_cast<std::size_t>(lda) * (cols + 1), 61);
          const auto x = qmtest::random_vector<T>(n + 1, 62);
          Guarded<T> y(m, 4);
          const auto y0 = qmtest::random_vector<T>(m + 1, 63);
          for (int i = 0; i < m; ++i) y.set(i, b == 0 ? nan : y0[i]);
          y.snapshot();
          const T beta = b == 0 ? T(0) : b == 1 || b == 3 ? T(1) : T(-0.75), alpha = b == 3 ? T(-1.5) : T(1);
          const GemvKernel<T> k = b == 3 ? (trans ? this->set->gemv_t_alpha : this->set->gemv_n_alpha)
                                         : (trans ? this->set->gemv_t : this->set->gemv_n)[b];
          ASSERT_NE(k, nullptr);
          // The solves' slots take no beta: a NaN there must not matter.
          k(m, n, alpha, a.data(), lda, x.data(), 1, b == 3 ? nan : beta, y.data(), 1);
          EXPECT_TRUE(y.guards_intact());
          for (int i = 0; i < m; ++i) {
            long double s = b == 0 ? 0 : static_cast<long double>(beta) * y0[i], mag = std::fabs(s);
            for (int j = 0; j < n; ++j) {
              const long double t = static_cast<long double>(alpha) * (trans ? a[j + idx{i} * lda] : a[i + idx{j} * lda]) * x[j];
              s += t, mag += std::fabs(t);
            }
            EXPECT_TRUE(qmtest::close(y.get(i), s, mag, n + 1)) << i << " " << y.get(i) << " " << static_cast<double>(s);
          }
        }
}

// The same sums at any 4-byte offset of A, x and y.
TYPED_TEST(WideLevel2, GemvKernelsDoNotDependOnAddresses) {
  using T = typename TestFixture::T;
  const int m = 37, n = 29, lda = 41;
  const auto a = qmtest::random_vector<T>(static_cast<std::size_t>(lda) * m, 71);  // m >= n columns
  const auto x = qmtest::random_vector<T>(n, 72), y0 = qmtest::random_vector<T>(m, 73);
  for (bool trans : {false, true}) {
    std::vector<T> first;
    for (std::size_t off = 0; off < 64; off += 4) {
      Guarded<T> A(a.size(), off), X(n, (off * 3) % 64), Y(m, 60 - off);
      for (std::size_t i = 0; i < a.size(); ++i) A.set(i, a[i]);
      for (int i = 0; i < n; ++i) X.set(i, x[i]);
      for (int i = 0; i < m; ++i) Y.set(i, y0[i]);
      (trans ? this->set->gemv_t : this->set->gemv_n)[2](m, n, T(1), A.data(), lda, X.data(), 1, T(0.5),
                                                         Y.data(), 1);
      std::vector<T> got(m);
      for (int i = 0; i < m; ++i) got[i] = Y.get(i);
      if (first.empty()) first = got;
      else EXPECT_EQ(0, std::memcmp(got.data(), first.data(), m * sizeof(T))) << "offset " << off;
    }
  }
}

// The same sums whether the vectors of A follow each other (lda their
// length: read whole, the hardware fetching) or lie far apart (lda more
// than twice it: fetched by group, as a split of y cuts them).
TYPED_TEST(WideLevel2, GemvKernelsDoNotDependOnTheGapBetweenVectors) {
  using T = typename TestFixture::T;
  struct Shape {
    int m, n;
  };
  // Enough vectors for groups fetched two ahead; runs short and long.
  const Shape shapes[] = {{40, 64}, {257, 48}, {1000, 40}, {2100, 36}};
  for (const Shape s : shapes)
    for (bool trans : {false, true}) {
      SCOPED_TRACE(testing::Message() << "m " << s.m << " n " << s.n << " trans " << trans);
      const int rows = trans ? s.n : s.m, cols = trans ? s.m : s.n;
      const auto a = qmtest::random_vector<T>(static_cast<std::size_t>(rows) * cols, 74);
      const auto x = qmtest::random_vector<T>(s.n, 75), y0 = qmtest::random_vector<T>(s.m, 76);
      std::vector<T> first;
      for (int lda : {rows, 2 * rows + 5}) {
        std::vector<T> A(static_cast<std::size_t>(lda) * cols, T(0));
        for (int j = 0; j < cols; ++j) std::copy_n(a.begin() + idx{j} * rows, rows, A.begin() + idx{j} * lda);
        std::vector<T> y = y0;
        (trans ? this->set->gemv_t : this->set->gemv_n)[2](s.m, s.n, T(1), A.data(), lda, x.data(), 1, T(0.5),
                                                           y.data(), 1);
        if (first.empty()) first = y;
        else EXPECT_EQ(0, std::memcmp(y.data(), first.data(), s.m * sizeof(T))) << "lda " << lda;
      }
    }
}

// A transposed product with more of A than the caches keep takes its
// columns more at a time: every sum still has the bits of a small call on
// its own columns, and lies within rounding of the oracle.
TYPED_TEST(WideLevel2, LargeTransposedProductsKeepEachColumnsSum) {
  using T = typename TestFixture::T;
  // Some 13 MiB of A, the column count leaving groups of four and of one.
  const int n = 3000, m = static_cast<int>((idx{13} << 20) / (idx{n} * idx{sizeof(T)})) / 8 * 8 + 7;
  const auto a = qmtest::random_vector<T>(static_cast<std::size_t>(n) * m, 81);
  const auto x = qmtest::random_vector<T>(n, 82), y0 = qmtest::random_vector<T>(m, 83);
  const T beta = T(0.5);
  Guarded<T> y(m, 4);
  for (int j = 0; j < m; ++j) y.set(j, y0[j]);
  y.snapshot();
  this->set->gemv_t[2](m, n, T(1), a.data(), n, x.data(), 1, beta, y.data(), 1);
  EXPECT_TRUE(y.guards_intact());
  constexpr int kSlice = 5;
  for (int j0 = 0; j0 < m; j0 += kSlice) {
    const int w = std::min(kSlice, m - j0);
    T small[kSlice];
    std::copy_n(y0.begin() + j0, w, small);
    this->set->gemv_t[2](w, n, T(1), a.data() + idx{j0} * n, n, x.data(), 1, beta, small, 1);
    for (int j = j0; j < j0 + w; ++j) {
      ASSERT_TRUE(qmtest::same_bits(y.get(j), small[j - j0])) << "column " << j;
      long double s = static_cast<long double>(beta) * y0[j], mag = std::fabs(s);
      for (int i = 0; i < n; ++i) {
        const long double t = static_cast<long double>(a[i + idx{j} * n]) * x[i];
        s += t, mag += std::fabs(t);
      }
      ASSERT_TRUE(qmtest::close(y.get(j), s, mag, n + 1)) << "column " << j;
    }
  }
}

// The solves' slots with alpha one give the beta-one kernels' bits: the
// triangular products add through them.
TYPED_TEST(WideLevel2, AlphaOneSlotsMatchTheBetaOneKernels) {
  using T = typename TestFixture::T;
  struct Shape {
    int m, n;
  };
  // 2100: runs the beta-one kernels fetch differently.
  for (const Shape s : {Shape{1, 1}, Shape{17, 9}, Shape{70, 64}, Shape{130, 40}, Shape{2100, 12}})
    for (bool trans : {false, true}) {
      SCOPED_TRACE(testing::Message() << "m " << s.m << " n " << s.n << " trans " << trans);
      const int rows = trans ? s.n : s.m, cols = trans ? s.m : s.n, lda = rows + 5;
      const auto a = qmtest::random_vector<T>(static_cast<std::size_t>(lda) * cols, 64);
      const auto x = qmtest::random_vector<T>(s.n, 65), y0 = qmtest::random_vector<T>(s.m, 66);
      auto y1 = y0, y2 = y0;
      (trans ? this->set->gemv_t : this->set->gemv_n)[1](s.m, s.n, T(1), a.data(), lda, x.data(), 1, T(1), y1.data(), 1);
      (trans ? this->set->gemv_t_alpha : this->set->gemv_n_alpha)(s.m, s.n, T(1), a.data(), lda, x.data(), 1, T(1), y2.data(), 1);
      EXPECT_EQ(0, std::memcmp(y1.data(), y2.data(), y1.size() * sizeof(T)));
    }
}

// cblas_dgemv's row kernels, any strides, against the oracle.
TYPED_TEST(WideLevel2, RowKernelsAgainstTheOracle) {
  using T = typename TestFixture::T;
  if constexpr (!std::is_same_v<T, double>) {
    GTEST_SKIP() << "double only";
  } else {
    for (int rows : {1, 2, 5, 9, 33})
      for (int cols : {1, 3, 8, 31, 100})
        for (int incx : {1, -2})
          for (int incy : {1, 3, -1}) {
            SCOPED_TRACE(testing::Message() << rows << "x" << cols << " incx " << incx << " incy " << incy);
            const int lda = cols + 1;
            const auto a = qmtest::random_vector<T>(static_cast<std::size_t>(lda) * rows, 81);
            const int ix = incx < 0 ? -incx : incx, iy = incy < 0 ? -incy : incy;
            const auto xd = qmtest::random_vector<T>(static_cast<std::size_t>(ix) * (cols > rows ? cols : rows), 82);
            const auto yd = qmtest::random_vector<T>(static_cast<std::size_t>(iy) * (cols > rows ? cols : rows), 83);
            // Element 0 of a negative stride is its highest element.
            auto first = [](auto *p, int len, int inc) { return inc < 0 ? p + idx{len - 1} * -inc : p; };
            {  // row dots: y (rows) := 2*A*x + 0.5*y
              auto y = yd;
              this->set->row_dots(rows, cols, a.data(), lda, first(xd.data(), cols, incx), incx,
                                  first(y.data(), rows, incy), incy, 2.0, 0.5);
              for (int r = 0; r < rows; ++r) {
                long double s = 0, mag = 0;
                for (int c = 0; c < cols; ++c) {
                  const long double t = static_cast<long double>(a[c + idx{r} * lda]) * first(xd.data(), cols, incx)[c * incx];
                  s += t, mag += std::fabs(t);
                }
                const T got = first(y.data(), rows, incy)[r * incy], old = first(yd.data(), rows, incy)[r * incy];
                EXPECT_TRUE(qmtest::close(got, 2 * s + 0.5L * old, 2 * mag + std::fabs(old), cols + 1));
              }
            }
            {  // row sums: y (cols) += -1.5*A'*x
              auto y = yd;
              this->set->row_sums(rows, cols, a.data(), lda, first(xd.data(), rows, incx), incx,
                                  first(y.data(), cols, incy), incy, -1.5);
              for (int c = 0; c < cols; ++c) {
                const T old = first(yd.data(), cols, incy)[c * incy];
                long double s = old, mag = std::fabs(old);
                for (int r = 0; r < rows; ++r) {
                  const long double t = -1.5L * a[c + idx{r} * lda] * first(xd.data(), rows, incx)[r * incx];
                  s += t, mag += std::fabs(t);
                }
                EXPECT_TRUE(qmtest::close(first(y.data(), cols, incy)[c * incy], s, mag, rows + 1));
              }
            }
          }
  }
}

// The rank-1 update is a(i,j) := fma(u_i*alpha, v_j, a(i,j)) on both paths,
// so the tile grid, the alignment and v's stride never change a bit.
TYPED_TEST(WideLevel2, RankOneIsOneFmaPerElement) {
  using T = typename TestFixture::T;
  if constexpr (!std::is_same_v<T, double>) {
    GTEST_SKIP() << "double only";
  } else {
    for (int rows : {1, 3, 4, 7}) {
      for (int cols : {1, 5, 8, 33}) {
        const int lda = cols + 2;
        const auto a = qmtest::random_vector<T>(static_cast<std::size_t>(lda) * rows, 91);
        const auto u = qmtest::random_vector<T>(2 * rows, 92), v = qmtest::random_vector<T>(2 * cols, 93);
        const double alpha = -0.375;
        std::vector<T> want = a;
        for (int i = 0; i < rows; ++i)
          for (int j = 0; j < cols; ++j)
            want[j + idx{i} * lda] = std::fma(u[2 * i] * alpha, v[j], a[j + idx{i} * lda]);
        for (std::size_t off : {std::size_t{0}, std::size_t{4}, std::size_t{8}, std::size_t{36}}) {
          Guarded<T> A(a.size(), off);
          for (std::size_t i = 0; i < a.size(); ++i) A.set(i, a[i]);
          A.snapshot();
          this->set->ger_tile(rows, cols, u.data(), 2, v.data(), A.data(), lda, alpha);
          for (std::size_t i = 0; i < a.size(); ++i) ASSERT_TRUE(qmtest::same_bits(A.get(i), want[i])) << i;
          EXPECT_TRUE(A.guards_intact());
        }
        // v with a stride of 2 holds the same values at every other element.
        std::vector<T> vs(4 * cols);
        for (int j = 0; j < cols; ++j) vs[2 * j] = v[j];
        std::vector<T> got = a;
        this->set->ger_rows(rows, cols, u.data(), 2, vs.data(), 2, got.data(), lda, alpha);
        EXPECT_EQ(0, std::memcmp(got.data(), want.data(), got.size() * sizeof(T)));
      }
    }
  }
}

// The symmetric product's operands: an n x n array (lda n + 2) whose
// unread triangle and padding are NaN, its triangle packed, x and y.
template <class T>
struct SymOperands {
  int n, lda;
  bool lower;
  std::vector<T> a, ap, x, y0;
  SymOperands(int n_, bool lower_, unsigned seed) : n(n_), lda(n_ + 2), lower(lower_) {
    a = qmtest::random_vector<T>(static_cast<std::size_t>(lda) * (n > 0 ? n : 1), seed);
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < lda; ++i)
        if (i >= n || (lower ? i < j : i > j)) a[i + idx{j} * lda] = std::numeric_limits<T>::quiet_NaN();
    for (int j = 0; j < n; ++j)
      for (int i = lower ? j : 0; i <= (lower ? n - 1 : j); ++i) ap.push_back(a[i + idx{j} * lda]);
    x = qmtest::random_vector<T>(n + 1, seed + 1), y0 = qmtest::random_vector<T>(n + 1, seed + 2);
  }
  long double at(int i, int j) const {
    return (lower ? i >= j : i <= j) ? a[i + idx{j} * lda] : a[j + idx{i} * lda];
  }
  // Row i of the oracle's A*x over columns c0 .. c1-1 (terms of the
  // stored triangle's columns there) and the sum of the magnitudes.
  void row(int i, int c0, int c1, long double &s, long double &mag) const {
    if (c0 == 0 && c1 == n) {
      for (int j = 0; j < n; ++j) {
        const long double t = at(i, j) * static_cast<long double>(x[j]);
        s += t, mag += std::fabs(t);
      }
      return;
    }
    for (int c = c0; c < c1; ++c)
      for (int r = lower ? c : 0; r <= (lower ? n - 1 : c); ++r)
        if (r == i || (c == i && r != c)) {
          const long double t = at(r, c) * static_cast<long double>(x[r == i ? c : r]);
          s += t, mag += std::fabs(t);
        }
  }
};

template <class T>
void baseline_symv(bool packed, bool lower, int n, const T *a, int lda, const T *x, T beta, T *y) {
  const auto u = lower ? CblasLower : CblasUpper;
  if constexpr (std::is_same_v<T, double>) {
    if (packed) cblas_dspmv(CblasColMajor, u, n, 1, a, x, 1, beta, y, 1);
    else cblas_dsymv(CblasColMajor, u, n, 1, a, lda, x, 1, beta, y, 1);
  } else {
    if (packed) cblas_sspmv(CblasColMajor, u, n, 1, a, x, 1, beta, y, 1);
    else cblas_ssymv(CblasColMajor, u, n, 1, a, lda, x, 1, beta, y, 1);
  }
}

// y := A*x + beta*y, A symmetric with one triangle stored: lengths across
// the column groups and the lanes' blocks and chunks, every beta class (b0
// never reads y), against the oracle and the baseline's walk within
// rounding; packed storage gives the full storage's bits; guards kept.
TYPED_TEST(WideLevel2, SymmetricProductsAgainstTheOracleAndTheBaseline) {
  using T = typename TestFixture::T;
  const T nan = std::numeric_limits<T>::quiet_NaN();
  for (bool lower : {false, true})
    for (int b = 0; b < 3; ++b)
      for (int n : {0, 1, 2, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 33, 70, 131, 600}) {
        SCOPED_TRACE(testing::Message() << (lower ? "lower" : "upper") << " beta class " << b << " n " << n);
        const SymOperands<T> op(n, lower, 31);
        const T beta = b == 0 ? T(0) : b == 1 ? T(1) : T(-0.75);
        Guarded<T> y(n, 8), yp(n, 8), yb(n, 8);
        for (int i = 0; i < n; ++i) {
          const T v = b == 0 ? nan : op.y0[i];
          y.set(i, v), yp.set(i, v), yb.set(i, v);
        }
        y.snapshot();
        Guarded<T> ap(op.ap.size(), 8);
        for (std::size_t i = 0; i < op.ap.size(); ++i) ap.set(i, op.ap[i]);
        this->set->symv[lower](n, op.a.data(), op.lda, op.x.data(), beta, y.data());
        this->set->spmv[lower](n, ap.data(), 1, op.x.data(), beta, yp.data());
        qm::kernels::select_vector_set_for_testing<T>(qm::kernels::vector_set_named<T>("sse3"));
        baseline_symv<T>(false, lower, n, op.a.data(), op.lda, op.x.data(), beta, yb.data());
        qm::kernels::select_vector_set_for_testing<T>(nullptr);
        EXPECT_TRUE(y.guards_intact() && yp.guards_intact() && ap.guards_intact());
        for (int i = 0; i < n; ++i) {
          long double s = b == 0 ? 0 : static_cast<long double>(beta) * op.y0[i], mag = std::fabs(s);
          op.row(i, 0, n, s, mag);
          EXPECT_TRUE(qmtest::close(y.get(i), s, mag, n + 2)) << "oracle, element " << i;
          EXPECT_TRUE(qmtest::close(y.get(i), static_cast<long double>(yb.get(i)), mag, 2 * (n + 2))) << "baseline, element " << i;
          ASSERT_TRUE(qmtest::same_bits(y.get(i), yp.get(i))) << "packed, element " << i;
        }
        if (testing::Test::HasFailure()) return;
      }
}

// The terms of a run of columns alone, summed from zero into its stretch
// of rows: the whole run gives the product's bits with beta zero, runs cut
// at group and other edges add up to the oracle, each writes its rows only,
// packed runs give the full runs' bits.
TYPED_TEST(WideLevel2, SymmetricColumnRunsSumToTheProduct) {
  using T = typename TestFixture::T;
  for (bool lower : {false, true})
    for (int n : {1, 5, 9, 17, 70}) {
      SCOPED_TRACE(testing::Message() << (lower ? "lower" : "upper") << " n " << n);
      const SymOperands<T> op(n, lower, 41);
      Guarded<T> whole(n, 8), product(n, 8);
      this->set->symv_columns[lower](n, op.a.data(), op.lda, op.x.data(), 0, n, whole.data());
      this->set->symv[lower](n, op.a.data(), op.lda, op.x.data(), T(0), product.data());
      EXPECT_TRUE(whole.guards_intact());
      for (int i = 0; i < n; ++i) ASSERT_TRUE(qmtest::same_bits(whole.get(i), product.get(i))) << i;
      for (std::vector<int> cuts : {std::vector<int>{0, 4, 8, n}, std::vector<int>{0, 3, n}, std::vector<int>{0, n / 2, n}})
        for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
          const int c0 = std::min(cuts[k], n), c1 = std::min(cuts[k + 1], n);
          if (c0 >= c1) continue;
          const int lo = lower ? c0 : 0, rows = lower ? n - c0 : c1;
          Guarded<T> w(rows, 8), wp(rows, 8);
          this->set->symv_columns[lower](n, op.a.data(), op.lda, op.x.data(), c0, c1, w.data());
          this->set->spmv_columns[lower](n, op.ap.data(), 1, op.x.data(), c0, c1, wp.data());
          EXPECT_TRUE(w.guards_intact() && wp.guards_intact()) << c0;
          for (int r = 0; r < rows; ++r) {
            long double s = 0, mag = 0;
            op.row(lo + r, c0, c1, s, mag);
            EXPECT_TRUE(qmtest::close(w.get(r), s, mag, n + 2)) << "run " << c0 << " row " << r;
            ASSERT_TRUE(qmtest::same_bits(w.get(r), wp.get(r))) << "packed run " << c0 << " row " << r;
          }
        }
    }
}

// The same bits with A, x and y at every 4-byte offset within 64 bytes.
TYPED_TEST(WideLevel2, SymmetricProductsDoNotDependOnAddresses) {
  using T = typename TestFixture::T;
  const int n = 43;
  for (bool packed : {false, true})
    for (bool lower : {false, true}) {
      const SymOperands<T> op(n, lower, 51);
      const std::vector<T> &a0 = packed ? op.ap : op.a;
      std::vector<T> first;
      for (std::size_t off = 0; off < 64; off += 4) {
        Guarded<T> a(a0.size(), off), x(n, (off * 3) % 64), y(n, (off * 5) % 64);
        for (std::size_t i = 0; i < a0.size(); ++i) a.set(i, a0[i]);
        for (int i = 0; i < n; ++i) x.set(i, op.x[i]), y.set(i, op.y0[i]);
        (packed ? this->set->spmv : this->set->symv)[lower](n, a.data(), op.lda, x.data(), T(0.5), y.data());
        std::vector<T> got(n);
        for (int i = 0; i < n; ++i) got[i] = y.get(i);
        if (first.empty()) first = got;
        else EXPECT_EQ(0, std::memcmp(got.data(), first.data(), n * sizeof(T))) << packed << lower << " offset " << off;
      }
    }
}

// A general band as the band kernels take it: M the length of y, N that of
// x; stored rows x cols (N x M transposed), element (i, c) at c*lda + ku + i
// - c, an unused row below the band, every slot outside the band NaN.
template <class T>
struct BandOperands {
  int m, n, kl, ku, rows, cols, lda;
  bool trans;
  std::vector<T> a, x, y0;
  BandOperands(int m_, int n_, int kl_, int ku_, bool t, unsigned seed)
      : m(m_), n(n_), kl(kl_), ku(ku_), rows(t ? n_ : m_), cols(t ? m_ : n_), lda(kl_ + ku_ + 2), trans(t) {
    const auto v = qmtest::random_vector<T>(static_cast<std::size_t>(lda) * std::max(cols, 1), seed);
    a.assign(v.size(), std::numeric_limits<T>::quiet_NaN());
    for (int c = 0; c < cols; ++c)
      for (int i = std::max(0, c - ku); i <= std::min(rows - 1, c + kl); ++i) a[at(i, c)] = v[at(i, c)];
    x = qmtest::random_vector<T>(n + 1, seed + 1), y0 = qmtest::random_vector<T>(m + 1, seed + 2);
  }
  std::size_t at(int i, int c) const { return static_cast<std::size_t>(c) * lda + ku + i - c; }
  bool in(int i, int c) const { return i >= 0 && i < rows && c >= 0 && c < cols && i - c <= kl && c - i <= ku; }
  // Term j of element i of y (zero outside the band).
  long double term(int i, int j) const {
    const int r = trans ? j : i, c = trans ? i : j;
    return in(r, c) ? static_cast<long double>(a[at(r, c)]) * x[j] : 0;
  }
};

// Band widths from 0 past the matrix, M != N, the four-column groups and
// their edges, every beta class (b0 never reads y), alpha 1 and not; guard
// zones; within rounding of the baseline's loops (cblas_?gbmv on sse3).
// Every set has the dot kernel; double keeps the baseline's sweep.
TYPED_TEST(WideLevel2, BandKernelsAgainstTheOracleAndTheBaseline) {
  using T = typename TestFixture::T;
  ASSERT_NE(this->set->gbmv[1], nullptr);
  EXPECT_EQ(this->set->gbmv[0] != nullptr, (std::is_same_v<T, float>));
  const T nan = std::numeric_limits<T>::quiet_NaN();
  const int shapes[][2] = {{1, 1}, {5, 3}, {3, 5}, {9, 9}, {40, 40}, {70, 33}, {33, 70}, {300, 300}};
  for (auto &sh : shapes) {
    const int m = sh[0], n = sh[1];
    const int bands[][2] = {{0, 0}, {1, 0}, {0, 1}, {2, 3}, {3, 2}, {16, 16}, {5, 40}, {40, 5}, {m + 2, n + 2}};
    for (auto &bd : bands)
      for (bool trans : {false, true})
        for (int b = 0; b < 3 && this->set->gbmv[trans]; ++b) {
          SCOPED_TRACE(testing::Message() << "m " << m << " n " << n << " kl " << bd[0] << " ku " << bd[1]
                                          << " trans " << trans << " beta class " << b);
          const BandOperands<T> op(m, n, bd[0], bd[1], trans, 81);
          const T beta = b == 0 ? T(0) : b == 1 ? T(1) : T(-0.75), alpha = b == 1 ? T(-1) : T(1.5);
          Guarded<T> y(m, 4), base(m);
          for (int i = 0; i < m; ++i) y.set(i, b == 0 ? nan : op.y0[i]), base.set(i, op.y0[i]);
          y.snapshot();
          this->set->gbmv[trans](m, n, op.kl, op.ku, alpha, op.a.data(), op.lda, op.x.data(), beta, y.data());
          EXPECT_TRUE(y.guards_intact());
          {
            const qmtest::BaselineVectors pinned;
            const auto f = [](auto... v) {
              if constexpr (std::is_same_v<T, float>) cblas_sgbmv(v...);
              else cblas_dgbmv(v...);
            };
            f(CblasColMajor, trans ? CblasTrans : CblasNoTrans, op.rows, op.cols, op.kl, op.ku, alpha,
              op.a.data(), op.lda, op.x.data(), 1, beta, base.data(), 1);
          }
          for (int i = 0; i < m; ++i) {
            long double s = b == 0 ? 0 : static_cast<long double>(beta) * op.y0[i], mag = std::fabs(s);
            for (int j = 0; j < n; ++j) {
              const long double t = alpha * op.term(i, j);
              s += t, mag += std::fabs(t);
            }
            const int terms = op.kl + op.ku + 2;
            EXPECT_TRUE(qmtest::close(y.get(i), s, mag, terms)) << i << " " << y.get(i) << " " << static_cast<double>(s);
            EXPECT_TRUE(qmtest::close(y.get(i), static_cast<long double>(base.get(i)), mag, 2 * terms)) << i;
          }
          if (testing::Test::HasFailure()) return;
        }
  }
}

// The same bits at any 4-byte offset of A, x and y.
TYPED_TEST(WideLevel2, BandKernelsDoNotDependOnAddresses) {
  using T = typename TestFixture::T;
  const int m = 37, n = 29;
  for (bool trans : {false, true}) {
    if (!this->set->gbmv[trans]) continue;
    const BandOperands<T> op(m, n, 6, 9, trans, 91);
    std::vector<T> first;
    for (std::size_t off = 0; off < 64; off += 4) {
      Guarded<T> a(op.a.size(), off), x(n, (off * 3) % 64), y(m, 60 - off);
      for (std::size_t i = 0; i < op.a.size(); ++i) a.set(i, op.a[i]);
      for (int i = 0; i < n; ++i) x.set(i, op.x[i]);
      for (int i = 0; i < m; ++i) y.set(i, op.y0[i]);
      this->set->gbmv[trans](m, n, op.kl, op.ku, T(1.25), a.data(), op.lda, x.data(), T(0.5), y.data());
      std::vector<T> got(m);
      for (int i = 0; i < m; ++i) got[i] = y.get(i);
      if (first.empty()) first = got;
      else EXPECT_EQ(0, std::memcmp(got.data(), first.data(), m * sizeof(T))) << trans << " offset " << off;
    }
  }
}

// A symmetric band as the sbmv slots take it: K diagonals of one triangle,
// element (i, j) of the stored triangle at j*lda + (upper: K + i - j; lower:
// i - j), an unused row below the band, every slot outside the band NaN.
template <class T>
struct SymBandOperands {
  int n, k, lda;
  bool lower;
  std::vector<T> a, x, y0;
  SymBandOperands(int n_, int k_, bool l, unsigned seed) : n(n_), k(k_), lda(k_ + 2), lower(l) {
    const auto v = qmtest::random_vector<T>(static_cast<std::size_t>(lda) * std::max(n, 1), seed);
    a.assign(v.size(), std::numeric_limits<T>::quiet_NaN());
    for (int j = 0; j < n; ++j)
      for (int i = std::max(0, lower ? j : j - k); i <= std::min(n - 1, lower ? j + k : j); ++i) a[at(i, j)] = v[at(i, j)];
    x = qmtest::random_vector<T>(n + 1, seed + 1), y0 = qmtest::random_vector<T>(n + 1, seed + 2);
  }
  std::size_t at(int i, int j) const { return static_cast<std::size_t>(j) * lda + (lower ? i - j : k + i - j); }
  // Element (i, j) of the whole symmetric matrix (zero outside the band).
  long double full(int i, int j) const {
    if (lower ? i < j : i > j) std::swap(i, j);
    return std::abs(i - j) <= k ? static_cast<long double>(a[at(i, j)]) : 0;
  }
};

// Widths 0, 1, across the vector and group edges and past N, lengths across
// the vector widths and the edge groups, every beta class (b0 never reads
// y), both triangles: the oracle and the baseline's walk (cblas_?sbmv on
// sse3) within rounding, guard zones kept.
TYPED_TEST(WideLevel2, SymmetricBandAgainstTheOracleAndTheBaseline) {
  using T = typename TestFixture::T;
  ASSERT_TRUE(this->set->sbmv[0] && this->set->sbmv[1]);
  const T nan = std::numeric_limits<T>::quiet_NaN();
  for (bool lower : {false, true})
    for (int n : {0, 1, 2, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 24, 33, 70, 131})
      for (int k : {0, 1, 2, 3, 4, 5, 8, 9, 15, 16, 17, 40, std::max(n - 1, 0), n + 3})
        for (int b = 0; b < 3; ++b) {
          SCOPED_TRACE(testing::Message() << (lower ? "lower" : "upper") << " n " << n << " k " << k << " beta class " << b);
          const SymBandOperands<T> op(n, k, lower, 101);
          const T beta = b == 0 ? T(0) : b == 1 ? T(1) : T(-0.75);
          Guarded<T> y(n, 4), base(n);
          for (int i = 0; i < n; ++i) y.set(i, b == 0 ? nan : op.y0[i]), base.set(i, op.y0[i]);
          y.snapshot();
          this->set->sbmv[lower](n, k, op.a.data(), op.lda, op.x.data(), beta, y.data());
          EXPECT_TRUE(y.guards_intact());
          {
            const qmtest::BaselineVectors pinned;
            const auto f = [](auto... v) {
              if constexpr (std::is_same_v<T, float>) cblas_ssbmv(v...);
              else cblas_dsbmv(v...);
            };
            f(CblasColMajor, lower ? CblasLower : CblasUpper, n, k, T(1), op.a.data(), op.lda, op.x.data(), 1, beta,
              base.data(), 1);
          }
          for (int i = 0; i < n; ++i) {
            long double s = b == 0 ? 0 : static_cast<long double>(beta) * op.y0[i], mag = std::fabs(s);
            for (int j = 0; j < n; ++j) {
              const long double t = op.full(i, j) * op.x[j];
              s += t, mag += std::fabs(t);
            }
            const int terms = 2 * std::min(k, n) + 2;
            EXPECT_TRUE(qmtest::close(y.get(i), s, mag, terms)) << i << " " << y.get(i) << " " << static_cast<double>(s);
            EXPECT_TRUE(qmtest::close(y.get(i), static_cast<long double>(base.get(i)), mag, 2 * terms)) << i;
          }
          if (testing::Test::HasFailure()) return;
        }
}

// An infinite element of x reaches only the rows its column's band reaches
// (the edge vectors drop the other lanes, they do not multiply them by 0).
TYPED_TEST(WideLevel2, SymmetricBandKeepsAnInfinityInItsBand) {
  using T = typename TestFixture::T;
  const int n = 90, k = 9;
  for (bool lower : {false, true})
    for (int c : {0, 3, 40, 41, 42, 43, 89}) {
      SymBandOperands<T> op(n, k, lower, 111);
      op.x[c] = std::numeric_limits<T>::infinity();
      std::vector<T> y(op.y0.begin(), op.y0.begin() + n);
      this->set->sbmv[lower](n, k, op.a.data(), op.lda, op.x.data(), T(0.5), y.data());
      for (int i = 0; i < n; ++i) EXPECT_EQ(std::abs(i - c) <= k, !std::isfinite(y[i])) << lower << " column " << c << " row " << i;
    }
}

// The same bits with A, x and y at every 4-byte offset within 64 bytes.
TYPED_TEST(WideLevel2, SymmetricBandDoesNotDependOnAddresses) {
  using T = typename TestFixture::T;
  const int n = 53;
  for (bool lower : {false, true})
    for (int k : {6, 17}) {
      const SymBandOperands<T> op(n, k, lower, 121);
      std::vector<T> first;
      for (std::size_t off = 0; off < 64; off += 4) {
        Guarded<T> a(op.a.size(), off), x(n, (off * 3) % 64), y(n, 60 - off);
        for (std::size_t i = 0; i < op.a.size(); ++i) a.set(i, op.a[i]);
        for (int i = 0; i < n; ++i) x.set(i, op.x[i]), y.set(i, op.y0[i]);
        this->set->sbmv[lower](n, k, a.data(), op.lda, x.data(), T(0.5), y.data());
        std::vector<T> got(n);
        for (int i = 0; i < n; ++i) got[i] = y.get(i);
        if (first.empty()) first = got;
        else EXPECT_EQ(0, std::memcmp(got.data(), first.data(), n * sizeof(T))) << lower << " k " << k << " offset " << off;
      }
    }
}

}  // namespace
