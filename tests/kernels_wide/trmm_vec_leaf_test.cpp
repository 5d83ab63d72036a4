// The wide sets' vector TRMM leaf in every case against a long-double
// oracle: triangle orders across its vectors and row blocks (1 .. 40) and
// past its copy (which hands over to the exact leaf), free dimensions
// across its column passes and row tiles, B off its alignment with a
// padded leading dimension inside guard zones, the unstored triangle (and a
// unit diagonal) NaN. An Inf in B reaches only the results with a term
// from it; an element's bits do not depend on the free dimension or the
// addresses. Sets the processor lacks are skipped.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "kernels/contract.h"
#include "level3_tri/tri_util.h"

namespace {

using namespace qmtest;

template <class T, const char *Name>
struct SetCase {
  using type = T;
  static constexpr const char *name = Name;
};
constexpr char kAvx2[] = "avx2", kAvx512[] = "avx512";

template <class C>
class TrmmVecLeaf : public ::testing::Test {
 protected:
  using T = typename C::type;
  qm::kernels::TriLeaf<T> leaf[16] = {};
  void SetUp() override {
    const auto *set = qm::kernels::set_named<T>(C::name);
    if (!set || std::strcmp(set->isa, C::name) != 0) GTEST_SKIP() << C::name << " does not run here";
    for (int i = 0; i < 16; ++i) leaf[i] = set->trmm_vec_leaf[i];
  }
};
using Sets = ::testing::Types<SetCase<double, kAvx512>, SetCase<float, kAvx512>,
                              SetCase<double, kAvx2>, SetCase<float, kAvx2>>;
TYPED_TEST_SUITE(TrmmVecLeaf, Sets);

int code_of(const TriCase &c) {
  return (c.left() ? 8 : 0) | (c.uplo == CblasUpper ? 4 : 0) | (c.trans != CblasNoTrans ? 2 : 0) |
         (c.diag == CblasUnit ? 1 : 0);
}

// Does result index r (along the triangle) take a term from input index k?
bool reaches(const TriCase &c, int r, int k) {
  // Left: r uses k >= r for op(A) upper; Right: B*op(A), r uses k <= r then.
  const bool op_upper = (c.uplo == CblasUpper) == (c.trans == CblasNoTrans);
  return c.left() == op_upper ? k >= r : k <= r;
}

TYPED_TEST(TrmmVecLeaf, MatchesTheOracleInEveryCase) {
  using T = typename TestFixture::T;
  std::vector<int> orders;
  for (int n = 1; n <= 40; ++n) orders.push_back(n);
  for (int n : {47, 64, 65, 100}) orders.push_back(n);
  const T alpha = T(-0.75);
  std::uint32_t seed = 5;
  for (const TriCase &c : all_cases())
    for (int n : orders)
      for (int f : {1, 7, 16, 37, 70}) {
        if (n > 40 && f < 37) continue;
        const int m = c.left() ? n : f, cols = c.left() ? f : n;
        TMat<T> A(n, n, n + 1);
        fill_triangle(A, c, seed += 2, false);
        TMat<T> B(m, cols, m + 3, sizeof(T) / 2);  // off the element's own alignment
        fill_matrix(B, seed + 1, false);
        const auto want = tri_product(A, c, B, static_cast<long double>(alpha));
        this->leaf[code_of(c)](m, cols, alpha, A.data(), A.ld, B.data(), B.ld);
        const long double tol = 4.0L * (n + 2) * std::numeric_limits<T>::epsilon();
        int bad = 0;
        for (int j = 0; j < cols; ++j)
          for (int i = 0; i < m && bad < 3; ++i) {
            const long double w = want[i + static_cast<std::size_t>(j) * m];
            if (!(std::fabs(B.get(i, j) - w) <= tol * (1 + std::fabs(w)))) {
              ADD_FAILURE() << c.name() << " order " << n << " free " << f << " B(" << i << "," << j
                            << ") = " << B.get(i, j) << ", expected " << double(w);
              ++bad;
            }
          }
        EXPECT_TRUE(B.buf.only_changed(B.block())) << c.name() << " order " << n << " free " << f;
        EXPECT_TRUE(A.buf.only_changed({})) << c.name() << " order " << n;
      }
}

TYPED_TEST(TrmmVecLeaf, InfInBReachesOnlyTheResultsWithATermFromIt) {
  using T = typename TestFixture::T;
  const T inf = std::numeric_limits<T>::infinity();
  for (const TriCase &c : all_cases())
    for (int n : {5, 16, 23}) {
      const int f = 11, m = c.left() ? n : f, cols = c.left() ? f : n;
      TMat<T> A(n, n, n);
      fill_triangle(A, c, 3 + n, true);
      for (int k : {0, n / 2, n - 1}) {
        TMat<T> B(m, cols, m);
        fill_matrix(B, 9 + k, true);
        const int fp = 4;  // the free position holding the Inf
        if (c.left()) B.set(k, fp, inf);
        else B.set(fp, k, inf);
        this->leaf[code_of(c)](m, cols, T(1), A.data(), A.ld, B.data(), B.ld);
        for (int r = 0; r < n; ++r) {
          const T got = c.left() ? B.get(r, fp) : B.get(fp, r);
          // Every term of the triangle carries it on (a zero coefficient as NaN).
          const bool carried = reaches(c, r, k);
          EXPECT_EQ(std::isfinite(got), !carried)
              << c.name() << " order " << n << " Inf at " << k << " result " << r << " = " << got;
        }
      }
    }
}

TYPED_TEST(TrmmVecLeaf, BitsDoNotDependOnTheFreeDimensionOrTheAddress) {
  using T = typename TestFixture::T;
  for (const TriCase &c : all_cases())
    for (int n : {9, 16, 33}) {
      TMat<T> A(n, n, n + 2);
      fill_triangle(A, c, 21 + n, false);
      const int f = 45, extra = 6;  // the wider run's positions before ours
      const int m = c.left() ? n : f, cols = c.left() ? f : n;
      TMat<T> B(m, cols, m);
      fill_matrix(B, 40 + n, false);
      const int m2 = c.left() ? n : f + extra + 3, cols2 = c.left() ? f + extra + 3 : n;
      TMat<T> W(m2, cols2, m2 + 5, sizeof(T));
      fill_matrix(W, 41 + n, false);
      auto wide_at = [&](int u, int j) {  // W's element for B's (triangle u, free j)
        return c.left() ? W.index(u, j + extra) : W.index(j + extra, u);
      };
      for (int u = 0; u < n; ++u)
        for (int j = 0; j < f; ++j) W.buf.set(wide_at(u, j), c.left() ? B.get(u, j) : B.get(j, u));
      const T alpha = T(1.25);
      this->leaf[code_of(c)](m, cols, alpha, A.data(), A.ld, B.data(), B.ld);
      this->leaf[code_of(c)](m2, cols2, alpha, A.data(), A.ld, W.data(), W.ld);
      int diff = 0;
      for (int u = 0; u < n; ++u)
        for (int j = 0; j < f; ++j) {
          const T a = c.left() ? B.get(u, j) : B.get(j, u), b = W.buf.get(wide_at(u, j));
          diff += std::memcmp(&a, &b, sizeof a) != 0;
        }
      EXPECT_EQ(diff, 0) << c.name() << " order " << n;
    }
}

}  // namespace
