// cblas_cgemm and cblas_zgemm against a long-double oracle: shapes around
// the block sizes, every option pair, both orders, aligned and shifted
// operands; the special scalars, a beta inside C, the same-array road and
// the tile workers without workspace.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "cl3_util.h"
#include "level3/complex/cgemm_mt.h"
#include "support/alloc_fail.h"
#include "support/recorder.h"

namespace qmtest {
namespace {

template <class T>
struct GemmOf;
template <>
struct GemmOf<Z> {
  static constexpr auto fn = cblas_zgemm;
};
template <>
struct GemmOf<Cf> {
  static constexpr auto fn = cblas_cgemm;
};

// One call of the front end with its operands laid out for the order.
template <class T>
struct GemmCase {
  int order, ta, tb, m, n, k;
  std::size_t shift = 0;
  T alpha = make<T>(0.75, -0.5), beta = make<T>(-0.25, 0.5);

  bool col() const { return order == CblasColMajor; }
  // Storage of a logical r x c matrix: column-major as is, row-major transposed.
  CMat<T> stored(int r, int c) const {
    const int sr = col() ? r : c, sc = col() ? c : r;
    return CMat<T>(sr, sc, sr + 2, shift);
  }
  lcplx logical(const CMat<T> &X, int r, int c) const { return col() ? X.at(r, c) : X.at(c, r); }
  lcplx op(const CMat<T> &X, int trans, int r, int c) const {
    if (trans == CblasNoTrans) return logical(X, r, c);
    const lcplx v = logical(X, c, r);
    return trans == CblasConjTrans ? std::conj(v) : v;
  }

