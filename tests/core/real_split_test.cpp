// The real-split GEMM: every pair and special scalar against the oracle;
// the zero padding of rows, columns and K remainders; the kept-copy forms
// against the minimal-workspace form bit for bit, and a scalar model of the
// four real products and the fold into C; the workspace: the 16 MiB cap,
// the halving of a refused problem, refusals through every form, and a
// piece no form can take.
#include "core/real_split.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "mmalg_harness.h"
#include "support/alloc_fail.h"
#include "support/recorder.h"

namespace mmalg {
namespace {

template <class T>
struct RS;
template <>
struct RS<Cs> {
  static constexpr int nb = 72, pad_rows = 68, pad_cols = 70, pad_depth = 68;
  static constexpr Alg<Cs> jit = &TVX_cmmJITcp;
  static constexpr const char *path = "BLAS/Tuned/Level 3/Single Complex/Intel/TVX_cmmJITcp";
  static constexpr const char *vp = "BLAS/Tuned/Level 3/Single Complex/Intel/TVX_cNCmmIJK_c";
  static constexpr auto &fold = TVX_cgereal2cplx;
};
template <>
struct RS<Zd> {
  static constexpr int nb = 60, pad_rows = 56, pad_cols = 58, pad_depth = 56;
  static constexpr Alg<Zd> jit = &TVX_zmmJITcp;
  static constexpr const char *path = "BLAS/Tuned/Level 3/Double Complex/Intel/TVX_cmmJITcp";
  static constexpr const char *vp = "BLAS/Tuned/Level 3/Double Complex/Intel/TVX_cNCmmIJK_c";
  static constexpr auto &fold = TVX_zgereal2cplx;
};

// The fold of the work block into C as documented, a zero beta not reading
// the old value.
template <class T>
T fold_model(T alpha, T beta, Re<T> r, Re<T> im, T c) {
  const Re<T> ar = alpha.real, ai = alpha.imag, br = beta.real, bi = beta.imag;
  if (ai == 0 && bi == 0 && ar == 1 && br == 1) return {c.real + r, c.imag + im};
  if (br == 0 && bi == 0) {
    if (ai == 0) return {r * ar, im * ar};
    return {r * ar - im * ai, r * ai + im * ar};
  }
  if (ai == 0 && bi == 0) return {r * ar + c.real * br, im * ar + c.imag * br};
  return {(c.real * br - c.imag * bi) + (r * ar - im * ai),
          (c.real * bi + c.imag * br) + (r * ai + im * ar)};
}

// Element (i, j) as the real products form it: per K block of nb, four
// sums in ascending k (Im·Im into Re, Im·Re into Im, Re·Re into Re, Re·Im
// into Im), the real part's accumulator negated before calls 1 (later
// blocks) and 3, then the fold. Valid for every double-precision block and
// for single-precision blocks that only the general kernel's one-sum path
// serves (an odd row count, at most 67 rows and 69 columns).
template <class T>
T split_model(const Gemm<T> &g, T alpha, T beta, int i, int j, T old) {
  using R = Re<T>;
  constexpr int nb = RS<T>::nb;
  const bool ca = g.ta == CblasConjTrans, cb = g.tb == CblasConjTrans;
  const auto av = [&](int q, bool im) {
    const T v = g.sa(i, q);
    return im ? (ca ? -v.imag : v.imag) : v.real;
  };
  const auto bv = [&](int q, bool im) {
    const T v = g.sb(q, j);
    return im ? (cb ? -v.imag : v.imag) : v.real;
  };
  R cr = 0, ci = 0;
  for (int k0 = 0; k0 < g.k; k0 += nb) {
    const int end = std::min(g.k, k0 + nb);
    const auto dot = [&](R s, bool fresh, bool ai, bool bi) {
      int q = k0;
      if (fresh) s = av(q, ai) * bv(q, bi), ++q;
      for (; q < end; ++q) s = s + av(q, ai) * bv(q, bi);
      return s;
    };
    const bool first = k0 == 0;
    cr = dot(-cr, first, true, true);
    ci = dot(ci, first, true, false);
    cr = dot(-cr, false, false, false);
    ci = dot(ci, false, false, true);
  }
  return fold_model(alpha, beta, cr, ci, old);
}

template <class T>
::testing::AssertionResult same_as_model(const Gemm<T> &g) {
  for (int j = 0; j < g.n; ++j)
    for (int i = 0; i < g.m; ++i) {
      const T want = split_model(g, g.alpha, g.beta, i, j, g.c0[g.c.at(i, j)]), got = g.c.get(i, j);
      if (!qmtest::same_bits(got, want))
        return ::testing::AssertionFailure()
               << g.what() << " at (" << i << ", " << j << "): got (" << got.real << ", "
               << got.imag << "), model (" << want.real << ", " << want.imag << ")";
    }
  return ::testing::AssertionSuccess();
}

// C's block as it stands, to compare two calls bit for bit.
template <class T>
std::vector<T> result(const Gemm<T> &g) {
  std::vector<T> v;
  for (int j = 0; j < g.n; ++j)
    for (int i = 0; i < g.m; ++i) v.push_back(g.c.get(i, j));
  return v;
}
template <class T>
bool same(const std::vector<T> &x, const std::vector<T> &y) {
  return x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size() * sizeof(T)) == 0;
}

// Pairs that put each operation on each side.
inline constexpr CBLAS_TRANSPOSE kPairs[][2] = {{CblasNoTrans, CblasNoTrans},
                                                {CblasTrans, CblasConjTrans},
                                                {CblasConjTrans, CblasNoTrans},
                                                {CblasTrans, CblasTrans}};

template <class T>
class RealSplit : public ::testing::Test {};
using Precisions = ::testing::Types<Cs, Zd>;
TYPED_TEST_SUITE(RealSplit, Precisions);

// Every pair and every alpha with every beta, kept and minimal forms, on a
// block with a full K block and a remainder.
TYPED_TEST(RealSplit, EveryPairAndScalarAgainstTheOracle) {
  using T = TypeParam;
  constexpr int nb = RS<T>::nb;
  for (CBLAS_TRANSPOSE ta : kOps)
    for (CBLAS_TRANSPOSE tb : kOps) {
      Gemm<T> g(ta, tb, 9, 7, nb + 8);
      for (const Scalar &al : kScalars)
        for (const Scalar &be : kScalars)
          for (int sign : {1, -1}) {
            ASSERT_EQ(g.run(RS<T>::jit, value<T>(al), value<T>(be), sign * g.m), 0) << g.what();
            ASSERT_TRUE(g.matches());
          }
    }
}

// Shapes through every kernel triple, the padding, the keep policies and
// both loop orders: against the oracle, and the kept-copy form against the
// minimal one bit for bit (the copies do not change what the kernels see).
TYPED_TEST(RealSplit, ShapesAgainstTheOracleAndTheMinimalForm) {
  using T = TypeParam;
  constexpr int nb = RS<T>::nb, pr = RS<T>::pad_rows, pc = RS<T>::pad_cols, pd = RS<T>::pad_depth;
  struct Shape {
    int m, n, k;
  };
  const Shape shapes[] = {
      {pr + 2, nb, 2 * nb},                     // rows padded, full kernels, no remainder
      {pr + 1, pr + 1, nb + 3},                 // rows padded, columns not: N cleanup
      {50, 50, 100},                            // general kernel, both planes cleared first
      {30, 3 * nb, 30},                         // no full K block
      {nb + pr, nb + pc + 1, nb + pd},          // padded row block, column block and remainder
      {nb + pr - 1, nb + pc - 1, nb + pd - 1},  // one short of each padding
      {2 * nb + 5, 2 * nb + 7, 4 * nb + 3},     // both copies kept, column blocks outer
      {7 * nb, 50, nb + 10},                    // rows outer, op(B) kept whole
      {nb, nb, nb},
      {1, 1, 1}};
  const T scalars[][2] = {{value<T>(1), value<T>(0)},
                          {value<T>(1), value<T>(1)},
                          {value<T>(0.5, -1), value<T>(0, 1)},
                          {value<T>(-2), value<T>(0.5)}};
  for (const Shape &s : shapes)
    for (const auto &p : kPairs) {
      Gemm<T> g(p[0], p[1], s.m, s.n, s.k, unsigned(s.m + 5 * s.k));
      for (const auto &ab : scalars) {
        ASSERT_EQ(g.run(RS<T>::jit, ab[0], ab[1]), 0) << g.what();
        ASSERT_TRUE(g.matches());
        const std::vector<T> kept = result(g);
        ASSERT_EQ(g.run(RS<T>::jit, ab[0], ab[1], -s.m), 0) << g.what();
        ASSERT_TRUE(same(kept, result(g))) << g.what();
      }
    }
}

// Rows and columns on both sides of the padding, K remainders on both
// sides of it and none, beta 0 over NaN: the padded lines never reach C.
TYPED_TEST(RealSplit, PaddingOfRowsColumnsAndRemainders) {
  using T = TypeParam;
  constexpr int nb = RS<T>::nb, pr = RS<T>::pad_rows, pc = RS<T>::pad_cols, pd = RS<T>::pad_depth;
  for (int m = pr - 1; m <= nb; ++m)
    for (int n = pc - 1; n <= nb; ++n)
      for (int k : {pd - 1, nb + pd - 1, nb + pd, 2 * nb - 1, 2 * nb}) {
        const CBLAS_TRANSPOSE ta = (m + k) % 2 ? CblasConjTrans : CblasNoTrans;
        const CBLAS_TRANSPOSE tb = (n + k) % 3 == 0 ? CblasTrans : CblasNoTrans;
        Gemm<T> g(ta, tb, m, n, k, unsigned(m * n + k));
        ASSERT_EQ(g.run(RS<T>::jit, value<T>(1, -0.5), value<T>(0)), 0) << g.what();
        ASSERT_TRUE(g.matches());
        if constexpr (std::is_same_v<T, Zd>) {
          ASSERT_TRUE(same_as_model(g));
        }
      }
}

// The four real products and the fold to the bit: every double shape, and
// the single-precision shapes served by one-sum kernels.
TYPED_TEST(RealSplit, MatchesTheScalarModelBitForBit) {
  using T = TypeParam;
  constexpr int nb = RS<T>::nb;
  struct Shape {
    int m, n, k;
  };
  std::vector<Shape> shapes = {{5, 7, 30}, {67, 69, 2 * nb - 5}, {33, 1, 3 * nb + 68}, {1, 4, nb}};
  if constexpr (std::is_same_v<T, Zd>)
    shapes.insert(shapes.end(),
                  {{nb, nb, nb}, {2 * nb + 7, nb + 59, 3 * nb + 57}, {5 * nb + 1, 40, 75}});
  const T scalars[][2] = {{value<T>(1), value<T>(1)},          {value<T>(1), value<T>(0)},
                          {value<T>(-0.5), value<T>(2)},       {value<T>(1, 1), value<T>(0)},
                          {value<T>(0.5, -1), value<T>(0, 1)}, {value<T>(2), value<T>(1, -1)}};
  for (const Shape &s : shapes)
    for (const auto &p : kPairs) {
      Gemm<T> g(p[0], p[1], s.m, s.n, s.k, unsigned(3 * s.m + s.n));
      for (const auto &ab : scalars) {
        ASSERT_EQ(g.run(RS<T>::jit, ab[0], ab[1]), 0);
        ASSERT_TRUE(same_as_model(g));
      }
    }
}

// The fold on its own: its four cases, and a zero beta over NaN and Inf.
TYPED_TEST(RealSplit, FoldIntoC) {
  using T = TypeParam;
  using R = Re<T>;
  const R inf = INFINITY, nan = NAN;
  const T cases[][2] = {{value<T>(1), value<T>(1)},     {value<T>(2), value<T>(0.5)},
                        {value<T>(-1), value<T>(1)},    {value<T>(1, 1), value<T>(0)},
                        {value<T>(3), value<T>(-0.0)},  {value<T>(0.5), value<T>(0, 1)},
                        {value<T>(0, nan), value<T>(1)}};
  constexpr int m = 3, n = 2, ldr = 4, ldc = 5;
  const R r[ldr * n] = {1.5, -2, 0.25, 9, 3, -0.5, 7, 9},
                  im[ldr * n] = {0.5, 4, -1, 9, -2, 8, 0.125, 9};
  for (const auto &ab : cases) {
    Mat<T> c(m, n, ldc - m);
    std::mt19937 gen(3);
    c.fill(gen);
    std::vector<T> old(c.buf.size());
    for (std::size_t e = 0; e < old.size(); ++e) old[e] = c.buf.get(e);
    if (is_zero(ab[1])) {
      c.set(0, 0, value<T>(nan, nan));
      c.set(1, 1, value<T>(inf, -inf));
      c.buf.snapshot();
    }
    RS<T>::fold(m, n, &ab[0], r, ldr, im, ldr, &ab[1], c.data(), ldc);
    EXPECT_TRUE(c.buf.only_changed(c.block()));
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < m; ++i) {
        const T want = fold_model(ab[0], ab[1], r[i + j * ldr], im[i + j * ldr], old[c.at(i, j)]);
        EXPECT_TRUE(qmtest::same_bits(c.get(i, j), want))
            << i << " " << j << " alpha (" << ab[0].real << ", " << ab[0].imag << ")";
        if (is_zero(ab[1])) EXPECT_FALSE(has_nan(c.get(i, j)) || std::isinf(c.get(i, j).real));
      }
  }
}

