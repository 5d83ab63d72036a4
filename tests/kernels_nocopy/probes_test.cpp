// Values that pin the order of operations down without the model: the
// quotient form of aX_bX, unit alphas, the start of a chain (signed zeros,
// C first), which arguments are ignored, and the mended cases (alpha = 0, a
// zero leading dimension).
#include <limits>

#include "harness.h"

namespace qmnc {
namespace {

template <class T>
class Probes : public ::testing::Test {};
TYPED_TEST_SUITE(Probes, Precisions);

// A problem whose every real is `v` in A, `w` in B and `x` in C.
template <class T>
Problem<T> filled(Shape s, T v, T w, T x) {
  Problem<T> p(s, 0);
  std::fill(p.a.begin(), p.a.end(), v);
  std::fill(p.b.begin(), p.b.end(), w);
  std::fill(p.c.begin(), p.c.end(), x);
  return p;
}

// The value in element (i, j) of the imaginary part of C.
template <class T>
T at(const std::vector<T> &c, const Shape &s, int i, int j) {
  return c[2 * (i + std::size_t(j) * s.ldc) + 1];
}

// Every kernel slot with the extents to pass: full variants, edge, and the
// tail at K = 0 and at K = 5.
template <class T>
struct Slot {
  TVX_mmkern_t<T> *fn;
  Variant v;
  int m, n, k;
};
template <class T>
std::vector<Slot<T>> ratio_slots(Case cs) {
  constexpr int nb = kNoCopyBlock<T>;
  const auto &set = kNoCopy<T>[cs.index()];
  return {{set.full[4], Variant::aX_bX, nb, nb, nb},
          {set.edge, Variant::aX_bX, 3, 5, nb},
          {set.tail, Variant::aX_bX, 6, 3, 0},
          {set.tail, Variant::aX_bX, 6, 3, 5}};
}

// alpha·((beta/alpha)·C + 0): single 3, 1, 7 gives the float above 7; double
// 49, 1, 1 the double below 1.
TYPED_TEST(Probes, QuotientFormOfAlphaAndBeta) {
  using T = TypeParam;
  constexpr bool single = std::is_same_v<T, float>;
  const T alpha = single ? 3 : 49, c0 = single ? 7 : 1;
  const T want = single ? std::nextafter(T(7), T(8)) : std::nextafter(T(1), T(0));
  for (Case cs : kCases)
    for (const auto &sl : ratio_slots<T>(cs)) {
      const auto p = filled<T>({cs, sl.m, sl.n, sl.k, 41, 42, 43}, T(0), T(1.5), c0);
      const auto got = run(sl.fn, p, {1, sl.m, sl.n, sl.k, alpha, T(1)});
      EXPECT_EQ(want, at(got, p.s, sl.m - 1, sl.n - 1)) << case_name(cs) << " K " << sl.k;
      EXPECT_EQ(c0, got[0]) << "real part changed";
    }
}

// alpha = 1 stores the a1 bits; alpha = -1 negates the a1_bX chain of -beta.
TYPED_TEST(Probes, UnitAlphasAreExact) {
  using T = TypeParam;
  constexpr int nb = kNoCopyBlock<T>;
  unsigned seed = 3;
  for (Case cs : kCases) {
    const Problem<T> p({cs, nb, nb, nb, 45, 44, 46}, seed++);
    const auto &set = kNoCopy<T>[cs.index()];
    const T beta = T(0.8125);
    EXPECT_TRUE(same_bits(run(set.full[4], p, {0, nb, nb, nb, T(1), beta}),
                          run(set.full[2], p, {0, nb, nb, nb, T(1), beta})));
    EXPECT_TRUE(same_bits(run(set.full[3], p, {0, nb, nb, nb, T(1), beta}),
                          run(set.full[0], p, {0, nb, nb, nb, T(1), beta})));
    auto neg = run(set.full[4], p, {0, nb, nb, nb, T(-1), beta});
    const auto pos = run(set.full[2], p, {0, nb, nb, nb, T(1), -beta});
    for (int j = 0; j < nb; ++j)
      for (int i = 0; i < nb; ++i) neg[2 * (i + std::size_t(j) * p.s.ldc)] *= T(-1);
    EXPECT_TRUE(same_bits(neg, pos)) << case_name(cs);
  }
}

// A b0 chain starts at its first product: products that are all -0 give -0.
// So does a1_bX with beta = 0 over C = -1 (the seed 0·-1 is -0), where
// C = +1 gives +0.
TYPED_TEST(Probes, SignedZerosOfTheChainStart) {
  using T = TypeParam;
  constexpr int nb = kNoCopyBlock<T>;
  for (Case cs : kCases) {
    const auto &set = kNoCopy<T>[cs.index()];
    const auto p = filled<T>({cs, nb, nb, nb, nb, nb, nb}, T(-0.0), T(2), T(5));
    for (int slot : {0, 3})
      for (T x : run(set.full[slot], p, {1, nb, nb, nb, T(2), T(1)}))
        if (x != T(5)) EXPECT_TRUE(x == 0 && std::signbit(x)) << case_name(cs) << " " << slot;
    const auto neg = filled<T>({cs, nb, nb, nb, nb, nb, nb}, T(-0.0), T(2), T(-1));
    const auto pos = filled<T>({cs, nb, nb, nb, nb, nb, nb}, T(-0.0), T(2), T(1));
    EXPECT_TRUE(std::signbit(at(run(set.full[2], neg, {1, nb, nb, nb, T(1), T(0)}), neg.s, 3, 7)));
    EXPECT_FALSE(std::signbit(at(run(set.full[2], pos, {1, nb, nb, nb, T(1), T(0)}), pos.s, 3, 7)));
  }
}

// The chain takes C first and the products in ascending k: with C (or the
// first product) at 2^digits, every later 1 is lost to rounding.
TYPED_TEST(Probes, ChainOrder) {
  using T = TypeParam;
  constexpr int nb = kNoCopyBlock<T>;
  const T big = std::ldexp(T(1), std::numeric_limits<T>::digits);
  for (Case cs : kCases) {
    const auto &set = kNoCopy<T>[cs.index()];
    auto p = filled<T>({cs, nb, nb, nb, nb, nb, nb}, T(1), T(1), big);
    EXPECT_EQ(big, at(run(set.full[1], p, {1, nb, nb, nb, T(1), T(1)}), p.s, 5, 6));
    // First product 2^digits: A's k = 0 values for every row (the first
    // column of A, or its first row when it is transposed).
    for (int i = 0; i < nb; ++i) p.a[2 * (cs.ta ? std::size_t(i) * nb : std::size_t(i)) + 1] = big;
    EXPECT_EQ(big, at(run(set.full[0], p, {1, nb, nb, nb, T(1), T(1)}), p.s, 5, 6));
  }
}

// Infinities and NaNs in C: b0 never reads C; bX reads it even when beta = 0.
TYPED_TEST(Probes, NonFiniteC) {
  using T = TypeParam;
  constexpr int nb = kNoCopyBlock<T>;
  const T inf = std::numeric_limits<T>::infinity();
  for (Case cs : kCases) {
    const auto &set = kNoCopy<T>[cs.index()];
    const auto p = filled<T>({cs, nb, nb, nb, nb, nb, nb}, T(0.5), T(3), inf);
    EXPECT_EQ(T(nb * 1.5), at(run(set.full[0], p, {1, nb, nb, nb, T(1), T(0)}), p.s, 0, 0));
    EXPECT_TRUE(std::isnan(at(run(set.full[2], p, {1, nb, nb, nb, T(1), T(0)}), p.s, 0, 0)));
    EXPECT_TRUE(std::isnan(at(run(set.tail, p, {1, 2, 3, 4, T(1), T(0)}), p.s, 1, 2)));
  }
}

// Arguments a kernel does not read leave the same bits: alpha in a1, beta
// (and C) in b0, beta in b1.
TYPED_TEST(Probes, IgnoredScalarsAndC) {
  using T = TypeParam;
  constexpr int nb = kNoCopyBlock<T>;
  const T nan = std::numeric_limits<T>::quiet_NaN();
  unsigned seed = 11;
  for (Case cs : kCases) {
    const auto &set = kNoCopy<T>[cs.index()];
    const Problem<T> p({cs, nb, nb, nb, 47, 40 + cs.index(), 44}, seed++);
    Problem<T> dirty = p;
    for (int j = 0; j < nb; ++j)
      for (int i = 0; i < nb; ++i) {
        const std::size_t e = 2 * (i + std::size_t(j) * p.s.ldc);
        dirty.c[e] = i % 2 ? nan : -p.c[e];
      }
    for (int slot : {0, 3}) {
      EXPECT_TRUE(same_bits(run(set.full[slot], dirty, {0, nb, nb, nb, T(2), nan}),
                            run(set.full[slot], p, {0, nb, nb, nb, T(2), T(1)})))
          << case_name(cs) << " slot " << slot;
    }
    const auto b1 = run(set.full[1], p, {0, nb, nb, nb, nan, T(1)});
    EXPECT_TRUE(same_bits(b1, run(set.full[1], p, {0, nb, nb, nb, T(-4), T(-3)})));
    EXPECT_TRUE(same_bits(run(set.full[2], p, {0, nb, nb, nb, nan, T(0.25)}),
                          run(set.full[2], p, {0, nb, nb, nb, T(1), T(0.25)})));
  }
}

#ifdef NDEBUG
// The extents built into a kernel are ignored (debug builds stop instead):
// a full kernel passed other M, N and K, an edge kernel another K.
TYPED_TEST(Probes, IgnoredExtents) {
  using T = TypeParam;
  constexpr int nb = kNoCopyBlock<T>;
  for (Case cs : kCases) {
    const auto &set = kNoCopy<T>[cs.index()];
    const Problem<T> p({cs, nb, nb, nb, 50, 51, 52}, 77);
    const auto want = run(set.full[4], p, {1, nb, nb, nb, T(2), T(0.5)});
    EXPECT_TRUE(same_bits(want, run(set.full[4], p, {1, 0, -3, 7, T(2), T(0.5)})));
    const Problem<T> e({cs, 6, 3, nb, 50, 51, 52}, 78);
    EXPECT_TRUE(same_bits(run(set.edge, e, {1, 6, 3, nb, T(2), T(0.5)}),
                          run(set.edge, e, {1, 6, 3, -1, T(2), T(0.5)})));
  }
}

// Mended: alpha = 0, which the callers never pass, gives beta·C on the
// block instead of a division by zero (debug builds stop at it).
TYPED_TEST(Probes, AlphaZeroScalesC) {
  using T = TypeParam;
  constexpr int nb = kNoCopyBlock<T>;
  for (Case cs : kCases) {
    const auto &set = kNoCopy<T>[cs.index()];
    const Problem<T> p({cs, nb, nb, nb, 41, 42, 43}, 5);
    const Call<T> full{0, nb, nb, nb, T(0), T(0.75)};
    EXPECT_TRUE(same_bits(run(set.full[4], p, full), expect(Variant::aX_bX, p, full)));
    const Problem<T> q({cs, 7, 5, 9, 41, 42, 43}, 6);
    const Call<T> tail{1, 7, 5, 9, T(0), T(-2)};
    const auto got = run(set.tail, q, tail);
    EXPECT_TRUE(same_bits(got, expect(Variant::aX_bX, q, tail)));
    EXPECT_EQ(T(-2) * q.c[2 * (6 + 4 * 43) + 1], at(got, q.s, 6, 4));
  }
}
#else
TEST(ProbesDeathTest, DebugChecksOfTheCallersContract) {
  constexpr int nb = kNoCopyBlock<float>;
  std::vector<float> a(2 * nb * nb), b(2 * nb * nb), c(2 * nb * nb);
  const auto &set = kNoCopy<float>[0];
  EXPECT_DEATH(set.full[0](nb - 1, nb, nb, 1, a.data(), nb, b.data(), nb, 0, c.data(), nb), "");
  EXPECT_DEATH(set.edge(3, 3, 7, 1, a.data(), nb, b.data(), nb, 0, c.data(), nb), "");
  EXPECT_DEATH(set.tail(3, 3, 7, 0, a.data(), nb, b.data(), nb, 1, c.data(), nb), "");
}
#endif

// Mended: the loops are counted, so a zero leading dimension of A or B
// (every column the same) ends and gives the model's bits.
TYPED_TEST(Probes, ZeroLeadingDimensions) {
  using T = TypeParam;
  constexpr int nb = kNoCopyBlock<T>;
  for (Case cs : kCases) {
    const auto &set = kNoCopy<T>[cs.index()];
    const Problem<T> p({cs, nb, nb, nb, 0, 0, nb}, 21);
    for (int slot : {0, 4}) {
      const Call<T> call{0, nb, nb, nb, T(-1.5), T(0.5)};
      EXPECT_TRUE(same_bits(run(set.full[slot], p, call), expect(kVariants[slot], p, call)))
          << case_name(cs);
    }
  }
}

}  // namespace
}  // namespace qmnc