  void run_and_check(std::uint32_t seed, bool ints = false) const {
    CMat<T> A = ta == CblasNoTrans ? stored(m, k) : stored(k, m);
    CMat<T> B = tb == CblasNoTrans ? stored(k, n) : stored(n, k);
    CMat<T> C = stored(m, n);
    A.fill(seed, ints), B.fill(seed + 1, ints), C.fill(seed + 2, ints);
    GemmOf<T>::fn(static_cast<CBLAS_ORDER>(order), static_cast<CBLAS_TRANSPOSE>(ta),
                  static_cast<CBLAS_TRANSPOSE>(tb), m, n, k, &alpha, A.data(), A.ld, B.data(),
                  B.ld, &beta, C.data(), C.ld);
    const lcplx al = wide(alpha), be = wide(beta);
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < m; ++i) {
        lcplx s = 0;
        long double mag = 0;
        for (int q = 0; q < k; ++q) {
          const lcplx p = op(A, ta, i, q) * op(B, tb, q, j);
          s += p, mag += std::abs(p);
        }
        const lcplx c0 = col() ? wide(C.buf.saved(i + static_cast<std::size_t>(j) * C.ld))
                               : wide(C.buf.saved(j + static_cast<std::size_t>(i) * C.ld));
        const lcplx want = al * s + be * c0;
        const T got = col() ? C.get(i, j) : C.get(j, i);
        ASSERT_TRUE(near(got, want, std::abs(al) * mag + std::abs(be * c0), k + 1, i, j))
            << "order " << order << " trans " << ta << "," << tb << " m n k " << m << " " << n
            << " " << k;
      }
    ASSERT_TRUE(C.buf.only_changed(C.block()));
  }
};

template <class T>
class ComplexGemm : public ::testing::Test {};
using Precisions = ::testing::Types<Z, Cf>;
TYPED_TEST_SUITE(ComplexGemm, Precisions);

constexpr int kTrans[] = {CblasNoTrans, CblasTrans, CblasConjTrans};
constexpr int kOrders[] = {CblasColMajor, CblasRowMajor};

TYPED_TEST(ComplexGemm, EveryOptionPairAndOrderAgreesWithTheOracle) {
  using T = TypeParam;
  struct Shape {
    int m, n, k;
  };
  // Around the no-copy bound, the strip heights and both block sizes.
  const Shape shapes[] = {{1, 1, 1}, {5, 5, 5}, {6, 5, 5}, {3, 7, 6}, {13, 9, 63},
                          {66, 3, 65}, {7, 5, 130}, {131, 4, 127}};
  std::uint32_t seed = 1;
  for (const Shape &s : shapes)
    for (int order : kOrders)
      for (int ta : kTrans)
        for (int tb : kTrans)
          for (std::size_t shift : {std::size_t{0}, kOff<T>}) {
            GemmCase<T> c{order, ta, tb, s.m, s.n, s.k, shift};
            c.run_and_check(seed++);
            if (::testing::Test::HasFatalFailure()) return;
          }
}

TYPED_TEST(ComplexGemm, DepthsAroundTheBlockSizes) {
  using T = TypeParam;
  for (int k : {1, 5, 6, 63, 64, 65, 127, 128, 129, 130})
    for (std::size_t shift : {std::size_t{0}, kOff<T>}) {
      GemmCase<T> c{CblasColMajor, CblasNoTrans, CblasTrans, 12, 6, k, shift};
      c.run_and_check(100 + k);
      if (::testing::Test::HasFatalFailure()) return;
    }
}

TYPED_TEST(ComplexGemm, WideAndTallTilesCrossTheBlocks) {
  using T = TypeParam;
  GemmCase<T>{CblasColMajor, CblasConjTrans, CblasNoTrans, 200, 9, 70}.run_and_check(7);
  GemmCase<T>{CblasRowMajor, CblasNoTrans, CblasConjTrans, 9, 260, 33}.run_and_check(8);
}

// A column-major product straight through the driver, for the scalar cases.
template <class T>
struct Plain {
  int m, n, k;
  std::vector<T> a, b, c;
  Plain(int m_, int n_, int k_) : m(m_), n(n_), k(k_) {
    a = random_vector<T>(static_cast<std::size_t>(m) * k, 3);
    b = random_vector<T>(static_cast<std::size_t>(std::max(k, 1)) * n, 4);
    c = random_vector<T>(static_cast<std::size_t>(m) * n, 5);
  }
  void call(T alpha, T beta) {
    GemmOf<T>::fn(CblasColMajor, CblasNoTrans, CblasNoTrans, m, n, k, &alpha, a.data(), m,
                  b.data(), std::max(k, 1), &beta, c.data(), m);
  }
};

TYPED_TEST(ComplexGemm, SpecialScalars) {
  using T = TypeParam;
  using R = real_t<T>;
  const R nan = std::numeric_limits<R>::quiet_NaN();
  for (int size : {4, 40}) {
    // alpha 0, beta 1: C bitwise as it was, NaN included; A is not read.
    Plain<T> p(size, size, size);
    p.c[1] = make<T>(nan, 1);
    p.a[0] = make<T>(nan, nan);
    const std::vector<T> before = p.c;
    p.call(make<T>(0, 0), make<T>(1, 0));
    for (std::size_t i = 0; i < before.size(); ++i) ASSERT_TRUE(same_bits(p.c[i], before[i]));
    // alpha 0 with NaN in A, beta 2: C doubled.
    p.call(make<T>(-0.0, 0), make<T>(2, 0));
    for (std::size_t i = 2; i < before.size(); ++i) {
      ASSERT_EQ(p.c[i].real, 2 * before[i].real);
      ASSERT_EQ(p.c[i].imag, 2 * before[i].imag);
    }
    // beta 0 with NaN in C: no NaN left.
    Plain<T> q(size, size, size);
    for (auto &v : q.c) v = make<T>(nan, nan);
    q.call(make<T>(1, 0), make<T>(0, -0.0));
    for (const T &v : q.c) ASSERT_FALSE(std::isnan(v.real) || std::isnan(v.imag));
    // beta (0, 1e-30) is not zero: the NaN of C survives.
    for (auto &v : q.c) v = make<T>(nan, nan);
    q.call(make<T>(1, 0), make<T>(0, 1e-30));
    for (const T &v : q.c) ASSERT_TRUE(std::isnan(v.real));
  }
  // K 0 with beta (2, 0): C doubled.
  Plain<T> z(6, 7, 0);
  const std::vector<T> before = z.c;
  z.call(make<T>(1, 0), make<T>(2, 0));
  for (std::size_t i = 0; i < before.size(); ++i) ASSERT_EQ(z.c[i].real, 2 * before[i].real);
}

TYPED_TEST(ComplexGemm, BetaInsideCIsReadOnce) {
  using T = TypeParam;
  for (int size : {3, 50}) {
    Plain<T> p(size, size, size), q(size, size, size);
    const T beta = make<T>(0.5, 0.25);
    p.c[0] = beta, q.c[0] = beta;
    const T alpha = make<T>(1, 0.5);
    GemmOf<T>::fn(CblasColMajor, CblasNoTrans, CblasNoTrans, size, size, size, &alpha,
                  p.a.data(), size, p.b.data(), size, &p.c[0], p.c.data(), size);
    q.call(alpha, beta);
    for (std::size_t i = 0; i < p.c.size(); ++i) ASSERT_TRUE(same_bits(p.c[i], q.c[i])) << i;
  }
}

TYPED_TEST(ComplexGemm, NoCopyConjugatesBothOperands) {
  using T = TypeParam;
  const T a = make<T>(1, 2), b = make<T>(3, 4), alpha = make<T>(1, 0), beta = make<T>(0, 0);
  T c = make<T>(0, 0);
  GemmOf<T>::fn(CblasColMajor, CblasConjTrans, CblasConjTrans, 1, 1, 1, &alpha, &a, 1, &b, 1,
                &beta, &c, 1);
  EXPECT_EQ(c.real, -5);
  EXPECT_EQ(c.imag, -10);
}

// A times its own transpose with a zero beta: exactly symmetric, right.
// A tile whose last row block is short with an odd depth: its padded
// single-complex rows need more room than a full block (one thread, so the
// tile holds every row). K = 1 keeps every product exact.
TYPED_TEST(ComplexGemm, AShortLastRowBlockFitsTheTileBuffer) {
  using T = TypeParam;
  for (int m : {255, 131, 383})
    for (int k : {1, 3}) {
      const int n = 6;
      const std::vector<T> a = integer_vector<T>(m * k, 1), b = integer_vector<T>(k * n, 2);
      std::vector<T> c(m * n);
      const T one = make<T>(1, 0), zero = make<T>(0, 0);
      qm::l3c::gemm_mt<T>(CblasNoTrans, CblasNoTrans, m, n, k, &one, a.data(), m, b.data(), k,
                          &zero, c.data(), m, 1);
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < m; ++i) {
          lcplx want = 0;
          for (int q = 0; q < k; ++q) want += wide(a[i + q * m]) * wide(b[q + j * k]);
          ASSERT_EQ(wide(c[i + j * m]), want) << m << " " << k << " at " << i << " " << j;
        }
    }
}