// The four copies into planes: layout, the leading dimensions, and the sign
// bit of a conjugated zero.
TYPED_TEST(RealSplit, CopiesIntoPlanes) {
  using T = TypeParam;
  using R = Re<T>;
  using Copy = qm::core::cplx2real_fn<T> *;
  constexpr int depth = 3, lines = 4, ldp = 5;
  struct Case {
    Copy f;
    bool trans, conj;
  };
  const Case cases[] = {{&TVX_gecplx2real_a1<T>, false, false},
                        {&TVX_gecplx2realConj_a1<T>, false, true},
                        {&TVX_gecplx2realT_a1<T>, true, false},
                        {&TVX_gecplx2realC_a1<T>, true, true}};
  for (const Case &c : cases) {
    Mat<T> x(c.trans ? lines : depth, c.trans ? depth : lines, 2);
    std::mt19937 gen(5);
    x.fill(gen);
    x.set(0, 1, value<T>(0.25, 0));  // a zero imaginary part
    x.buf.snapshot();
    qmtest::Guarded<R> re(ldp * lines), im(ldp * lines);
    const T one = value<T>(1);
    c.f(depth, lines, &one, x.data(), x.ld, re.data(), ldp, im.data(), ldp);
    std::set<std::size_t> plane;
    for (int l = 0; l < lines; ++l)
      for (int q = 0; q < depth; ++q) {
        plane.insert(q + std::size_t(l) * ldp);
        const T v = c.trans ? x.get(l, q) : x.get(q, l);
        EXPECT_TRUE(qmtest::same_bits(re.get(q + l * ldp), v.real));
        const R want = c.conj ? -v.imag : v.imag;
        EXPECT_TRUE(qmtest::same_bits(im.get(q + l * ldp), want)) << q << " " << l;
      }
    EXPECT_TRUE(re.only_changed(plane) && im.only_changed(plane));
    EXPECT_TRUE(x.unchanged());
  }
  // The conjugated zero is -0.
  Mat<T> x(1, 1, 0);
  x.set(0, 0, value<T>(1, 0));
  R re = 7, im = 7;
  const T one = value<T>(1);
  TVX_gecplx2realConj_a1<T>(1, 1, &one, x.data(), 1, &re, 1, &im, 1);
  EXPECT_TRUE(std::signbit(im) && im == 0);
}

