// The no-copy GEMM: the plain routines and their workspace twins on every
// transpose pair and every special scalar against the long-double oracle,
// bit for bit against a scalar model of the four-call order, the hand-over
// rule at its boundaries, and a refused workspace as a decline.
#include "core/nocopy_gemm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "common/scalar_class.h"
#include "mmalg_harness.h"
#include "support/alloc_fail.h"
#include "support/default_exit.h"
#include "support/recorder.h"

namespace mmalg {
namespace {

template <class T>
struct NC;
template <>
struct NC<Cs> {
  static constexpr int nb = 40, max_plain_k = 159;
  static constexpr Alg<Cs> ijk = &TVX_cNCmmIJK, jik = &TVX_cNCmmJIK;
  static constexpr Alg<Cs> ijk_c = &TVX_cNCmmIJK_c, jik_c = &TVX_cNCmmJIK_c;
  static constexpr const char *dir = "BLAS/Tuned/Level 3/Single Complex/Intel/";
};
template <>
struct NC<Zd> {
  static constexpr int nb = 32, max_plain_k = 127;
  static constexpr Alg<Zd> ijk = &TVX_zNCmmIJK, jik = &TVX_zNCmmJIK;
  static constexpr Alg<Zd> ijk_c = &TVX_zNCmmIJK_c, jik_c = &TVX_zNCmmJIK_c;
  static constexpr const char *dir = "BLAS/Tuned/Level 3/Double Complex/Intel/";
};

// ---------------------------------------------------------------------------
// The documented order for one element of C, in scalar code.

enum class V { a1_b0, a1_b1, a1_bX, aX_b0, aX_bX };

// One kernel's chain on one element: t its target's old value, p the
// products of the K block in ascending k.
template <class R>
R chain(V v, R alpha, R beta, R t, const R *p, int n) {
  R s;
  int k0 = 0;
  switch (v) {
    case V::a1_b0:
    case V::aX_b0:
      s = p[0];
      k0 = 1;
      break;
    case V::a1_b1:
      s = t;
      break;
    case V::a1_bX:
      s = beta * t;
      break;
    case V::aX_bX:
      s = (beta / alpha) * t;
      break;
  }
  for (int q = k0; q < n; ++q) s = s + p[q];
  return v == V::aX_b0 || v == V::aX_bX ? alpha * s : s;
}

// The element (i, j) as the plain routine (twin = false) or a twin forms
// it; for a twin, before the add into C.
template <class T>
T model_block_value(const Gemm<T> &g, T alpha, T beta, bool twin, int i, int j, T start) {
  using R = Re<T>;
  constexpr int nb = NC<T>::nb;
  const bool full = i < g.m / nb * nb && j < g.n / nb * nb;
  const R sa = g.ta == CblasConjTrans ? -1 : 1, sb = g.tb == CblasConjTrans ? -1 : 1;
  const R a = twin ? R(1) : alpha.real, br = twin ? R(0) : beta.real;
  const bool b0 = br == 0, b1 = br == 1;
  R t[2] = {start.real, start.imag};  // Re, Im of the target
  if (!full || g.k < nb) {
    if (twin || b0) t[0] = t[1] = R(0);
  }
  for (int k0 = 0; k0 < g.k; k0 += nb) {
    const int d = std::min(nb, g.k - k0);
    const bool first = k0 == 0, full_kernel = full && d == nb;
    // Call c: A part (imag?), B part (imag?), target part (imag?), sign.
    struct Call {
      bool ai, bi, ti;
      R sign;
    };
    const Call calls[4] = {{true, true, false, sa * sb},
                           {true, false, true, sa},
                           {false, false, false, 1},
                           {false, true, true, sb}};
    for (int c = 0; c < 4; ++c) {
      const Call &cl = calls[c];
      R p[nb];
      for (int q = 0; q < d; ++q)
        p[q] = part(g.sa(i, k0 + q), cl.ai) * part(g.sb(k0 + q, j), cl.bi);
      const bool a1 = cl.sign > 0 && a == 1;
      R be;
      V v;
      if (first && c == 0) {
        be = b0 ? R(0) : -br;
        v = b0 ? V::a1_b0 : V::a1_bX;
      } else if (first && c == 1) {
        be = br;
        v = b0 ? V::a1_b0 : b1 && a1 ? V::a1_b1 : V::a1_bX;
      } else {
        be = c == 0 || c == 2 ? R(-1) : R(1);
        v = c == 0 || c == 2 ? V::a1_bX : a1 ? V::a1_b1 : V::a1_bX;
      }
      if (!a1) v = v == V::a1_b0 ? V::aX_b0 : V::aX_bX;
      if (!full_kernel) v = V::aX_bX;
      R &target = t[cl.ti];
      target = chain(v, cl.sign * a, be, target, p, d);
    }
  }
  return {t[0], t[1]};
}

template <class T>
T model_element(const Gemm<T> &g, T alpha, T beta, int i, int j, T old) {
  using enum qm::Sc;
  const bool twin = qm::core::nocopy_needs_twin(g.ta, g.tb, g.k, alpha, beta);
  if (!twin) return model_block_value(g, alpha, beta, false, i, j, old);
  T w = model_block_value(g, alpha, beta, true, i, j, T{});
  // The add of the alpha and beta classes, on one element.
  using qm::matrix::geadd_as;
  static constexpr qm::matrix::geadd_fn<T> add[3][4] = {
      {&geadd_as<T, One, Zero>, &geadd_as<T, One, One>, &geadd_as<T, One, Real>,
       &geadd_as<T, One, Gen>},
      {&geadd_as<T, Real, Zero>, &geadd_as<T, Real, One>, &geadd_as<T, Real, Real>,
       &geadd_as<T, Real, Gen>},
      {&geadd_as<T, Gen, Zero>, &geadd_as<T, Gen, One>, &geadd_as<T, Gen, Real>,
       &geadd_as<T, Gen, Gen>}};
  const int row = alpha.imag != 0 ? 2 : alpha.real == 1 ? 0 : 1;
  const int col = beta.imag != 0 ? 3 : beta.real == 0 ? 0 : beta.real == 1 ? 1 : 2;
  T c = old;
  add[row][col](1, 1, &alpha, &w, 1, &beta, &c, 1);
  return c;
}

// ---------------------------------------------------------------------------

template <class T>
class NoCopyGemm : public ::testing::Test {};
using Precisions = ::testing::Types<Cs, Zd>;
TYPED_TEST_SUITE(NoCopyGemm, Precisions);

// Both orders, every pair, every alpha with every beta, on a product with a
// full block, both strips and the corner, K one block and a bit: plain
// routines for the real scalars the rule lets through, twins for the rest.
TYPED_TEST(NoCopyGemm, EveryPairAndScalarAgainstTheOracle) {
  using T = TypeParam;
  constexpr int nb = NC<T>::nb;
  for (Alg<T> f : {NC<T>::ijk, NC<T>::jik})
    for (CBLAS_TRANSPOSE ta : kOps)
      for (CBLAS_TRANSPOSE tb : kOps) {
        Gemm<T> g(ta, tb, nb + 3, nb + 2, nb + 1);
        for (const Scalar &al : kScalars)
          for (const Scalar &be : kScalars) {
            ASSERT_EQ(g.run(f, value<T>(al), value<T>(be)), 0) << g.what();
            ASSERT_TRUE(g.matches());
          }
      }
}

// Shapes around the block edges and the hand-over depth, each routine,
// plain and twin.
TYPED_TEST(NoCopyGemm, ShapesAgainstTheOracle) {
  using T = TypeParam;
  constexpr int nb = NC<T>::nb, kp = NC<T>::max_plain_k;
  struct Shape {
    int m, n, k;
  };
  const Shape shapes[] = {{1, 1, 1},
                          {5, 5, 5},
                          {nb, nb, nb},
                          {nb + 5, nb, nb + 5},
                          {2 * nb + 3, nb + 7, 3 * nb + 1},
                          {nb - 1, 3 * nb, kp},
                          {3 * nb, nb - 1, kp + 1},
                          {2 * nb, 2 * nb, 2 * nb},
                          {nb + 1, nb + 1, 7 * nb + 5}};
  const T scalars[][2] = {{value<T>(1), value<T>(0)},
                          {value<T>(-1), value<T>(-1)},
                          {value<T>(2), value<T>(0.5)},
                          {value<T>(0.5, -1), value<T>(0, 1)}};
  for (const Shape &s : shapes)
    for (CBLAS_TRANSPOSE ta : kOps)
      for (CBLAS_TRANSPOSE tb : {CblasNoTrans, CblasConjTrans}) {
        Gemm<T> g(ta, tb, s.m, s.n, s.k, unsigned(s.m * 7 + s.k));
        for (Alg<T> f : {NC<T>::ijk, NC<T>::jik, NC<T>::ijk_c, NC<T>::jik_c})
          for (const auto &ab : scalars) {
            ASSERT_EQ(g.run(f, ab[0], ab[1]), 0) << g.what();
            ASSERT_TRUE(g.matches());
          }
      }
}

// The four-call order, the signs of conjugation, the first K block's betas
// and the variants each call takes, to the bit, element by element.
TYPED_TEST(NoCopyGemm, MatchesTheScalarModelBitForBit) {
  using T = TypeParam;
  constexpr int nb = NC<T>::nb;
  struct Shape {
    int m, n, k;
  };
  const Shape shapes[] = {
      {nb, nb, nb}, {nb + 5, nb, nb + 5}, {5, 5, 5}, {nb + 2, nb + 3, 2 * nb + 3}};
  // Plain: alpha 1 with any real beta, |beta| <= 1 <= |alpha|; twins: the rest.
  const T scalars[][2] = {
      {value<T>(1), value<T>(0)},    {value<T>(1), value<T>(1)},   {value<T>(1), value<T>(-3)},
      {value<T>(2), value<T>(0)},    {value<T>(-1), value<T>(-1)}, {value<T>(2), value<T>(1)},
      {value<T>(-3), value<T>(0.5)}, {value<T>(0.5), value<T>(0)}, {value<T>(1, 1), value<T>(0, 1)},
      {value<T>(1), value<T>(2)},    {value<T>(0), value<T>(-0.5)}};
  for (Alg<T> f : {NC<T>::ijk, NC<T>::jik})
    for (const Shape &s : shapes)
      for (CBLAS_TRANSPOSE ta : kOps)
        for (CBLAS_TRANSPOSE tb : kOps) {
          Gemm<T> g(ta, tb, s.m, s.n, s.k, unsigned(s.n + 3 * s.k));
          for (const auto &ab : scalars) {
            ASSERT_EQ(g.run(f, ab[0], ab[1]), 0);
            for (int j = 0; j < s.n; ++j)
              for (int i = 0; i < s.m; ++i) {
                const T want = model_element(g, ab[0], ab[1], i, j, g.c0[g.c.at(i, j)]);
                const T got = g.c.get(i, j);
                ASSERT_TRUE(qmtest::same_bits(got, want))
                    << g.what() << " at (" << i << ", " << j << "): got (" << got.real << ", "
                    << got.imag << "), model (" << want.real << ", " << want.imag << ")";
              }
          }
        }
}

// Where the plain routines keep a call and where they hand it over: a twin
// takes workspace, a plain routine none.
TYPED_TEST(NoCopyGemm, HandOverBoundaries) {
  using T = TypeParam;
  constexpr int kp = NC<T>::max_plain_k;
  struct Case {
    CBLAS_TRANSPOSE ta, tb;
    int k;
    T alpha, beta;
    bool twin;
  };
  const Case cases[] = {
      {CblasNoTrans, CblasNoTrans, kp, value<T>(1), value<T>(1), false},
      {CblasNoTrans, CblasNoTrans, kp + 1, value<T>(1), value<T>(1), true},
      {CblasTrans, CblasTrans, 9, value<T>(1, 1), value<T>(1), true},
      {CblasTrans, CblasNoTrans, 9, value<T>(1), value<T>(0, 1), true},
      {CblasNoTrans, CblasNoTrans, 9, value<T>(1), value<T>(5),
       false},  // no conjugation: any real beta
      {CblasNoTrans, CblasConjTrans, 9, value<T>(1), value<T>(0.5), false},
      {CblasNoTrans, CblasConjTrans, 9, value<T>(1), value<T>(1.5),
       true},  // |beta| > 1 with conjugation
      {CblasConjTrans, CblasNoTrans, 9, value<T>(1), value<T>(-1.5), true},
      {CblasNoTrans, CblasNoTrans, 9, value<T>(2), value<T>(1), false},
      {CblasNoTrans, CblasNoTrans, 9, value<T>(2), value<T>(1.5), true},
      {CblasNoTrans, CblasNoTrans, 9, value<T>(0.5), value<T>(0), true},
      {CblasTrans, CblasTrans, 9, value<T>(-1), value<T>(-1), false},
      {CblasNoTrans, CblasNoTrans, 9, value<T>(0), value<T>(0), true},
      {CblasNoTrans, CblasNoTrans, 9, value<T>(-0.0), value<T>(1), true},
      // A NaN |Re beta| is ignored by the max: the plain form keeps the call
      // only when |Re alpha| >= 1, so a zero alpha never reaches a kernel
      // that divides by it.
      {CblasConjTrans, CblasNoTrans, 9, value<T>(1), value<T>(NAN), false},
      {CblasConjTrans, CblasNoTrans, 9, value<T>(0), value<T>(NAN), true},
      {CblasNoTrans, CblasNoTrans, 9, value<T>(0.5), value<T>(NAN), true},
      {CblasNoTrans, CblasNoTrans, 9, value<T>(2), value<T>(NAN), false},
      {CblasNoTrans, CblasNoTrans, 9, value<T>(NAN), value<T>(0), false},
      {CblasNoTrans, CblasNoTrans, 9, value<T>(1), value<T>(0, NAN), true},
  };
  for (const Case &c : cases)
    for (Alg<T> f : {NC<T>::ijk, NC<T>::jik}) {
      Gemm<T> g(c.ta, c.tb, 7, 6, c.k);
      EXPECT_EQ(qm::core::nocopy_needs_twin(c.ta, c.tb, c.k, c.alpha, c.beta), c.twin) << g.what();
      int rc = -2;
      const long n = qmtest::count_allocations([&] { rc = g.run(f, c.alpha, c.beta); });
      EXPECT_EQ(rc, 0);
      EXPECT_EQ(n > 0, c.twin) << g.what();
      EXPECT_TRUE(g.matches());
    }
}

// A twin that cannot get its workspace, its own or its nested call's,
// reports it and declines with C as it was.
TYPED_TEST(NoCopyGemm, ARefusedWorkspaceDeclinesWithCUntouched) {
  using T = TypeParam;
  constexpr int nb = NC<T>::nb;
  const std::string dir = NC<T>::dir;
  struct Case {
    Alg<T> f;
    long skip;  // allocations that succeed before the refused one
    const char *reporter;
  };
  const Case cases[] = {{NC<T>::ijk, 0, "TVX_cNCmmIJK_c"},   {NC<T>::ijk, 1, "TVX_cNCmmJIK_c"},
                        {NC<T>::jik, 0, "TVX_cNCmmJIK_c"},   {NC<T>::jik, 1, "TVX_cNCmmIJK_c"},
                        {NC<T>::ijk_c, 0, "TVX_cNCmmIJK_c"}, {NC<T>::jik_c, 1, "TVX_cNCmmIJK_c"}};
  for (const Case &c : cases) {
    Gemm<T> g(CblasNoTrans, CblasConjTrans, 2 * nb + 3, 2 * nb + 5, 20);
    const long n = qmtest::count_allocations([&] { g.run(c.f, value<T>(0.5), value<T>(2)); });
    EXPECT_EQ(n, 2) << "its own workspace and the nested twin's";
    qmtest::ErrorRecorder rec;
    {
      qmtest::FailOneAllocation refuse(c.skip);
      EXPECT_NE(g.run(c.f, value<T>(0.5), value<T>(2)), 0);
    }
    EXPECT_TRUE(g.c_untouched()) << c.reporter << " " << c.skip;
    EXPECT_EQ(rec.calls(), std::vector<qmtest::ErrorCall>{qmtest::positional(dir + c.reporter, 0)});
    // Once the workspace comes, the same call completes.
    EXPECT_EQ(g.run(c.f, value<T>(0.5), value<T>(2)), 0);
    EXPECT_TRUE(g.matches());
  }
}

QM_CHILD_SCENARIO(nocopy_twin_refused_c) {
  Gemm<Cs> g(CblasNoTrans, CblasNoTrans, 5, 5, 200);
  qmtest::FailAllocations refuse;
  g.run(&TVX_cNCmmJIK, value<Cs>(1), value<Cs>(0));
  return 0;  // not reached
}
QM_CHILD_SCENARIO(nocopy_twin_refused_z) {
  Gemm<Zd> g(CblasNoTrans, CblasNoTrans, 5, 5, 200);
  qmtest::FailAllocations refuse;
  g.run(&TVX_zNCmmIJK, value<Zd>(1), value<Zd>(0));
  return 0;
}

TEST(NoCopyGemmExit, ARefusalUnderTheDefaultHandlerEndsTheProcess) {
  qmtest::expect_default_exit("nocopy_twin_refused_c",
                              "BLAS error: Parameter number 0 passed to BLAS/Tuned/Level 3/Single "
                              "Complex/Intel/TVX_cNCmmJIK_c had an invalid value\n");
  // The double-complex twins report under the single-complex names.
  qmtest::expect_default_exit("nocopy_twin_refused_z",
                              "BLAS error: Parameter number 0 passed to BLAS/Tuned/Level 3/Double "
                              "Complex/Intel/TVX_cNCmmIJK_c had an invalid value\n");
}

}  // namespace
}  // namespace mmalg
