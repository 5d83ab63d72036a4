// The complex rank-K and rank-2K updates against a long-double oracle:
// every operation, both triangles and options, both orders (HER2K's
// conj(alpha) in row-major), N and K around the recursion and block
// bounds, aligned and shifted operands; the special scalars; the triangle
// leaves' aligned and unaligned workers; and the paths without workspace.
#include <string>

#include "level3/complex/ctriangle.h"
#include "rank_util.h"
#include "support/alloc_fail.h"
#include "support/recorder.h"

namespace qmtest {
namespace {

template <class T>
class ComplexRank : public ::testing::Test {};
using Precisions = ::testing::Types<Z, Cf>;
TYPED_TEST_SUITE(ComplexRank, Precisions);

struct Shape {
  int n, k;
};

TYPED_TEST(ComplexRank, EveryOperationTriangleOptionAndOrderAgreesWithTheOracle) {
  using T = TypeParam;
  const Shape shapes[] = {{1, 1}, {2, 3}, {3, 1}, {6, 5}, {16, 48}, {17, 49},
                          {48, 17}, {49, 2}, {70, 10}, {130, 66}};
  std::uint32_t seed = 1;
  for (Op op : kOps)
    for (const Shape &s : shapes)
      for (int order : {CblasColMajor, CblasRowMajor})
        for (int uplo : {CblasUpper, CblasLower})
          for (int trans : {int{CblasNoTrans}, tx(op)})
            for (std::size_t shift : {std::size_t{0}, kOff<T>}) {
              RankCase<T>{op, order, uplo, trans, s.n, s.k, shift}.run_and_check(seed++);
              if (::testing::Test::HasFatalFailure()) return;
            }
}

// One thread: the triangle leaves on the whole problem (and SYR2K's N x N
// temporary); two and three: one level of halves; four: tasks below.
TYPED_TEST(ComplexRank, EveryThreadCountAgreesWithTheOracle) {
  using T = TypeParam;
  const Shape shapes[] = {{49, 1}, {16, 100}, {67, 70}, {150, 20}};
  std::uint32_t seed = 7;
  for (int threads : {1, 2, 3, 4, 9})
    for (Op op : kOps)
      for (const Shape &s : shapes)
        for (int uplo : {CblasUpper, CblasLower})
          for (int trans : {int{CblasNoTrans}, tx(op)}) {
            RankCase<T> c{op, CblasColMajor, uplo, trans, s.n, s.k, kOff<T> * (seed % 2)};
            c.threads = threads;
            c.run_and_check(seed++);
            if (::testing::Test::HasFatalFailure()) return;
          }
}

// One thread, so the triangle leaves take the whole problem: several row
// blocks and k-blocks of the widest set's block, and column groups that
// the diagonal cuts at every offset; both transposes, so both packers of
// op(B) run across several column runs.
TYPED_TEST(ComplexRank, LeavesAcrossSeveralBlocksAgreeWithTheOracle) {
  using T = TypeParam;
  const Shape shapes[] = {{2 * 256 + 9, 3}, {197, 260}};
  std::uint32_t seed = 11;
  for (Op op : {Op::herk, Op::syr2k})
    for (const Shape &s : shapes)
      for (int uplo : {CblasUpper, CblasLower})
        for (int trans : {int{CblasNoTrans}, tx(op)}) {
          RankCase<T> c{op, CblasColMajor, uplo, trans, s.n, s.k};
          c.threads = 1;
          c.run_and_check(seed++);
          if (::testing::Test::HasFatalFailure()) return;
        }
}

TYPED_TEST(ComplexRank, SpecialScalars) {
  using T = TypeParam;
  for (Op op : kOps)
    for (int order : {CblasColMajor, CblasRowMajor}) {
      RankCase<T> c{op, order, CblasLower, CblasNoTrans, 20, 0};
      c.beta = make<T>(1, 0);
      c.run_and_check(1);  // K = 0, beta one: not a bit changes, diagonal included
      c.beta = make<T>(2.5, 0);
      c.run_and_check(2);  // the triangle scaled, a Hermitian diagonal made real
      c.k = 9, c.alpha = make<T>(0, 0);
      c.run_and_check(3);
      c.beta = make<T>(0, 0);
      c.run_and_check(4);  // alpha and beta zero: the triangle zeroed
      c.alpha = make<T>(0, 1);  // not zero
      c.run_and_check(5);
      c.alpha = make<T>(1, 0), c.beta = make<T>(0, 1e-30);
      c.run_and_check(6);
      c.beta = make<T>(0.5, 0);
      c.n = 0;
      c.run_and_check(7);
    }
}

TYPED_TEST(ComplexRank, ZeroBetaClearsANaNInTheTriangle) {
  using T = TypeParam;
  using R = real_t<T>;
  const R nan = std::numeric_limits<R>::quiet_NaN();
  for (Op op : kOps)
    for (int n : {10, 60}) {
      RankCase<T> c{op, CblasColMajor, CblasUpper, CblasNoTrans, n, 30};
      c.beta = make<T>(0, 0);
      auto o = c.make_operands(3);
      for (int j = 0; j < n; ++j)
        for (int i = 0; i <= j; ++i) o.C.set(i, j, make<T>(nan, nan));
      o.C.buf.snapshot();
      c.call(o);
      for (int j = 0; j < n; ++j)
        for (int i = 0; i <= j; ++i) {
          const T v = o.C.get(i, j);
          ASSERT_FALSE(std::isnan(v.real) || std::isnan(v.imag)) << c.describe();
        }
    }
}

// A beta inside C is read before C changes.
TYPED_TEST(ComplexRank, ScalarsAreReadAtEntry) {
  using T = TypeParam;
  const int n = 60, k = 20;
  std::vector<T> a = integer_vector<T>(n * k, 1), c = integer_vector<T>(n * n, 2), want = c;
  c[0] = want[0] = make<T>(2, -1);
  const T beta = want[0], alpha = make<T>(1, 1);
  RankFns<T>::syr2k(CblasColMajor, CblasUpper, CblasNoTrans, n, k, &alpha, a.data(), n, a.data(),
                    n, &beta, want.data(), n);
  RankFns<T>::syr2k(CblasColMajor, CblasUpper, CblasNoTrans, n, k, &alpha, a.data(), n, a.data(),
                    n, &c[0], c.data(), n);
  for (std::size_t i = 0; i < c.size(); ++i) ASSERT_TRUE(same_bits(c[i], want[i])) << i;
}

// A hand-checked case: A = (1, 2, 3), B = (4, 5, 6), alpha 1, beta 0.
TEST(ComplexRankExample, Syr2kOfTwoColumns) {
  const Z a[3] = {{1, 0}, {2, 0}, {3, 0}}, b[3] = {{4, 0}, {5, 0}, {6, 0}};
  const Z alpha{1, 0}, beta{0, 0};
  Z c[9];
  for (Z &v : c) v = {-7, -7};
  qm::l3c::rank_mt<Z, false, true>(CblasLower, CblasNoTrans, 3, 1, alpha, a, 3, b, 3, beta, c, 3,
                                   1);
  const double want[3][3] = {{8, 0, 0}, {13, 20, 0}, {18, 27, 36}};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      const Z v = c[i + 3 * j];
      if (i >= j) EXPECT_TRUE(v.real == want[i][j] && v.imag == 0) << i << " " << j;
      else EXPECT_TRUE(v.real == -7 && v.imag == -7);
    }
}

// Where both workers may run they give the same bits; K = 130 crosses two
// blocks of K, the last one not a multiple of 4.
template <class T, bool He, bool Up>
void aligned_and_unaligned_agree() {
  for (int n : {8, 72, 136})
    for (int k : {4, 130})
      for (int trans : {int{CblasNoTrans}, He ? int{CblasConjTrans} : int{CblasTrans}}) {
        const int ra = trans == CblasNoTrans ? n : k, ca = trans == CblasNoTrans ? k : n;
        const std::vector<T> a = random_vector<T>(ra * ca, 1), b = random_vector<T>(ra * ca, 2);
        std::vector<T> c1 = random_vector<T>(n * n, 3), c2 = c1;
        const T alpha = make<T>(0.5, -1), beta = make<T>(He ? 0.25 : -0.5, He ? 0 : 2);
        qm::l3c::tri_pack<T, He, Up, true>("t", trans, n, k, &alpha, a.data(), ra, b.data(), ra,
                                            &beta, c1.data(), n);
        qm::l3c::tri_pack<T, He, Up, false>("t", trans, n, k, &alpha, a.data(), ra, b.data(), ra,
                                             &beta, c2.data(), n);
        for (std::size_t i = 0; i < c1.size(); ++i)
          ASSERT_TRUE(same_bits(c1[i], c2[i])) << n << " " << k << " element " << i;
      }
}

TYPED_TEST(ComplexRank, AlignedAndUnalignedLeavesGiveTheSameBits) {
  using T = TypeParam;
  aligned_and_unaligned_agree<T, false, false>();
  aligned_and_unaligned_agree<T, false, true>();
  aligned_and_unaligned_agree<T, true, false>();
  aligned_and_unaligned_agree<T, true, true>();
}

// Without workspace each leaf reports and still computes its pass; SYR2K
// without its temporary takes the two passes.
TYPED_TEST(ComplexRank, WithoutWorkspaceTheLeavesReportAndStillCompute) {
  using T = TypeParam;
  const std::string prefix = "BLAS/Tuned/Packed Level 3/";
  const char *p = sizeof(T) == sizeof(Z) ? "z" : "c";
  struct Want {
    Op op;
    std::string leaf;
    int reports;
  };
  const Want wants[] = {{Op::syrk, "syrk_Pack_Lower_Unaligned", 1},
                        {Op::herk, "herk_Pack_Lower_Unaligned", 1},
                        {Op::syr2k, "syr2k_Pack_Lower_Unaligned", 2},
                        {Op::her2k, "her2k_Pack_Lower_Unaligned", 2}};
  for (const Want &w : wants) {
    ErrorRecorder rec;
    RankCase<T> c{w.op, CblasColMajor, CblasLower, CblasNoTrans, 30, 7, kOff<T>};
    c.threads = 1;
    auto o = c.make_operands(11);
    {
      FailAllocations fail;
      c.call(o);
    }
    c.check(o);
    const std::vector<ErrorCall> want(w.reports, positional(prefix + p + w.leaf, 0));
    EXPECT_EQ(rec.calls(), want) << c.describe();
  }
}

// The large SYR2K temporary is never asked for: two passes instead.
TEST(ComplexRankTemporary, ALargeProductTakesTheTwoPasses) {
  RankCase<Z> c{Op::syr2k, CblasColMajor, CblasUpper, CblasNoTrans, 2100, 1};
  c.threads = 1;
  ErrorRecorder rec;
  auto o = c.make_operands(5);
  {
    FailAllocations fail(2);  // the two leaves' buffers, nothing more
    c.call(o);
  }
  EXPECT_TRUE(rec.calls().empty());
  c.check(o);
}

}  // namespace
}  // namespace qmtest