// -M: one pass with three slots, whatever the keep policy would take; a
// refusal there is a decline with nothing reported.
TYPED_TEST(RealSplit, MinimalRequest) {
  using T = TypeParam;
  constexpr int nb = RS<T>::nb;
  Gemm<T> g(CblasTrans, CblasNoTrans, 3 * nb + 1, 2 * nb + 2, 2 * nb + 5);
  EXPECT_EQ(qmtest::count_allocations([&] { g.run(RS<T>::jit, value<T>(1), value<T>(0), -g.m); }),
            1);
  EXPECT_TRUE(g.matches());
  qmtest::ErrorRecorder rec;
  {
    qmtest::FailAllocations refuse;
    EXPECT_EQ(g.run(RS<T>::jit, value<T>(1), value<T>(0), -g.m), -1);
  }
  EXPECT_TRUE(g.c_untouched());
  EXPECT_TRUE(rec.calls().empty());
}

// A refused whole-problem call on a small problem: the column-outer loops
// go to the last resort (A copied just in time), the row-outer ones to it
// as well; each gives the minimal form's bits. With nothing to be had the
// call declines, C untouched, nothing reported.
TYPED_TEST(RealSplit, RefusalsOnSmallProblems) {
  using T = TypeParam;
  constexpr int nb = RS<T>::nb;
  struct Shape {
    int m, n, k;
  };
  const Shape shapes[] = {{3 * nb + 1, 2 * nb + 2, 100}, {6 * nb + 1, 40, 100}};
  for (const Shape &s : shapes) {
    Gemm<T> g(CblasConjTrans, CblasTrans, s.m, s.n, s.k);
    ASSERT_EQ(g.run(RS<T>::jit, value<T>(0.5, 2), value<T>(-1), -s.m), 0);
    const std::vector<T> minimal = result(g);
    qmtest::ErrorRecorder rec;
    long n = 0;
    {
      qmtest::FailOneAllocation refuse(0);
      n = qmtest::count_allocations(
          [&] { EXPECT_EQ(g.run(RS<T>::jit, value<T>(0.5, 2), value<T>(-1)), 0); });
    }
    EXPECT_EQ(n, 2) << s.m;
    EXPECT_TRUE(same(minimal, result(g))) << s.m;
    EXPECT_TRUE(g.matches());
    {
      qmtest::FailAllocations refuse;
      EXPECT_EQ(g.run(RS<T>::jit, value<T>(0.5, 2), value<T>(-1)), -1);
    }
    EXPECT_TRUE(g.c_untouched());
    EXPECT_TRUE(rec.calls().empty());
  }
}

