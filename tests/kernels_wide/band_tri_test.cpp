// The wide vector records' band triangular kernels (tbmv, tbsv slots) on
// each set this processor runs: every triangle, op and diagonal kind against
// a long-double oracle (products) or residual (solves), for bands of 0, 1
// and more diagonals and as wide as the triangle, sizes around the vector
// widths; guard zones around x and NaN in the band's unused entries; the
// same bits at every operand offset; and strided x through the CBLAS front
// ends, which stage it for the kernels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <type_traits>
#include <vector>

#include <quelmor/quelmor.h>

#include "kernels/vector_contract.h"
#include "support/guarded.h"
#include "support/reference.h"
#include "vector_cases.h"

namespace {

using namespace qmtest::vectors;
using qm::idx;
using qmtest::Guarded;
using qmtest::lcplx;

using Cases = OnWideSets<float, double, TVX_ccomplex_t, TVX_zcomplex_t>;
template <class C>
class WideBandTri : public OnWideSet<C> {};
TYPED_TEST_SUITE(WideBandTri, Cases);

// op(A): plain, transposed, conjugate transpose, conjugate (slot order).
enum Op { kN, kT, kC, kNc };

// A band triangle of order n with k diagonals, lda = k + 3: the stored
// entries random, the diagonal kept away from zero, the unused ones NaN.
template <class T>
struct Band {
  int n, k, lda;
  bool upper;
  std::vector<T> a;
  Band(int n_, int k_, bool up, unsigned seed) : n(n_), k(k_), lda(k_ + 3), upper(up) {
    using R = qmtest::real_t<T>;
    const T nan = qmtest::make<T>(std::numeric_limits<R>::quiet_NaN(), std::numeric_limits<R>::quiet_NaN());
    a.assign(static_cast<std::size_t>(lda) * n + 1, nan);
    const auto v = qmtest::random_vector<T>(a.size(), seed);
    for (int j = 0; j < n; ++j)
      for (int i = std::max(0, j - k); i <= std::min(n - 1, j + k); ++i)
        if (upper ? i <= j : i >= j) {
          T e = v[at(i, j)];
          if (i == j) e = qmtest::narrow<T>(qmtest::wide(e) + lcplx(3.0L, 0.0L));
          a[at(i, j)] = e;
        }
  }
  std::size_t at(int i, int j) const {
    return static_cast<std::size_t>(j) * lda + (upper ? k + i - j : i - j);
  }
  bool stored(int i, int j) const { return upper ? (i <= j && j - i <= k) : (i >= j && i - j <= k); }
  // op(A)(i, j), the unit diagonal as ones.
  lcplx op(Op o, bool unit, int i, int j) const {
    if (o == kT || o == kC) std::swap(i, j);
    if (!stored(i, j)) return 0;
    if (i == j && unit) return 1;
    const lcplx e = qmtest::wide(a[at(i, j)]);
    return o == kC || o == kNc ? std::conj(e) : e;
  }
};

template <class T>
struct Check {
  Op op;
  bool upper, unit, solve;
};

// Runs the slot on x (n elements from x.data()) and compares: a product
// with op(A)*x0, a solve by its residual op(A)*x - x0.
template <class Set, class T>
void run_and_check(const Set &set, const Check<T> &c, const Band<T> &A, Guarded<T> &x) {
  const int n = A.n;
  std::vector<T> x0(n);
  for (int i = 0; i < n; ++i) x0[i] = x.get(i);
  const int col = qmtest::is_cplx_v<T> ? c.op : c.op == kN ? 0 : 1;
  const auto k = (c.solve ? set.tbsv : set.tbmv)[c.upper ? 1 : 0][col];
  ASSERT_NE(k, nullptr);
  k(n, A.k, c.unit ? 1 : 0, A.a.data(), A.lda, x.data());
  EXPECT_TRUE(x.guards_intact());
  for (int i = 0; i < n; ++i) {
    lcplx s = 0;
    long double mag = 0;
    for (int j = 0; j < n; ++j) {
      const lcplx t = A.op(c.op, c.unit, i, j) * qmtest::wide(c.solve ? x.get(j) : x0[j]);
      s += t, mag += std::abs(t);
    }
    if (c.solve) {
      mag += std::abs(qmtest::wide(x0[i]));
      EXPECT_LE(std::abs(s - qmtest::wide(x0[i])), 8 * qmtest::eps<T>() * (A.k + 4) * (mag + 1e-30L)) << "row " << i;
    } else {
      EXPECT_TRUE(qmtest::close(x.get(i), s, mag, A.k + 2)) << "row " << i;
    }
    if (testing::Test::HasFailure()) return;
  }
}

template <class T>
std::vector<Op> ops() {
  if constexpr (qmtest::is_cplx_v<T>) return {kN, kT, kC, kNc};
  else return {kN, kT};
}

TYPED_TEST(WideBandTri, EveryCaseAgainstTheOracle) {
  using T = typename TestFixture::T;
  // Sizes about the vector widths (4 to 16 reals) and blocks of four; an
  // odd band of 9 takes the paired blocks of the products (vectors of two
  // elements), and the single ones where a pair's columns would start an
  // odd number apart. Bands of 9 and more take the walk in storage order
  // of the double-complex products, of 33 and 40 that of the solves, with
  // n = 101 leaving a last step of one column and whole rows between the
  // clipped ones.
  for (int n : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 33, 70, 101})
    for (int kk : {0, 1, 2, 5, 9, 16, 33, 40, n - 1, n + 3}) {
      if (kk < 0) continue;
      for (bool upper : {true, false})
        for (Op o : ops<T>())
          for (bool unit : {false, true})
            for (bool solve : {false, true}) {
              SCOPED_TRACE(testing::Message() << "n " << n << " k " << kk << " upper " << upper << " op " << o
                                              << " unit " << unit << " solve " << solve);
              const Band<T> A(n, kk, upper, 71 + n + kk);
              Guarded<T> x(n, sizeof(qmtest::real_t<T>));
              const auto v = qmtest::random_vector<T>(n, 72 + n);
              for (int i = 0; i < n; ++i) x.set(i, v[i]);
              run_and_check(*this->set, {o, upper, unit, solve}, A, x);
              if (this->HasFailure()) return;
            }
    }
}

