// The small-K GEMM: its row pieces, every pair and special scalar against
// the oracle over several pieces, every K it serves, and the refused piece
// buffer as a decline.
#include "core/small_k.h"

#include <gtest/gtest.h>

#include "mmalg_harness.h"
#include "support/alloc_fail.h"
#include "support/recorder.h"

namespace mmalg {
namespace {

template <class T>
struct SK;
template <>
struct SK<Cs> {
  static constexpr Alg<Cs> jki = &TVX_cmmJKI;
  static constexpr int many_rows = 1100;  // K = 4: pieces of 517, 517 and 66
};
template <>
struct SK<Zd> {
  static constexpr Alg<Zd> jki = &TVX_zmmJKI;
  static constexpr int many_rows = 500;  // K = 4: pieces of 209, 209 and 82
};

TEST(SmallKRows, PiecesFromKAndM) {
  struct Case {
    int m, k;
    qm::idx rows;
  };
  // t = 6400 / (2K + 4) rows less 16 (one piece below 128 or above M), a
  // short remainder spread over the pieces.
  const Case c[] = {{41, 1, 41},     {1000, 4, 517},  {1050, 4, 525},
                    {2130, 1, 1065}, {2132, 1, 1050}, {1066, 1, 1066},
                    {1100, 1, 1050}, {640, 3, 640},   {5000, 24, 5000}};
  for (const Case &x : c)
    EXPECT_EQ(qm::core::small_k_rows<Cs>(x.m, x.k), x.rows) << x.m << " " << x.k;
  // r0 = 2704 / (2K + 4).
  const Case z[] = {{449, 1, 449}, {450, 1, 450}, {1000, 1, 434}, {430, 4, 215},
                    {500, 4, 209}, {41, 4, 41},   {5000, 24, 36}};  // no lower bound on r0
  for (const Case &x : z)
    EXPECT_EQ(qm::core::small_k_rows<Zd>(x.m, x.k), x.rows) << x.m << " " << x.k;
}

template <class T>
class SmallK : public ::testing::Test {};
using Precisions = ::testing::Types<Cs, Zd>;
TYPED_TEST_SUITE(SmallK, Precisions);

// Every pair and every alpha with every beta, three row pieces.
TYPED_TEST(SmallK, EveryPairAndScalarAgainstTheOracle) {
  using T = TypeParam;
  for (CBLAS_TRANSPOSE ta : kOps)
    for (CBLAS_TRANSPOSE tb : kOps) {
      Gemm<T> g(ta, tb, SK<T>::many_rows, 3, 4);
      for (const Scalar &al : kScalars)
        for (const Scalar &be : kScalars) {
          ASSERT_EQ(g.run(SK<T>::jki, value<T>(al), value<T>(be)), 0) << g.what();
          ASSERT_TRUE(g.matches());
        }
    }
}

// Each K it is given, one piece and several.
TYPED_TEST(SmallK, EachDepth) {
  using T = TypeParam;
  const T scalars[][2] = {{value<T>(1), value<T>(1)},
                          {value<T>(2), value<T>(1)},
                          {value<T>(1), value<T>(0)},
                          {value<T>(0.5, 1), value<T>(-1, 0.5)}};
  for (int k = 1; k <= 4; ++k)
    for (int m : {41, 1066, 2132})
      for (CBLAS_TRANSPOSE ta : kOps)
        for (CBLAS_TRANSPOSE tb : kOps) {
          Gemm<T> g(ta, tb, m, 2, k, unsigned(m + k));
          for (const auto &ab : scalars) {
            ASSERT_EQ(g.run(SK<T>::jki, ab[0], ab[1]), 0) << g.what();
            ASSERT_TRUE(g.matches());
          }
        }
}

// op(A) as stored needs no buffer; a transposed one takes one buffer for
// all pieces, and a refused one is a decline with C untouched and nothing
// reported.
TYPED_TEST(SmallK, ThePieceBuffer) {
  using T = TypeParam;
  for (CBLAS_TRANSPOSE ta : kOps) {
    Gemm<T> g(ta, CblasConjTrans, SK<T>::many_rows, 3, 4);
    const long n = qmtest::count_allocations([&] { g.run(SK<T>::jki, value<T>(2), value<T>(0)); });
    EXPECT_EQ(n, ta == CblasNoTrans ? 0 : 1);
    qmtest::ErrorRecorder rec;
    {
      qmtest::FailAllocations refuse;
      EXPECT_EQ(g.run(SK<T>::jki, value<T>(2), value<T>(0)), ta == CblasNoTrans ? 0 : -1);
    }
    if (ta == CblasNoTrans)
      EXPECT_TRUE(g.matches());
    else
      EXPECT_TRUE(g.c_untouched());
    EXPECT_TRUE(rec.calls().empty());
  }
}

}  // namespace
}  // namespace mmalg