// Sizes near the int limits: every form's workspace is over the cap (the
// byte counts themselves beyond 64 bits), so nothing is allocated and the
// call declines without reading an operand.
TYPED_TEST(RealSplit, SizesBeyondTheCapAreRefusedWithoutAllocating) {
  using T = TypeParam;
  T a{}, b{}, c = value<T>(3, 4), one = value<T>(1);
  int rc = 0;
  const long n = qmtest::count_allocations([&] {
    rc = RS<T>::jit(CblasNoTrans, CblasNoTrans, INT_MAX, INT_MAX, INT_MAX, &one, &a, INT_MAX, &b,
                    INT_MAX, &one, &c, INT_MAX);
  });
  EXPECT_EQ(rc, -1);
  EXPECT_EQ(n, 0);
  EXPECT_TRUE(qmtest::same_bits(c, value<T>(3, 4)));
}

// The problem sizes over the cap. Single: 28 row blocks of 72 by K = 1000
// (14 K blocks) keep 407 slots of 41472 bytes, over 16 MiB; 14 row blocks
// fit. Double: the 17 x 17 blocks of M = K = 1000 keep 307 slots of 57600
// bytes; 9 row blocks fit, the remaining 460 rows are the second piece.
template <class T>
struct Big {
  static constexpr int m = std::is_same_v<T, Cs> ? 2016 : 1000, n = RS<T>::nb + 1, k = 1000;
  static constexpr int first_rows = std::is_same_v<T, Cs> ? 14 * 72 : 9 * 60;
};

