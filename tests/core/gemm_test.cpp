// The core engine's GEMM dispatchers: the small-problem bounds and the
// plans as pure functions, checked against the algorithm each chunk of a
// real call ran; the scalar cases of TVX_?gemm and the quick return of the
// one-pair entries; every pair and conjugation, through every entry,
// against the long-double oracle.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/dispatch_rules.h"
#include "gemm_util.h"

namespace mmalg {
namespace {

using qm::core::gemm_plan;
using qm::core::GemmPlan;
using qm::core::small_bound;
constexpr MmAlg kJIK = MmAlg::JIK, kIJK = MmAlg::IJK, kJIT = MmAlg::JIT, kNCJ = MmAlg::NCJIK,
                kNCI = MmAlg::NCIJK;
constexpr Op N_ = Op::N, T_ = Op::T, C_ = Op::C;
constexpr Op kAllOps[] = {N_, T_, C_};

template <class T>
class GemmDispatch : public ::testing::Test {};
using Precisions = ::testing::Types<Cs, Zd>;
TYPED_TEST_SUITE(GemmDispatch, Precisions);

// Every cell of the bound tables once: f / K by pair class, by K against
// the edge (240 c, 156 z) and, beyond it, by whether M and N exceed it.
TEST(GemmRules, SmallBoundsByPairAndShape) {
  struct Case {
    Op a, b;
    int M, N, K;
    long bound;
  };
  const Case c[] = {{N_, N_, 20, 22, 100, 460},  {T_, N_, 1, 1, 100, 80},      {C_, N_, 1, 1, 100, 80},
                    {N_, T_, 1, 1, 100, 180},    {N_, C_, 1, 1, 240, 75},      {C_, C_, 1, 1, 100, 180},
                    {N_, N_, 1, 1, 300, 320},    {N_, N_, 241, 1, 300, 60},    {N_, N_, 1, 241, 300, 60},
                    {N_, N_, 241, 241, 300, 11}, {T_, N_, 240, 240, 300, 213}, {C_, N_, 241, 1, 300, 26},
                    {T_, N_, 1, 241, 300, 60},   {C_, N_, 241, 241, 300, 11},  {T_, T_, 1, 1, 300, 213},
                    {N_, C_, 241, 1, 300, 60},   {C_, T_, 1, 241, 300, 60},    {T_, C_, 241, 241, 300, 11}};
  for (const Case &x : c)
    EXPECT_EQ(small_bound<Cs>(x.a, x.b, x.M, x.N, x.K), x.bound) << x.M << "x" << x.N << "x" << x.K;
  const Case z[] = {{N_, N_, 1, 1, 156, 33},      {C_, T_, 500, 500, 100, 52}, {N_, N_, 1, 1, 200, 135},
                    {T_, N_, 157, 1, 200, 375},   {C_, N_, 1, 157, 200, 375},  {N_, N_, 157, 157, 200, 274},
                    {N_, T_, 156, 156, 200, 135}, {N_, C_, 157, 1, 200, 375},  {N_, T_, 1, 157, 200, 234},
                    {N_, C_, 157, 157, 200, 135}, {T_, T_, 1, 1, 200, 135},    {C_, C_, 157, 1, 200, 375},
                    {T_, C_, 1, 157, 200, 375},   {C_, T_, 157, 157, 200, 135}};
  for (const Case &x : z)
    EXPECT_EQ(small_bound<Zd>(x.a, x.b, x.M, x.N, x.K), x.bound) << x.M << "x" << x.N << "x" << x.K;
}

// A call with what its plan must say and the chunks that must run: the
// algorithm that takes each chunk and its depth (the small-K routine takes
// the whole problem at once).
struct PlanCase {
  Op a, b;
  int M, N, K;
  MmAlg first, second, nocopy;
  bool small_k;
  std::vector<GemmCall> runs;
};
std::vector<GemmCall> chunks(MmAlg alg, std::initializer_list<int> depths) {
  std::vector<GemmCall> r;
  for (int k : depths) r.push_back({alg, k, 0});
  return r;
}
std::vector<GemmCall> chunks(MmAlg alg, int n, int depth, int last) {
  std::vector<GemmCall> r(n, GemmCall{alg, depth, 0});
  r.push_back({alg, last, 0});
  return r;
}

template <class T>
std::vector<PlanCase> plan_cases();

template <>
std::vector<PlanCase> plan_cases<Cs>() {
  const std::vector<GemmCall> jki{{MmAlg::JKI, 4, 0}};
  return {
      {N_, N_, 100, 100, 100, kJIK, kIJK, kNCJ, false, chunks(kJIK, {100})},
      // NN at K = 100: the bound 460 is not below itself.
      {N_, N_, 20, 23, 100, kJIK, kIJK, kNCJ, false, chunks(kJIK, {100})},
      {N_, N_, 20, 22, 100, kNCJ, kNCJ, kNCJ, false, chunks(kNCJ, {100})},
      {N_, T_, 12, 15, 100, kJIK, kIJK, kNCJ, false, chunks(kJIK, {100})},
      {N_, T_, 12, 14, 100, kNCJ, kNCJ, kNCJ, false, chunks(kNCJ, {100})},
      {T_, N_, 8, 10, 100, kJIK, kIJK, kNCJ, false, chunks(kJIK, {100})},
      {C_, N_, 8, 9, 100, kNCJ, kNCJ, kNCJ, false, chunks(kNCJ, {100})},
      // K 4 / 5 and M 40 / 41: the small-K routine only for K <= 4, M > 40.
      {T_, N_, 41, 2, 4, kNCI, kNCI, kNCI, true, jki},
      {C_, N_, 40, 2, 4, kNCI, kNCI, kNCI, false, chunks(kNCI, {4})},
      {T_, N_, 41, 2, 5, kNCI, kNCI, kNCI, false, chunks(kNCI, {5})},
      // Chunks of 160 while the copies go first.
      {N_, N_, 50, 50, 159, kJIK, kIJK, kNCJ, false, chunks(kJIK, {159})},
      {N_, N_, 50, 50, 160, kJIK, kIJK, kNCJ, false, chunks(kJIK, {160})},
      {N_, N_, 50, 50, 161, kJIK, kIJK, kNCJ, false, chunks(kJIK, {160, 1})},
      // K 240 / 241: NN's bound goes from 46080 / K to 96000 / K, TN's
      // from 8000 / K to 64000 / K.
      {N_, N_, 15, 15, 240, kJIK, kIJK, kNCJ, false, chunks(kJIK, {160, 80})},
      {N_, N_, 15, 15, 241, kNCJ, kNCJ, kNCJ, false, chunks(kNCJ, {160, 81})},
      {T_, N_, 10, 10, 240, kJIK, kIJK, kNCJ, false, chunks(kJIK, {160, 80})},
      {T_, N_, 10, 10, 241, kNCJ, kNCJ, kNCJ, false, chunks(kNCJ, {160, 81})},
      // K 283 / 284: the real split first, on the whole K.
      {N_, N_, 20, 20, 283, kJIK, kIJK, kNCJ, false, chunks(kJIK, {160, 123})},
      {N_, N_, 20, 20, 284, kJIT, kJIK, kNCJ, false, chunks(kJIT, {284})},
      {C_, C_, 30, 30, 300, kJIT, kJIK, kNCJ, false, chunks(kJIT, {300})},
      {N_, N_, 200, 100, 300, kJIT, kIJK, kNCI, false, chunks(kJIT, {300})},
      {N_, N_, 250, 250, 250, kJIK, kIJK, kNCJ, false, chunks(kJIK, {160, 90})},
      // Small with a long K: the no-copy routine, chunk by chunk.
      {N_, N_, 7, 9, 1000, kNCJ, kNCJ, kNCJ, false, chunks(kNCJ, 6, 160, 40)},
  };
}

template <>
std::vector<PlanCase> plan_cases<Zd>() {
  return {
      // K 156 / 157: 5200 / K, then the tables.
      {N_, N_, 10, 10, 156, kJIK, kIJK, kNCJ, false, chunks(kJIK, {104, 52})},
      {N_, N_, 10, 10, 157, kNCJ, kNCJ, kNCJ, false, chunks(kNCJ, {104, 53})},
      {N_, N_, 157, 3, 157, kNCI, kNCI, kNCI, false, chunks(kNCI, {104, 53})},
      {N_, N_, 157, 4, 157, kIJK, kJIK, kNCI, false, chunks(kIJK, {104, 53})},
      {N_, N_, 2, 157, 157, kNCJ, kNCJ, kNCJ, false, chunks(kNCJ, {104, 53})},
      {N_, T_, 2, 157, 157, kJIK, kIJK, kNCJ, false, chunks(kJIK, {104, 53})},
      {N_, C_, 1, 157, 157, kNCJ, kNCJ, kNCJ, false, chunks(kNCJ, {104, 53})},
      // K 207 / 208 with a side below 52; K 999 / 1000 with neither.
      {N_, N_, 12, 12, 207, kJIK, kIJK, kNCJ, false, chunks(kJIK, {104, 103})},
      {N_, N_, 12, 12, 208, kJIT, kJIK, kNCJ, false, chunks(kJIT, {208})},
      {T_, T_, 60, 60, 230, kJIK, kIJK, kNCJ, false, chunks(kJIK, {104, 104, 22})},
      {N_, N_, 60, 60, 999, kJIK, kIJK, kNCJ, false, chunks(kJIK, 9, 104, 63)},
      {N_, N_, 60, 60, 1000, kJIT, kJIK, kNCJ, false, chunks(kJIT, {1000})},
      {N_, N_, 30, 30, 300, kJIT, kJIK, kNCJ, false, chunks(kJIT, {300})},
      {N_, N_, 10, 10, 300, kJIT, kJIK, kNCJ, false, chunks(kJIT, {300})},
      {N_, N_, 9, 9, 300, kNCJ, kNCJ, kNCJ, false, chunks(kNCJ, {104, 104, 92})},
      {C_, T_, 100, 10, 3, kNCI, kNCI, kNCI, true, {{MmAlg::JKI, 3, 0}}},
      {C_, T_, 40, 10, 3, kNCI, kNCI, kNCI, false, chunks(kNCI, {3})},
      {N_, N_, 200, 300, 200, kJIK, kIJK, kNCJ, false, chunks(kJIK, {104, 96})},
      {N_, T_, 200, 300, 200, kJIK, kIJK, kNCJ, false, chunks(kJIK, {104, 96})},
      {N_, N_, 300, 200, 200, kIJK, kJIK, kNCI, false, chunks(kIJK, {104, 96})},
  };
}

TYPED_TEST(GemmDispatch, PlansMatchTheTablesAndTheChunksThatRun) {
  using T = TypeParam;
  for (const PlanCase &c : plan_cases<T>()) {
    const GemmPlan p = gemm_plan<T>(c.a, c.b, c.M, c.N, c.K);
    const std::string what = std::string(1, "NTC"[int(c.a)]) + "NTC"[int(c.b)] + " " + std::to_string(c.M) +
                             "x" + std::to_string(c.N) + "x" + std::to_string(c.K);
    EXPECT_EQ(p.first, c.first) << what;
    EXPECT_EQ(p.second, c.second) << what;
    EXPECT_EQ(p.nocopy, c.nocopy) << what;
    EXPECT_EQ(p.small_k, c.small_k) << what;
    EXPECT_EQ(p.small, p.first != MmAlg::JIT && p.first == p.nocopy) << what;

    Gemm<T> g(qm::core::code_of(c.a), qm::core::code_of(c.b), c.M, c.N, c.K);
    std::vector<Alg<T>> entries{&via_gemm<T>};
    if (Alg<T> pe = pair_entry<T>(c.a, c.b)) entries.push_back(pe);
    for (Alg<T> f : entries) {
      Observe obs;
      EXPECT_EQ(g.run(f, value<T>(0.5, -1), value<T>(0.25, 0.5)), 0) << what;
      EXPECT_EQ(Observe::seen(), c.runs) << what;
      EXPECT_TRUE(g.matches());
    }
  }
}

// Only alpha = 0 (either sign of zero) or K = 0 scale C, by beta's class;
// nothing of the algorithms runs.
TYPED_TEST(GemmDispatch, ScalarCasesOnlyScaleC) {
  using T = TypeParam;
  const T nan = value<T>(NAN, NAN);
  for (int K : {0, 5})
    for (const T al : {value<T>(0), value<T>(-0.0), value<T>(1, 1)}) {
      if (K == 5 && al.imag != 0) continue;
      Gemm<T> g(CblasNoTrans, CblasConjTrans, 9, 7, K);
      Observe obs;
      // beta 0: zeros written over NaN, never read.
      g.run(&via_gemm<T>, al, value<T>(0));
      for (int j = 0; j < g.n; ++j)
        for (int i = 0; i < g.m; ++i) EXPECT_TRUE(qmtest::same_bits(g.c.get(i, j), value<T>(0)));
      EXPECT_TRUE(g.c.buf.only_changed(g.c.block()));
      // beta 1: nothing written, NaN included.
      g.c.set(3, 4, nan);
      g.c.buf.snapshot();
      const T one = value<T>(1), two = value<T>(2), i1 = value<T>(0, 1);
      qm::core::gemm<T>(g.ta, g.tb, g.m, g.n, K, &al, g.a.data(), g.a.ld, g.b.data(), g.b.ld, &one,
                        g.c.data(), g.c.ld);
      EXPECT_TRUE(g.c.unchanged());
      // beta 2 (real) and i (complex): exact in any precision.
      for (const T be : {two, i1}) {
        g.run(&via_gemm<T>, al, be);
        for (int j = 0; j < g.n; ++j)
          for (int i = 0; i < g.m; ++i) {
            const T c0 = g.c.buf.saved(g.c.at(i, j)), c = g.c.get(i, j);
            const T want = be.imag == 0 ? T{2 * c0.real, 2 * c0.imag} : T{-c0.imag, c0.real};
            EXPECT_TRUE(qmtest::same_bits(c, want)) << i << " " << j;
          }
      }
      EXPECT_TRUE(Observe::seen().empty());
    }
  // An alpha of (0, NaN) is not zero: the product runs and gives NaN.
  Gemm<T> g(CblasNoTrans, CblasNoTrans, 9, 7, 5);
  Observe obs;
  g.run(&via_gemm<T>, value<T>(0, NAN), value<T>(1));
  EXPECT_FALSE(Observe::seen().empty());
  EXPECT_TRUE(g.matches());
}

// An empty C: nothing is read, not even alpha or beta.
TYPED_TEST(GemmDispatch, AnEmptyCReadsNothing) {
  using T = TypeParam;
  Observe obs;
  qm::core::gemm<T>(CblasNoTrans, CblasNoTrans, 0, 5, 5, nullptr, nullptr, 1, nullptr, 5, nullptr, nullptr,
                    1);
  qm::core::gemm<T>(CblasTrans, CblasNoTrans, 5, 0, 5, nullptr, nullptr, 5, nullptr, 5, nullptr, nullptr, 5);
  const int r =
      qm::core::gemm_pair<T, Op::N, Op::C>(0, 5, 5, nullptr, nullptr, 1, nullptr, 5, nullptr, nullptr, 1);
  EXPECT_EQ(r, 0);
  EXPECT_TRUE(Observe::seen().empty());
}

// The one-pair entries: K = 0 returns with C untouched even for beta 0
// (NaN stays); a zero alpha runs the algorithms like any other value.
TYPED_TEST(GemmDispatch, OnePairEntriesQuickReturnOnlyOnEmptyDimensions) {
  using T = TypeParam;
  for (Op a : kAllOps)
    for (Op b : kAllOps) {
      const Alg<T> f = pair_entry<T>(a, b);
      if (!f) continue;
      Gemm<T> k0(qm::core::code_of(a), qm::core::code_of(b), 9, 7, 0);
      Observe obs;
      EXPECT_EQ(k0.run(f, value<T>(1), value<T>(0)), 0);
      EXPECT_TRUE(k0.c_untouched());
      EXPECT_TRUE(Observe::seen().empty());

      Gemm<T> g(qm::core::code_of(a), qm::core::code_of(b), 9, 7, 5);
      for (const T be : {value<T>(0), value<T>(2, -1)}) {
        EXPECT_EQ(g.run(f, value<T>(0), be), 0);
        EXPECT_TRUE(g.matches());
      }
      EXPECT_FALSE(Observe::seen().empty());
    }
}

// alpha and beta are read once: a beta that lies in C (its first element,
// written by the first block) gives the same bits as a copy of it.
TYPED_TEST(GemmDispatch, ABetaInsideCIsReadOnce) {
  using T = TypeParam;
  for (Alg<T> f : {&via_gemm<T>, &via_pair<T, Op::N, Op::T>}) {
    Gemm<T> g(CblasNoTrans, CblasTrans, 100, 90, 200);
    const T al = value<T>(0.5, -1), be = g.c0[0];
    g.run(f, al, be);
    std::vector<T> want(g.c.buf.size());
    for (std::size_t i = 0; i < want.size(); ++i) want[i] = g.c.buf.get(i);
    for (std::size_t i = 0; i < want.size(); ++i) g.c.buf.set(i, g.c0[i]);
    f(g.ta, g.tb, g.m, g.n, g.k, &al, g.a.data(), g.a.ld, g.b.data(), g.b.ld, g.c.data(), g.c.data(), g.c.ld);
    for (std::size_t i = 0; i < want.size(); ++i)
      ASSERT_TRUE(qmtest::same_bits(g.c.buf.get(i), want[i])) << i;
  }
}

// A transpose code other than NoTrans and ConjTrans is a transpose.
template <class T>
int via_gemm_114(CBLAS_TRANSPOSE ta, CBLAS_TRANSPOSE tb, int M, int N, int K, const T *al, const T *A,
                 int lda, const T *B, int ldb, const T *be, T *C, int ldc) {
  const auto odd = static_cast<CBLAS_TRANSPOSE>(qm::CblasConjNoTrans);
  return via_gemm<T>(ta == CblasTrans ? odd : ta, tb == CblasTrans ? odd : tb, M, N, K, al, A, lda, B, ldb,
                     be, C, ldc);
}
TYPED_TEST(GemmDispatch, AnyOtherTransposeCodeIsATranspose) {
  using T = TypeParam;
  for (auto [ta, tb] : {std::pair{CblasTrans, CblasNoTrans}, std::pair{CblasConjTrans, CblasTrans},
                        std::pair{CblasTrans, CblasTrans}}) {
    Gemm<T> g(ta, tb, 30, 20, 40);
    EXPECT_EQ(g.run(&via_gemm_114<T>, value<T>(0.5, -1), value<T>(0.25, 0.5)), 0);
    EXPECT_TRUE(g.matches());
  }
}

// Shapes that reach each algorithm: small (no-copy), the small-K routine,
// the copy-to-block routines over several chunks in both orders, the real
// split.
template <class T>
struct Shapes;
template <>
struct Shapes<Cs> {
  static constexpr int v[][3] = {{7, 9, 30}, {50, 3, 3}, {90, 100, 250}, {100, 60, 120}, {30, 40, 300}};
};
template <>
struct Shapes<Zd> {
  static constexpr int v[][3] = {{7, 9, 30}, {50, 3, 3}, {60, 70, 230}, {100, 60, 120}, {30, 40, 300}};
};

TYPED_TEST(GemmDispatch, EveryPairAndEntryAgainstTheOracle) {
  using T = TypeParam;
  const std::pair<T, T> scalars[] = {{value<T>(0.5, -1), value<T>(0.25, 0.5)},
                                     {value<T>(1), value<T>(0)},
                                     {value<T>(-1), value<T>(1)},
                                     {value<T>(2), value<T>(-0.5)}};
  for (const auto &s : Shapes<T>::v)
    for (Op a : kAllOps)
      for (Op b : kAllOps) {
        Gemm<T> g(qm::core::code_of(a), qm::core::code_of(b), s[0], s[1], s[2]);
        std::vector<Alg<T>> entries{&via_gemm<T>};
        if (Alg<T> pe = pair_entry<T>(a, b)) entries.push_back(pe);
        for (Alg<T> f : entries)
          for (const auto &[al, be] : scalars) {
            EXPECT_EQ(g.run(f, al, be), 0);
            ASSERT_TRUE(g.matches());
          }
      }
}

// The _RB forms forward to their pair.
TYPED_TEST(GemmDispatch, TheRecordFormsForwardToTheirPair) {
  using T = TypeParam;
  const std::pair<Op, Op> pairs[] = {{N_, N_}, {N_, T_}, {T_, N_}, {N_, C_}, {C_, N_}};
  const Alg<T> rb[] = {&via_rb<T, N_, N_>, &via_rb<T, N_, T_>, &via_rb<T, T_, N_>, &via_rb<T, N_, C_>,
                       &via_rb<T, C_, N_>};
  for (int p = 0; p < 5; ++p) {
    Gemm<T> g(qm::core::code_of(pairs[p].first), qm::core::code_of(pairs[p].second), 45, 50, 170);
    EXPECT_EQ(g.run(rb[p], value<T>(0.5, -1), value<T>(0)), 0);
    EXPECT_TRUE(g.matches());
  }
}

}  // namespace
}  // namespace mmalg