// The bits of each case are the same wherever A and x lie.
TYPED_TEST(WideBandTri, SameBitsAtEveryOffset) {
  using T = typename TestFixture::T;
  using R = qmtest::real_t<T>;
  // Bands of 11 and 37: the products' and the solves' walks in storage
  // order (double complex) as well as the blocks.
  const int n = 45;
  for (int kk : {11, 37})
    for (bool upper : {true, false})
      for (Op o : ops<T>())
        for (bool solve : {false, true}) {
          SCOPED_TRACE(testing::Message() << "k " << kk << " upper " << upper << " op " << o << " solve " << solve);
          const Band<T> A(n, kk, upper, 81);
          const auto v = qmtest::random_vector<T>(n, 82);
          const int col = qmtest::is_cplx_v<T> ? o : o == kN ? 0 : 1;
          const auto k = (solve ? this->set->tbsv : this->set->tbmv)[upper ? 1 : 0][col];
          std::vector<T> first;
          for (std::size_t shift = 0; shift < 64; shift += sizeof(R)) {
            // A copied to a buffer shifted by the same bytes.
            std::vector<unsigned char> abuf(A.a.size() * sizeof(T) + 128);
            auto base = (reinterpret_cast<std::uintptr_t>(abuf.data()) + 63) & ~std::uintptr_t{63};
            T *a = reinterpret_cast<T *>(base + shift);
            std::memcpy(a, A.a.data(), A.a.size() * sizeof(T));
            Guarded<T> x(n, shift);
            for (int i = 0; i < n; ++i) x.set(i, v[i]);
            k(n, kk, 0, a, A.lda, x.data());
            std::vector<T> got(n);
            for (int i = 0; i < n; ++i) got[i] = x.get(i);
            if (first.empty()) first = got;
            for (int i = 0; i < n; ++i) EXPECT_TRUE(qmtest::same_bits(got[i], first[i])) << "shift " << shift << " i " << i;
            if (this->HasFailure()) return;
          }
        }
}

