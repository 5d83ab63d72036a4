// The wide vector records' complex GEMV kernels on each set this processor
// runs, every family (N, conj(A) N, S, T, C) and beta class: against a
// long-double oracle and the baseline's kernel within rounding over lengths
// across the groups and lanes, guard zones kept, b0 never reading y; the
// same bits at every offset within 64 bytes; NaN and Inf carried through.
// The packed block kernels of the packed triangular updates likewise, both
// layouts, adding and subtracting, reading only the block. The band
// kernels of TVX_?gbmv likewise, every family, reading only the band.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <vector>

#include "kernels/vector_contract.h"
#include "level2/complex_gbmv.h"
#include "level2/complex_gemv.h"
#include "level2/complex_gpmv.h"
#include "support/guarded.h"
#include "support/reference.h"
#include "vector_cases.h"

namespace {

using namespace qmtest::vectors;
using qm::idx;
using qmtest::Guarded;
using qmtest::lcplx;

using Cases = qmtest::vectors::OnWideSets<qm::ccomplex, qm::zcomplex>;
using qm::l2c::Beta;
using qm::l2c::Fam;

template <class C>
class WideComplexGemv : public ::testing::Test {
 protected:
  using T = typename C::type;
  const qm::kernels::ComplexVectorKernels<T, qmtest::real_t<T>> *set = nullptr;
  void SetUp() override {
    set = qm::kernels::vector_set_named<T>(C::name);
    if (!set) GTEST_SKIP() << C::name << " does not run here";
  }
};
TYPED_TEST_SUITE(WideComplexGemv, Cases);

constexpr Fam kFams[] = {Fam::N, Fam::Nc, Fam::S, Fam::T, Fam::C};
constexpr Beta kBetas[] = {Beta::zero, Beta::one, Beta::any, Beta::real};
bool trans(Fam f) { return f == Fam::T || f == Fam::C; }
bool conj(Fam f) { return f == Fam::Nc || f == Fam::C; }

template <class T>
T beta_of(Beta b) {
  return b == Beta::zero ? qmtest::make<T>(0) : b == Beta::one ? qmtest::make<T>(1)
         : b == Beta::real ? qmtest::make<T>(-0.75) : qmtest::make<T>(0.5, -1.25);
}

// The baseline's kernel of a slot, through the names the drivers use.
template <class T, Fam F, Beta B>
auto base_of() { return qm::l2c::gemv_kernel<T, F, B>; }
template <class T, Fam F>
auto base_family(Beta b) {
  switch (b) {
    case Beta::zero: return base_of<T, F, Beta::zero>();
    case Beta::one: return base_of<T, F, Beta::one>();
    case Beta::real: return base_of<T, F == Fam::S ? Fam::N : F, Beta::real>();  // S has no bXi0 of its own
    default: return base_of<T, F, Beta::any>();
  }
}
template <class T>
auto baseline(Fam f, Beta b) {
  switch (f) {
    case Fam::N: return base_family<T, Fam::N>(b);
    case Fam::Nc: return base_family<T, Fam::Nc>(b);
    case Fam::S: return base_family<T, Fam::S>(b);
    case Fam::T: return base_family<T, Fam::T>(b);
    default: return base_family<T, Fam::C>(b);
  }
}

// y := op(A)*x + beta*y with A stored rows x cols, lda apart.
TYPED_TEST(WideComplexGemv, AgainstTheOracleAndTheBaseline) {
  using T = typename TestFixture::T;
  using R = qmtest::real_t<T>;
  const R nan = std::numeric_limits<R>::quiet_NaN();
  const T one = qmtest::make<T>(1);
  for (Fam f : kFams)
    for (Beta b : kBetas)
      for (int m : {0, 1, 2, 3, 5, 8, 9, 16, 17, 33, 70})
        for (int n : {0, 1, 2, 3, 4, 5, 8, 9, 13, 40}) {
          SCOPED_TRACE(testing::Message() << "family " << int(f) << " beta " << int(b) << " m " << m << " n " << n);
          const auto k = this->set->gemv[int(f)][int(b)];
          ASSERT_NE(k, nullptr);
          const int rows = trans(f) ? n : m, cols = trans(f) ? m : n, lda = rows + 2;
          const auto a = qmtest::random_vector<T>(static_cast<std::size_t>(lda) * cols + 1, 81);
          const auto x = qmtest::random_vector<T>(n + 1, 82);
          const auto y0 = qmtest::random_vector<T>(m + 1, 83);
          const T beta = beta_of<T>(b);
          Guarded<T> y(m, 8), yb(m, 8);
          for (int i = 0; i < m; ++i) {
            const T v = b == Beta::zero ? T{nan, nan} : y0[i];
            y.set(i, v), yb.set(i, v);
          }
          y.snapshot();
          k(m, n, &one, a.data(), lda, x.data(), 1, &beta, y.data(), 1);
          baseline<T>(f, b)(m, n, &one, a.data(), lda, x.data(), 1, &beta, yb.data(), 1);
          EXPECT_TRUE(y.guards_intact());
          for (int i = 0; i < m; ++i) {
            lcplx s = b == Beta::zero ? lcplx{} : qmtest::wide(beta) * qmtest::wide(y0[i]);
            long double mag = std::abs(s);
            for (int j = 0; j < n; ++j) {
              lcplx e = qmtest::wide(trans(f) ? a[j + idx{i} * lda] : a[i + idx{j} * lda]);
              if (conj(f)) e = std::conj(e);
              const lcplx t = e * qmtest::wide(x[j]);
              s += t, mag += std::abs(t);
            }
            EXPECT_TRUE(qmtest::close(y.get(i), s, mag, n + 2)) << "oracle, element " << i;
            // (The drivers never call a kernel with n = 0; not every
            // baseline kernel writes y then.)
            if (n > 0)
              EXPECT_TRUE(qmtest::close(y.get(i), qmtest::wide(yb.get(i)), mag, 2 * (n + 2))) << "baseline, element " << i;
          }
          if (testing::Test::HasFailure()) return;
        }
}

// The same bits with A, x and y at every 4-byte offset within 64 bytes.
TYPED_TEST(WideComplexGemv, SameBitsAtEveryOffset) {
  using T = typename TestFixture::T;
  const T one = qmtest::make<T>(1);
  const int m = 37, n = 29;
  for (Fam f : kFams)
    for (Beta b : {Beta::zero, Beta::any}) {
      const int rows = trans(f) ? n : m, cols = trans(f) ? m : n, lda = rows + 1;
      const std::size_t elems = static_cast<std::size_t>(lda) * cols;
      const auto a0 = qmtest::random_vector<T>(elems, 91), x0 = qmtest::random_vector<T>(n, 92),
                 y0 = qmtest::random_vector<T>(m, 93);
      const T beta = beta_of<T>(b);
      std::vector<T> first;
      for (std::size_t off = 0; off < 64; off += 4) {
        Guarded<T> a(elems, off), x(n, (off * 3) % 64), y(m, (off * 5) % 64);
        for (std::size_t i = 0; i < elems; ++i) a.set(i, a0[i]);
        for (int i = 0; i < n; ++i) x.set(i, x0[i]);
        for (int i = 0; i < m; ++i) y.set(i, y0[i]);
        this->set->gemv[int(f)][int(b)](m, n, &one, a.data(), lda, x.data(), 1, &beta, y.data(), 1);
        std::vector<T> got(m);
        for (int i = 0; i < m; ++i) got[i] = y.get(i);
        if (first.empty()) first = got;
        for (int i = 0; i < m; ++i)
          ASSERT_TRUE(qmtest::same_bits(got[i], first[i])) << "family " << int(f) << " offset " << off << " i " << i;
      }
    }
}

// A matrix too large for the near caches goes through in wider groups of
// columns: the oracle holds, and its first rows keep the bits they get in a
// small call over those rows alone.
TYPED_TEST(WideComplexGemv, LargeMatrixKeepsTheBitsOfItsRows) {
  using T = typename TestFixture::T;
  const T one = qmtest::make<T>(1);
  const int m = 1040, n = 1030, lda = m + 3, head = 41;
  const auto a = qmtest::random_vector<T>(static_cast<std::size_t>(lda) * n, 101);
  const auto x = qmtest::random_vector<T>(n, 102), y0 = qmtest::random_vector<T>(m, 103);
  const T beta = beta_of<T>(Beta::any);
  for (Fam f : {Fam::N, Fam::Nc, Fam::S}) {
    SCOPED_TRACE(testing::Message() << "family " << int(f));
    const auto k = this->set->gemv[int(f)][int(Beta::any)];
    Guarded<T> y(m, 8), ys(head, 8);
    for (int i = 0; i < m; ++i) y.set(i, y0[i]);
    for (int i = 0; i < head; ++i) ys.set(i, y0[i]);
    y.snapshot();
    k(m, n, &one, a.data(), lda, x.data(), 1, &beta, y.data(), 1);
    k(head, n, &one, a.data(), lda, x.data(), 1, &beta, ys.data(), 1);
    EXPECT_TRUE(y.guards_intact());
    for (int i = 0; i < head; ++i) ASSERT_TRUE(qmtest::same_bits(y.get(i), ys.get(i))) << "element " << i;
    for (int i = 0; i < m; i += 7) {
      lcplx s = qmtest::wide(beta) * qmtest::wide(y0[i]);
      long double mag = std::abs(s);
      for (int j = 0; j < n; ++j) {
        lcplx e = qmtest::wide(a[i + idx{j} * lda]);
        if (conj(f)) e = std::conj(e);
        const lcplx t = e * qmtest::wide(x[j]);
        s += t, mag += std::abs(t);
      }
      EXPECT_TRUE(qmtest::close(y.get(i), s, mag, n + 2)) << "oracle, element " << i;
    }
  }
}

// A NaN or an infinity in A or x reaches exactly the elements it feeds, as
// in the baseline; b1 keeps one in y.
TYPED_TEST(WideComplexGemv, NaNAndInfinityReachTheirElements) {
  using T = typename TestFixture::T;
  using R = qmtest::real_t<T>;
  const R inf = std::numeric_limits<R>::infinity(), nan = std::numeric_limits<R>::quiet_NaN();
  const T one = qmtest::make<T>(1);
  const int m = 19, n = 11;
  for (Fam f : kFams)
    for (R bad : {nan, inf}) {
      const int rows = trans(f) ? n : m, cols = trans(f) ? m : n, lda = rows;
      auto a = qmtest::random_vector<T>(static_cast<std::size_t>(lda) * cols, 95);
      auto x = qmtest::random_vector<T>(n, 96);
      // Output 5 gets the bad value through A, every output through x[7]
      // would be too many: x[7] stays finite, A's element (5, 2) does not.
      const idx at = trans(f) ? 2 + idx{5} * lda : 5 + idx{2} * lda;
      a[at] = T{bad, 0};
      for (Beta b : {Beta::zero, Beta::one}) {
        const T beta = beta_of<T>(b);
        std::vector<T> y = qmtest::random_vector<T>(m, 97), yb = y;
        y[11] = yb[11] = T{b == Beta::one ? bad : R(0), 0};
        this->set->gemv[int(f)][int(b)](m, n, &one, a.data(), lda, x.data(), 1, &beta, y.data(), 1);
        baseline<T>(f, b)(m, n, &one, a.data(), lda, x.data(), 1, &beta, yb.data(), 1);
        for (int i = 0; i < m; ++i) {
          const bool finite = std::isfinite(y[i].real) && std::isfinite(y[i].imag);
          const bool finite_b = std::isfinite(yb[i].real) && std::isfinite(yb[i].imag);
          EXPECT_EQ(finite, finite_b) << "family " << int(f) << " beta " << int(b) << " i " << i;
          EXPECT_EQ(finite, i != 5 && !(b == Beta::one && i == 11)) << "family " << int(f) << " i " << i;
        }
      }
    }
}

// A packed block of rows x cols (level2/complex_gpmv.h's layout), columns
// apart by more than their rows, so that NaN lies between them: any read
// outside the block shows in y.
struct PackedBlock {
  bool lower;
  int rows, cols, lda;
  PackedBlock(bool l, int r, int c) : lower(l), rows(r), cols(c), lda(l ? r + c + 1 : r + 2) {}
  idx start(idx j) const { return lower ? j * lda - j * (j + 1) / 2 : j * lda + j * (j - 1) / 2; }
  template <class T> std::vector<T> make(unsigned seed) const {
    using R = qmtest::real_t<T>;
    const R nan = std::numeric_limits<R>::quiet_NaN();
    std::vector<T> a(static_cast<std::size_t>(start(cols) + rows + 1), T{nan, nan});
    const auto v = qmtest::random_vector<T>(static_cast<std::size_t>(rows) * cols + 1, seed);
    for (idx j = 0; j < cols; ++j)
      for (idx i = 0; i < rows; ++i) a[start(j) + i] = v[i + j * rows];
    return a;
  }
};

template <class T, bool L>
auto packed_baseline_in(Fam f) {
  return f == Fam::N ? qm::l2c::refgpmv_loop<T, L, Fam::N> : f == Fam::Nc ? qm::l2c::refgpmv_loop<T, L, Fam::Nc>
         : f == Fam::T ? qm::l2c::refgpmv_loop<T, L, Fam::T> : qm::l2c::refgpmv_loop<T, L, Fam::C>;
}
template <class T>
auto packed_baseline(bool lower, Fam f) {
  return lower ? packed_baseline_in<T, true>(f) : packed_baseline_in<T, false>(f);
}
constexpr Fam kPackedFams[] = {Fam::N, Fam::Nc, Fam::T, Fam::C};

// y := y + op(A)*x and y - op(A)*x against the oracle and the baseline's
// loop with alpha 1 or -1, over lengths across the groups and lanes.
TYPED_TEST(WideComplexGemv, PackedBlocksAgainstTheOracleAndTheBaseline) {
  using T = typename TestFixture::T;
  for (bool lower : {false, true})
    for (Fam f : kPackedFams)
      for (int sub : {0, 1})
        for (int m : {0, 1, 2, 3, 5, 8, 9, 16, 17, 33, 70})
          for (int n : {0, 1, 2, 3, 4, 5, 8, 9, 13, 40}) {
            SCOPED_TRACE(testing::Message() << (lower ? "lower" : "upper") << " family " << int(f) << " sub " << sub
                                            << " m " << m << " n " << n);
            const auto k = this->set->gpmv[lower][int(f)][sub];
            ASSERT_NE(k, nullptr);
            const PackedBlock blk(lower, trans(f) ? n : m, trans(f) ? m : n);
            const auto a = blk.template make<T>(101);
            const auto x = qmtest::random_vector<T>(n + 1, 102), y0 = qmtest::random_vector<T>(m + 1, 103);
            const T one = qmtest::make<T>(1), alpha = qmtest::make<T>(sub ? -1 : 1);
            Guarded<T> y(m, 8), yb(m, 8);
            for (int i = 0; i < m; ++i) y.set(i, y0[i]), yb.set(i, y0[i]);
            y.snapshot();
            k(m, n, a.data(), blk.lda, x.data(), y.data());
            if (n > 0) packed_baseline<T>(lower, f)(m, n, &alpha, a.data(), blk.lda, x.data(), 1, &one, yb.data(), 1);
            EXPECT_TRUE(y.guards_intact());
            for (int i = 0; i < m; ++i) {
              lcplx s = qmtest::wide(y0[i]);
              long double mag = std::abs(s);
              for (int j = 0; j < n; ++j) {
                lcplx e = qmtest::wide(trans(f) ? a[blk.start(i) + j] : a[blk.start(j) + i]);
                if (conj(f)) e = std::conj(e);
                const lcplx t = e * qmtest::wide(x[j]);
                s += sub ? -t : t, mag += std::abs(t);
              }
              EXPECT_TRUE(qmtest::close(y.get(i), s, mag, n + 2)) << "oracle, element " << i;
              EXPECT_TRUE(qmtest::close(y.get(i), qmtest::wide(yb.get(i)), mag, 2 * (n + 2))) << "baseline, element " << i;
            }
            if (testing::Test::HasFailure()) return;
          }
}

// The same bits with the block, x and y at every 4-byte offset within 64
// bytes.
TYPED_TEST(WideComplexGemv, PackedBlocksSameBitsAtEveryOffset) {
  using T = typename TestFixture::T;
  const int m = 37, n = 29;
  for (bool lower : {false, true})
    for (Fam f : kPackedFams)
      for (int sub : {0, 1}) {
        const PackedBlock blk(lower, trans(f) ? n : m, trans(f) ? m : n);
        const auto a0 = blk.template make<T>(111);
        const auto x0 = qmtest::random_vector<T>(n, 112), y0 = qmtest::random_vector<T>(m, 113);
        std::vector<T> first;
        for (std::size_t off = 0; off < 64; off += 4) {
          Guarded<T> a(a0.size(), off), x(n, (off * 3) % 64), y(m, (off * 5) % 64);
          for (std::size_t i = 0; i < a0.size(); ++i) a.set(i, a0[i]);
          for (int i = 0; i < n; ++i) x.set(i, x0[i]);
          for (int i = 0; i < m; ++i) y.set(i, y0[i]);
          this->set->gpmv[lower][int(f)][sub](m, n, a.data(), blk.lda, x.data(), y.data());
          std::vector<T> got(m);
          for (int i = 0; i < m; ++i) got[i] = y.get(i);
          if (first.empty()) first = got;
          for (int i = 0; i < m; ++i)
            ASSERT_TRUE(qmtest::same_bits(got[i], first[i]))
                << (lower ? "lower" : "upper") << " family " << int(f) << " sub " << sub << " offset " << off << " i " << i;
        }
      }
}

// A band of rows x cols with kl sub- and ku super-diagonals, element (i, j)
// at ku + i - j + j*lda, lda one past the band; NaN everywhere else, so any
// read outside the band shows in y.
struct BandBlock {
  int rows, cols, kl, ku, lda;
  BandBlock(int r, int c, int l, int u) : rows(r), cols(c), kl(l), ku(u), lda(l + u + 2) {}
  bool stored(idx i, idx j) const { return i >= 0 && i < rows && i - j <= kl && j - i <= ku; }
  idx at(idx i, idx j) const { return ku + i - j + j * lda; }
  template <class T> std::vector<T> make(unsigned seed) const {
    using R = qmtest::real_t<T>;
    const R nan = std::numeric_limits<R>::quiet_NaN();
    std::vector<T> a(static_cast<std::size_t>(lda) * std::max(cols, 1), T{nan, nan});
    const auto v = qmtest::random_vector<T>(a.size(), seed);
    for (idx j = 0; j < cols; ++j)
      for (idx i = 0; i < rows; ++i)
        if (stored(i, j)) a[at(i, j)] = v[at(i, j)];
    return a;
  }
};

template <class T>
auto band_baseline(Fam f) {
  return f == Fam::N || f == Fam::S ? qm::l2c::refgbmv_loop<T, Fam::N> : f == Fam::Nc ? qm::l2c::refgbmv_loop<T, Fam::Nc>
         : f == Fam::T ? qm::l2c::refgbmv_loop<T, Fam::T> : qm::l2c::refgbmv_loop<T, Fam::C>;
}

// y := alpha*op(A)*x + beta*y against the oracle and the baseline's loop,
// band widths from 0 to past the matrix, m != n, b0 never reading y.
TYPED_TEST(WideComplexGemv, BandAgainstTheOracleAndTheBaseline) {
  using T = typename TestFixture::T;
  using R = qmtest::real_t<T>;
  const R nan = std::numeric_limits<R>::quiet_NaN();
  for (Fam f : kFams)
    for (Beta b : {Beta::zero, Beta::one, Beta::any})
      for (int m : {1, 2, 5, 9, 17, 40})
        for (int n : {1, 3, 8, 33})
          for (auto [kl, ku] : {std::pair{0, 0}, {1, 0}, {0, 2}, {3, 5}, {16, 16}, {45, 1}, {2, 50}})
            for (int al : {0, 1}) {
              SCOPED_TRACE(testing::Message() << "family " << int(f) << " beta " << int(b) << " m " << m << " n " << n
                                              << " kl " << kl << " ku " << ku << " alpha " << al);
              const auto k = this->set->gbmv[int(f)];
              ASSERT_NE(k, nullptr);
              const BandBlock blk(trans(f) ? n : m, trans(f) ? m : n, kl, ku);
              const auto a = blk.template make<T>(121);
              const auto x = qmtest::random_vector<T>(n + 1, 122), y0 = qmtest::random_vector<T>(m + 1, 123);
              const T alpha = al ? qmtest::make<T>(0.5, -2) : qmtest::make<T>(1), beta = beta_of<T>(b);
              Guarded<T> y(m, 8), yb(m, 8);
              for (int i = 0; i < m; ++i) {
                const T v = b == Beta::zero ? T{nan, nan} : y0[i];
                y.set(i, v), yb.set(i, v);
              }
              y.snapshot();
              k(m, n, kl, ku, &alpha, a.data(), blk.lda, x.data(), &beta, y.data());
              band_baseline<T>(f)(m, n, kl, ku, &alpha, a.data(), blk.lda, x.data(), 1, &beta, yb.data(), 1);
              EXPECT_TRUE(y.guards_intact());
              for (int i = 0; i < m; ++i) {
                lcplx s = b == Beta::zero ? lcplx{} : qmtest::wide(beta) * qmtest::wide(y0[i]);
                long double mag = std::abs(s);
                for (int j = 0; j < n; ++j) {
                  const idx r = trans(f) ? j : i, c = trans(f) ? i : j;
                  if (!blk.stored(r, c)) continue;
                  lcplx e = qmtest::wide(a[blk.at(r, c)]);
                  if (conj(f)) e = std::conj(e);
                  const lcplx t = qmtest::wide(alpha) * e * qmtest::wide(x[j]);
                  s += t, mag += std::abs(t);
                }
                EXPECT_TRUE(qmtest::close(y.get(i), s, mag, n + 4)) << "oracle, element " << i;
                EXPECT_TRUE(qmtest::close(y.get(i), qmtest::wide(yb.get(i)), mag, 2 * (n + 4))) << "baseline, element " << i;
              }
              if (testing::Test::HasFailure()) return;
            }
}

// The same bits with the band, x and y at every 4-byte offset within 64
// bytes.
TYPED_TEST(WideComplexGemv, BandSameBitsAtEveryOffset) {
  using T = typename TestFixture::T;
  const int m = 41, n = 37;
  for (Fam f : kFams)
    for (Beta b : {Beta::zero, Beta::any}) {
      const BandBlock blk(trans(f) ? n : m, trans(f) ? m : n, 7, 16);
      const auto a0 = blk.template make<T>(131);
      const auto x0 = qmtest::random_vector<T>(n, 132), y0 = qmtest::random_vector<T>(m, 133);
      const T alpha = qmtest::make<T>(-0.75, 0.5), beta = beta_of<T>(b);
      std::vector<T> first;
      for (std::size_t off = 0; off < 64; off += 4) {
        Guarded<T> a(a0.size(), off), x(n, (off * 3) % 64), y(m, (off * 5) % 64);
        for (std::size_t i = 0; i < a0.size(); ++i) a.set(i, a0[i]);
        for (int i = 0; i < n; ++i) x.set(i, x0[i]);
        for (int i = 0; i < m; ++i) y.set(i, y0[i]);
        this->set->gbmv[int(f)](m, n, blk.kl, blk.ku, &alpha, a.data(), blk.lda, x.data(), &beta, y.data());
        std::vector<T> got(m);
        for (int i = 0; i < m; ++i) got[i] = y.get(i);
        if (first.empty()) first = got;
        for (int i = 0; i < m; ++i)
          ASSERT_TRUE(qmtest::same_bits(got[i], first[i])) << "family " << int(f) << " offset " << off << " i " << i;
      }
    }
}

// T and C: each element of y gets the bits of its column's dot alone (the
// GEMV kernel on that column's stored rows), whether its neighbours share
// its length and a pass or not.
TYPED_TEST(WideComplexGemv, BandDotsAsTheirColumnsAlone) {
  using T = typename TestFixture::T;
  const struct {
    int m, n, kl, ku;
  } shapes[] = {{40, 37, 3, 5}, {23, 50, 16, 16}, {60, 9, 2, 7}, {50, 50, 0, 0}, {10, 40, 45, 1}, {7, 3, 1, 1}};
  const T one = qmtest::make<T>(1), zero = qmtest::make<T>(0);
  for (Fam f : {Fam::T, Fam::C})
    for (const auto sh : shapes) {
      SCOPED_TRACE(testing::Message() << "family " << int(f) << " m " << sh.m << " n " << sh.n << " kl " << sh.kl
                                      << " ku " << sh.ku);
      const BandBlock blk(sh.n, sh.m, sh.kl, sh.ku);
      const auto a = blk.template make<T>(141);
      const auto x = qmtest::random_vector<T>(sh.n, 142);
      std::vector<T> y(sh.m);
      this->set->gbmv[int(f)](sh.m, sh.n, sh.kl, sh.ku, &one, a.data(), blk.lda, x.data(), &zero, y.data());
      const auto alone = this->set->gemv[int(f)][int(Beta::zero)];
      for (idx j = 0; j < sh.m; ++j) {
        const idx lo = std::max<idx>(0, j - sh.ku), hi = std::min<idx>(sh.n, j + sh.kl + 1);
        T want = zero;
        if (lo < hi) alone(1, int(hi - lo), &one, a.data() + blk.at(lo, j), blk.lda, x.data() + lo, 1, &zero, &want, 1);
        ASSERT_TRUE(qmtest::same_bits(y[j], want)) << "element " << j;
      }
    }
}

}  // namespace