TYPED_TEST(ComplexGemm, SameArrayGivesASymmetricResult) {
  using T = TypeParam;
  for (int order : kOrders)
    for (auto [ta, tb] : {std::pair{CblasNoTrans, CblasTrans}, std::pair{CblasTrans, CblasNoTrans}})
      for (int n : {3, 70}) {
        const int k = 9, ld = std::max(n, k) + 1;
        CMat<T> A(ld, std::max(n, k), ld), C(n + 1, n, n + 1);
        A.fill(21), C.fill(22);
        const T alpha = make<T>(0.5, 1), beta = make<T>(-0.0, 0);
        GemmOf<T>::fn(static_cast<CBLAS_ORDER>(order), ta, tb, n, n, k, &alpha, A.data(), ld,
                      A.data(), ld, &beta, C.data(), C.ld);
        // In the column-major view the product is op(A)*op(A)^T with op
        // from the option of the left operand (TransB for row-major).
        const bool left_plain = (order == CblasColMajor ? ta : tb) == CblasNoTrans;
        for (int j = 0; j < n; ++j)
          for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(same_bits(C.get(i, j), C.get(j, i)));
            lcplx s = 0;
            long double mag = 0;
            for (int q = 0; q < k; ++q) {
              const lcplx p = (left_plain ? A.at(i, q) : A.at(q, i)) *
                              (left_plain ? A.at(j, q) : A.at(q, j));
              s += p, mag += std::abs(p);
            }
            ASSERT_TRUE(near(C.get(i, j), wide(alpha) * s, std::abs(wide(alpha)) * mag, k, i, j));
          }
        ASSERT_TRUE(C.buf.only_changed(C.block()));
      }
}

// Each tile without workspace reports; a callback that returns still gets
// the product.
TYPED_TEST(ComplexGemm, WithoutWorkspaceTheTilesReportAndStillComputeTheProduct) {
  using T = TypeParam;
  GemmCase<T> c{CblasColMajor, CblasTrans, CblasConjTrans, 40, 9, 70};
  ErrorRecorder rec;
  {
    FailAllocations fail;
    c.run_and_check(31);
  }
  const std::vector<ErrorCall> calls = rec.calls();
  const ErrorCall want = positional(sizeof(T) == sizeof(Z) ? "BLAS/Tuned/Packed Level 3/zgemm_repack"
                                                           : "BLAS/Tuned/Packed Level 3/cgemm_repack",
                                    0);
  ASSERT_FALSE(calls.empty());
  for (const ErrorCall &e : calls) EXPECT_EQ(e, want);
}

}  // namespace
}  // namespace qmtest