// The halving: the result is the minimal form's to the bit; the capped
// call allocates nothing, so the two pieces take two blocks.
TYPED_TEST(RealSplit, HalvingAProblemOverTheCap) {
  using T = TypeParam;
  using B = Big<T>;
  Gemm<T> g(CblasNoTrans, CblasConjTrans, B::m, B::n, B::k, 11, 31);
  const T al = value<T>(1, -1), be = value<T>(0.5);
  ASSERT_EQ(g.run(RS<T>::jit, al, be, -B::m), 0);
  const std::vector<T> minimal = result(g);
  EXPECT_TRUE(g.matches());
  int rc = -2;
  EXPECT_EQ(qmtest::count_allocations([&] { rc = g.run(RS<T>::jit, al, be); }), 2);
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(same(minimal, result(g)));
  // The first piece refused too: the halving goes on to a smaller piece.
  {
    qmtest::FailOneAllocation refuse(0);
    ASSERT_EQ(g.run(RS<T>::jit, al, be), 0);
  }
  EXPECT_TRUE(same(minimal, result(g)));
  // Nothing to be had: a decline, C untouched, nothing reported.
  qmtest::ErrorRecorder rec;
  {
    qmtest::FailAllocations refuse;
    EXPECT_EQ(g.run(RS<T>::jit, al, be), -1);
  }
  EXPECT_TRUE(g.c_untouched());
  EXPECT_TRUE(rec.calls().empty());
}