// The plain solves' complex division over diagonals of every kind: either
// part the larger, a tie, and ones whose reciprocal would overflow or
// underflow (there the kernels must divide: a zero right side stays zero).
// A diagonal band (k = 0) makes each x_i one quotient.
TYPED_TEST(WideBandTri, PlainSolvesDivideByEveryKindOfDiagonal) {
  using T = typename TestFixture::T;
  if constexpr (!qmtest::is_cplx_v<T>) {
    GTEST_SKIP() << "complex division only";
  } else {
    using R = qmtest::real_t<T>;
    const R lo = std::numeric_limits<R>::min(), hi = std::numeric_limits<R>::max();
    struct Case {
      const char *what;
      R dr, di, b;  // the diagonal, the scale of the right side
    } cases[] = {
        {"real larger", 3, 0.5, 1},          {"imaginary larger", -0.5, 3, 1},
        {"tie", 2, -2, 1},                   {"reciprocal overflows", lo / 16, lo / 64, lo / 32},
        {"denominator subnormal", lo / 4, 0, lo / 8}, {"reciprocal underflows", hi / 2, hi / 4, hi / 4},
    };
    const int n = 7;
    for (const Case &c : cases)
      for (bool upper : {true, false})
        for (Op o : {kN, kNc}) {
          SCOPED_TRACE(testing::Message() << c.what << " upper " << upper << " op " << o);
          std::vector<T> a(n), b(n);
          for (int i = 0; i < n; ++i) {
            a[i] = qmtest::make<T>(c.dr * R(1 + i % 3), c.di * R(1 + i % 2));
            // Every third right side zero, the others of both signs.
            b[i] = i % 3 == 1 ? T{} : qmtest::make<T>(c.b * R(i % 2 ? -1 : 1), c.b / R(2 + i));
          }
          Guarded<T> x(n);
          for (int i = 0; i < n; ++i) x.set(i, b[i]);
          const auto k = this->set->tbsv[upper ? 1 : 0][o];
          ASSERT_NE(k, nullptr);
          k(n, 0, 0, a.data(), 1, x.data());
          EXPECT_TRUE(x.guards_intact());
          for (int i = 0; i < n; ++i) {
            const lcplx d = o == kNc ? std::conj(qmtest::wide(a[i])) : qmtest::wide(a[i]);
            const lcplx want = qmtest::wide(b[i]) / d, got = qmtest::wide(x.get(i));
            if (i % 3 == 1) {
              EXPECT_TRUE(got.real() == 0 && got.imag() == 0) << "i " << i;
            } else {
              // Subnormal parts hold fewer digits: their spacing relative to |d|
              // joins the tolerance.
              const long double rel = qmtest::eps<T>() + std::numeric_limits<R>::denorm_min() / std::abs(d);
              EXPECT_LE(std::abs(got - want), 8 * rel * std::abs(want)) << "i " << i;
            }
          }
        }
  }
}

// Strided x, either sign, through the front ends on this set.
template <class T>
void cblas_band(int uplo, int trans, int diag, int n, int k, const T *a, int lda, T *x, int inc, bool solve) {
  if constexpr (std::is_same_v<T, float>) (solve ? cblas_stbsv : cblas_stbmv)(CblasColMajor, CBLAS_UPLO(uplo), CBLAS_TRANSPOSE(trans), CBLAS_DIAG(diag), n, k, a, lda, x, inc);
  else if constexpr (std::is_same_v<T, double>) (solve ? cblas_dtbsv : cblas_dtbmv)(CblasColMajor, CBLAS_UPLO(uplo), CBLAS_TRANSPOSE(trans), CBLAS_DIAG(diag), n, k, a, lda, x, inc);
  else if constexpr (std::is_same_v<T, TVX_ccomplex_t>) (solve ? cblas_ctbsv : cblas_ctbmv)(CblasColMajor, CBLAS_UPLO(uplo), CBLAS_TRANSPOSE(trans), CBLAS_DIAG(diag), n, k, a, lda, x, inc);
  else (solve ? cblas_ztbsv : cblas_ztbmv)(CblasColMajor, CBLAS_UPLO(uplo), CBLAS_TRANSPOSE(trans), CBLAS_DIAG(diag), n, k, a, lda, x, inc);
}

TYPED_TEST(WideBandTri, StridedThroughTheFrontEnds) {
  using T = typename TestFixture::T;
  qm::kernels::select_vector_set_for_testing<T>(this->set);
  const int n = 40, kk = 5;
  for (int inc : {-1, 2, -3})
    for (bool upper : {true, false})
      for (bool solve : {false, true})
        for (int trans : {CblasNoTrans, CblasTrans, CblasConjTrans}) {
          SCOPED_TRACE(testing::Message() << "inc " << inc << " upper " << upper << " trans " << trans << " solve " << solve);
          const Band<T> A(n, kk, upper, 91);
          const auto v = qmtest::random_vector<T>(n, 92);
          const std::size_t sp = span(n, inc);
          Guarded<T> xs(sp);
          for (int i = 0; i < n; ++i) xs.set(static_cast<std::size_t>(offset(n, inc, i)), v[i]);
          xs.snapshot();
          cblas_band<T>(upper ? CblasUpper : CblasLower, trans, CblasNonUnit, n, kk, A.a.data(), A.lda, xs.data(), inc, solve);
          std::set<std::size_t> touched;
          for (int i = 0; i < n; ++i) touched.insert(static_cast<std::size_t>(offset(n, inc, i)));
          EXPECT_TRUE(xs.only_changed(touched));
          // The same case on a contiguous copy through the slot.
          const Op o = trans == CblasNoTrans ? kN : trans == CblasTrans || !qmtest::is_cplx_v<T> ? kT : kC;
          Guarded<T> x(n);
          for (int i = 0; i < n; ++i) x.set(i, v[i]);
          run_and_check(*this->set, {o, upper, false, solve}, A, x);
          for (int i = 0; i < n; ++i)
            EXPECT_TRUE(qmtest::same_bits(xs.get(static_cast<std::size_t>(offset(n, inc, i))), x.get(i))) << "i " << i;
          if (this->HasFailure()) return;
        }
}

}  // namespace
