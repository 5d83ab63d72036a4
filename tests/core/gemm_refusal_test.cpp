// Refused workspace through the dispatchers' chain: a declined chunk goes
// to the next routine with the same beta; a chunk that every routine
// declines is reported by its entry. With a callback that returns, a first
// chunk ends the call with C as it was and a non-zero status, and a later
// chunk (C already written) is still computed, without workspace.
#include <gtest/gtest.h>

#include <string>

#include "core/gemm_chain.h"
#include "gemm_util.h"
#include "support/alloc_fail.h"
#include "support/recorder.h"

namespace mmalg {
namespace {

using qmtest::positional;

template <class T>
struct Dir;
template <>
struct Dir<Cs> {
  static inline const std::string path = "BLAS/Tuned/Level 3/Single Complex/Intel/";
};
template <>
struct Dir<Zd> {
  static inline const std::string path = "BLAS/Tuned/Level 3/Double Complex/Intel/";
};

template <class T>
class GemmRefusal : public ::testing::Test {};
using Precisions = ::testing::Types<Cs, Zd>;
TYPED_TEST_SUITE(GemmRefusal, Precisions);

// Nothing to be had: every routine of the chain is tried on the first
// chunk, in order, and the entry reports; C stays as it was. A complex
// alpha sends the no-copy routine to its workspace form, which reports its
// own refusal ("vp") each time.
TYPED_TEST(GemmRefusal, AFirstChunkNoRoutineTakesLeavesCAsItWas) {
  using T = TypeParam;
  const std::string dir = Dir<T>::path;
  const std::string vpJ = dir + "TVX_cNCmmJIK_c", vpI = dir + "TVX_cNCmmIJK_c";
  struct Case {
    Op a, b;
    int M, N, K;
    Alg<T> entry;
    std::string reporter;
    std::vector<MmAlg> tried;
    std::vector<std::string> reports;
  };
  const int big = 100, deep = qm::core::is_single<T> ? 284 : 1000;
  // clang-format off
  const Case cases[] = {
      {Op::N, Op::N, big, big, 100, &via_status<T>, "TVX_gemmXX",
       {MmAlg::JIK, MmAlg::IJK, MmAlg::JITmin, MmAlg::NCJIK}, {vpJ}},
      {Op::N, Op::N, big, big, 100, &via_pair<T, Op::N, Op::N>, "TVX_gemmNN",
       {MmAlg::JIK, MmAlg::IJK, MmAlg::JITmin, MmAlg::NCJIK}, {vpJ}},
      {Op::C, Op::N, 2 * big, big, 100, &via_rb<T, Op::C, Op::N>, "TVX_gemmCN",
       {MmAlg::IJK, MmAlg::JIK, MmAlg::JITmin, MmAlg::NCIJK}, {vpI}},
      {Op::N, Op::T, 20, 20, deep, &via_pair<T, Op::N, Op::T>, "TVX_gemmNT",
       {MmAlg::JIT, MmAlg::JIK, MmAlg::JITmin, MmAlg::NCJIK}, {vpJ}},
      // Small: the no-copy routine first and second.
      {Op::T, Op::N, 8, 8, 20, &via_pair<T, Op::T, Op::N>, "TVX_gemmTN",
       {MmAlg::NCJIK, MmAlg::NCJIK, MmAlg::JITmin, MmAlg::NCJIK}, {vpJ, vpJ, vpJ}},
      {Op::C, Op::C, 41, 2, 4, &via_status<T>, "TVX_gemmXX",
       {MmAlg::JKI, MmAlg::NCIJK, MmAlg::NCIJK, MmAlg::JITmin, MmAlg::NCIJK}, {vpI, vpI, vpI}},
  };
  // clang-format on
  for (const Case &c : cases) {
    Gemm<T> g(qm::core::code_of(c.a), qm::core::code_of(c.b), c.M, c.N, c.K);
    qmtest::ErrorRecorder rec;
    Observe obs;
    {
      qmtest::FailAllocations refuse;
      EXPECT_NE(g.run(c.entry, value<T>(0.5, -1), value<T>(0)), 0) << c.reporter;
    }
    EXPECT_TRUE(g.c_untouched()) << c.reporter;
    std::vector<MmAlg> tried;
    for (const GemmCall &call : Observe::seen()) {
      EXPECT_NE(call.result, 0);
      EXPECT_EQ(call.K, c.K);
      tried.push_back(call.alg);
    }
    EXPECT_EQ(tried, c.tried) << c.reporter;
    std::vector<qmtest::ErrorCall> want;
    for (const std::string &r : c.reports) want.push_back(positional(r, 0));
    want.push_back(positional(dir + c.reporter, 0));
    EXPECT_EQ(rec.calls(), want);
  }
}

// A later chunk that no routine takes: reported, then computed without
// workspace, so the call still ends with the product.
TYPED_TEST(GemmRefusal, ALaterChunkNoRoutineTakesIsStillComputed) {
  using T = TypeParam;
  const std::string dir = Dir<T>::path;
  // Chunks 160 + 90 (c) or 104 + 104 + 42 (z), each taking one workspace.
  Gemm<T> g(CblasNoTrans, CblasTrans, 100, 100, 250);
  for (Alg<T> f : {&via_status<T>, &via_pair<T, Op::N, Op::T>}) {
    qmtest::ErrorRecorder rec;
    Observe obs;
    {
      qmtest::FailAllocations refuse(1);
      EXPECT_EQ(g.run(f, value<T>(0.5, -1), value<T>(0)), 0);
    }
    EXPECT_TRUE(g.matches());
    const std::vector<GemmCall> first_only{{MmAlg::JIK, qm::core::is_single<T> ? 160 : 104, 0}};
    EXPECT_EQ(Observe::taken(), first_only);
    const std::string entry = f == &via_status<T> ? "TVX_gemmXX" : "TVX_gemmNT";
    std::vector<qmtest::ErrorCall> want;
    for (int later = qm::core::is_single<T> ? 1 : 2; later > 0; --later) {
      want.push_back(positional(dir + "TVX_cNCmmJIK_c", 0));
      want.push_back(positional(dir + entry, 0));
    }
    EXPECT_EQ(rec.calls(), want);
  }
}

// A declined chunk reaches the next routine with the same beta: with a
// zero beta over NaN, no NaN survives. Both operands transposed, JIK
// declines at once (1) when refused, and IJK takes the chunk.
TYPED_TEST(GemmRefusal, ADeclinedChunkGoesToTheNextRoutineWithTheSameBeta) {
  using T = TypeParam;
  Gemm<T> g(CblasTrans, CblasConjTrans, 90, 100, 100);
  qmtest::ErrorRecorder rec;
  Observe obs;
  {
    qmtest::FailOneAllocation refuse(0);
    EXPECT_EQ(g.run(&via_status<T>, value<T>(0.5, -1), value<T>(0)), 0);
  }
  EXPECT_TRUE(g.matches());
  const std::vector<GemmCall> want{{MmAlg::JIK, 100, 1}, {MmAlg::IJK, 100, 0}};
  EXPECT_EQ(Observe::seen(), want);
  EXPECT_TRUE(rec.calls().empty());
}

// Every allocation refused in turn, alone or with all after it: the call
// either gives the product (status 0) or, having reported, leaves C as it
// was (non-zero); never anything in between.
TYPED_TEST(GemmRefusal, NoRefusalLeavesPartOfAProduct) {
  using T = TypeParam;
  struct Case {
    Op a, b;
    int M, N, K;
  };
  const int deep = qm::core::is_single<T> ? 300 : 1000;
  const Case cases[] = {{Op::N, Op::N, 100, 100, 250}, {Op::T, Op::T, 100, 90, 100},
                        {Op::N, Op::C, 30, 40, deep},  {Op::C, Op::N, 90, 80, deep},
                        {Op::T, Op::N, 41, 2, 4},      {Op::N, Op::N, 7, 9, 400}};
  for (const Case &c : cases)
    for (Alg<T> f : {&via_status<T>, pair_entry<T>(c.a, c.b)}) {
      if (!f) continue;
      Gemm<T> g(qm::core::code_of(c.a), qm::core::code_of(c.b), c.M, c.N, c.K);
      const T al = value<T>(0.5, -1), be = value<T>(0.25, 0.5);
      const long n = qmtest::count_allocations([&] { EXPECT_EQ(g.run(f, al, be), 0); });
      ASSERT_GT(n, 0);
      for (long k = 0; k <= n; ++k) {
        qmtest::ErrorRecorder rec;
        {
          qmtest::FailOneAllocation refuse(k);
          EXPECT_EQ(g.run(f, al, be), 0);
        }
        EXPECT_TRUE(g.matches()) << "one refused: " << k;
        int r;
        {
          qmtest::FailAllocations refuse(k);
          r = g.run(f, al, be);
        }
        if (r == 0) {
          EXPECT_TRUE(g.matches()) << "refused from " << k;
        } else {
          EXPECT_TRUE(g.c_untouched()) << g.what() << " refused from " << k;
          EXPECT_FALSE(rec.calls().empty());
        }
      }
    }
}

// What a chunk that no routine takes is reported as: the entry's path, the
// pair's condition, line 268 (TVX_?gemm) or 272 (one-pair entries).
TEST(GemmRefusalSite, PathConditionAndLineByEntryAndPair) {
  const qm::FailureSite z = qm::core::gemm_site<Zd>(Op::C, Op::N, true);
  EXPECT_STREQ(z.path, "BLAS/Tuned/Level 3/Double Complex/Intel/TVX_gemmCN");
  EXPECT_STREQ(z.condition,
               "mmNC(CblasConjTrans, CblasNoTrans, M, N, Kp, alpha, A, lda, B, ldb, bet, C, ldc) == 0");
  EXPECT_EQ(z.line, 272);
  const qm::FailureSite c = qm::core::gemm_site<Cs>(Op::T, Op::C, false);
  EXPECT_STREQ(c.path, "BLAS/Tuned/Level 3/Single Complex/Intel/TVX_gemmXX");
  EXPECT_STREQ(c.condition,
               "mmNC(CblasTrans, CblasConjTrans, M, N, Kp, alpha, A, lda, B, ldb, bet, C, ldc) == 0");
  EXPECT_EQ(c.line, 268);
}

}  // namespace
}  // namespace mmalg