// The second piece refused in all three forms after the first is done: the
// report, then the piece through the no-copy routine. That one needs its
// workspace here (K above its plain depth); refused as well, it reports
// too, and the piece is computed by plain loops without workspace: the
// first piece has written C, so the call cannot decline, and it never
// ends with part of the product.
TYPED_TEST(RealSplit, APieceNoFormCanTakeWhenNoCopyCannotEither) {
  using T = TypeParam;
  using B = Big<T>;
  Gemm<T> g(CblasTrans, CblasNoTrans, B::m, B::n, B::k, 13, 29);
  qmtest::ErrorRecorder rec;
  {
    qmtest::FailAllocations refuse(1);
    ASSERT_EQ(g.run(RS<T>::jit, value<T>(2), value<T>(0.5)), 0);
  }
  EXPECT_EQ(rec.calls(), (std::vector<qmtest::ErrorCall>{qmtest::positional(RS<T>::path, 0),
                                                         qmtest::positional(RS<T>::vp, 0)}));
  EXPECT_TRUE(g.matches());
}

// The same with a depth the plain no-copy routine keeps: the piece is done
// without workspace and C is complete. Single: 134 row blocks of K = 150
// (3 K blocks) keep 406 slots; double: 96 row blocks of K = 127, 292.
TYPED_TEST(RealSplit, APieceNoFormCanTakeGoesThroughNoCopy) {
  using T = TypeParam;
  constexpr bool single = std::is_same_v<T, Cs>;
  constexpr int m = single ? 134 * 72 : 96 * 60, k = single ? 150 : 127, n = RS<T>::nb + 1;
  Gemm<T> g(CblasNoTrans, CblasTrans, m, n, k, 17, 53);
  qmtest::ErrorRecorder rec;
  {
    qmtest::FailAllocations refuse(1);
    ASSERT_EQ(g.run(RS<T>::jit, value<T>(1), value<T>(-0.5)), 0);
  }
  EXPECT_EQ(rec.calls(), std::vector<qmtest::ErrorCall>{qmtest::positional(RS<T>::path, 0)});
  EXPECT_TRUE(g.matches());
}

}  // namespace
}  // namespace mmalg
