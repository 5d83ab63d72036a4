// The wide vector records' Level 2 kernels on each set this processor runs:
// the GEMV kernels of the drivers and the row-major kernels of cblas_dgemv
// against a long-double oracle for every beta class (b0 never reads y),
// with guard zones; the same bits whatever the operands' offsets; the rank-1
// update as one fma per element on its fast and its general path.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "kernels/vector_contract.h"
#include "support/guarded.h"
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

}  // namespace
