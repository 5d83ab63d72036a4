// The packed rank-K drivers: the fronts across the block edges and the
// K-block bounds, the scale-only paths, the K blocking and the split of a
// refused triangle (by a kernel that refuses on purpose, and by refused
// allocations down to order 1), offsets and packed operands.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "core/packed_gemm.h"
#include "core/rank_k_driver.h"
#include "rank_k_model.h"
#include "support/alloc_fail.h"
#include "support/recorder.h"

namespace {

using namespace qmtest::core;
using qmtest::make;

template <class F>
class RankKDriver : public ::testing::Test {};
TYPED_TEST_SUITE(RankKDriver, Forms);

// The fronts' and packed drivers' scalars: by pointer, or real by value.
template <bool H, class T>
auto sc(const T &x) {
  if constexpr (H) return x.real;
  else return &x;
}

template <class T, bool H>
void front(Update<T, H> &u) {
  qm::core::rank_k<T, H>(u.uplo, u.trans, u.N, u.K, sc<H>(u.alpha), u.A.v.data(), u.A.ld, sc<H>(u.beta), u.c0(),
                         u.ldc());
}

template <class T, bool H>
CBLAS_TRANSPOSE transposed() {
  return H ? CblasConjTrans : CblasTrans;
}

struct Shape {
  int N, K;
};
// Orders around the block edges (72 / 60 of the kernels, 80 / 52 of the
// split) and depths around the kernels' blocks and the K-block bounds
// (single block up to 479 / 363, then 320 + 160 ... / 260 + 104 ...).
template <class T>
std::vector<Shape> shapes() {
  if (sizeof(T) == 8)
    return {{0, 7},    {1, 1},     {1, 480},   {71, 72},   {72, 73},   {73, 144},
            {100, 1},  {100, 479}, {71, 480},  {72, 799},  {73, 800},  {500, 73}};
  return {{0, 7},     {1, 1},     {1, 364},   {51, 60},   {52, 61},  {53, 59},
          {61, 120},  {104, 363}, {105, 364}, {53, 623},  {61, 624}, {260, 61}};
}

TYPED_TEST(RankKDriver, FrontUpdatesTheTriangle) {
  using T = typename TypeParam::type;
  constexpr bool H = TypeParam::herm;
  for (const Shape &s : shapes<T>())
    for (CBLAS_UPLO uplo : {CblasUpper, CblasLower})
      for (CBLAS_TRANSPOSE t : {CblasNoTrans, transposed<T, H>()}) {
        Update<T, H> u(uplo, t, s.N, s.K, make<T>(0.75, -0.5), make<T>(-0.25, 0.5));
        front(u);
        u.expect_updated();
        if (this->HasFailure()) return;
      }
}

// alpha 0 or K 0: beta one leaves C as it was (the Hermitian diagonal's
// imaginary parts too); beta zero stores exact zeros in the triangle;
// another beta scales the triangle (and the Hermitian form then makes the
// diagonal real). The opposite triangle is never written.
TYPED_TEST(RankKDriver, ScaleOnlyPaths) {
  using T = typename TypeParam::type;
  constexpr bool H = TypeParam::herm;
  struct Scale {
    T alpha;
    int K;
    T beta;
  };
  const T zero = make<T>(0, 0);
  for (const Scale &c : {Scale{zero, 5, make<T>(1, 0)}, Scale{make<T>(1, 1), 0, make<T>(1, 0)},
                         Scale{make<T>(2, 0), 0, zero}, Scale{zero, 3, make<T>(2, 0)},
                         Scale{zero, 3, make<T>(0.5, 0.25)}})
    for (TVX_packkind_t kind : {PackGen, PackUpper, PackLower}) {
      const CBLAS_UPLO uplo = kind == PackLower ? CblasLower : CblasUpper;
      Update<T, H> u(uplo, CblasNoTrans, 7, c.K, c.alpha, c.beta, kind);
      qm::core::prk<T, H>(PackGen, CblasNoTrans, uplo, u.cp(), u.N, u.K, sc<H>(u.alpha), u.A.v.data(), 0, 0, u.A.ld,
                          sc<H>(u.beta), u.c0(), 0, 0, u.ldc());
      if (u.beta.real == 1 && u.beta.imag == 0) {
        EXPECT_TRUE(u.C.v.only_changed({})) << "kind " << kind;
        continue;
      }
      u.expect_updated();
      if (u.beta.real == 0)
        for (int j = 0; j < u.N; ++j)
          for (int i = 0; i < u.N; ++i)
            if (u.in_triangle(i, j)) ASSERT_TRUE(qmtest::same_bits(u.C.get(i, j), zero)) << u.where(i, j);
    }
  Update<T, H> none(CblasUpper, CblasNoTrans, 0, 3, zero, zero);
  front(none);
  EXPECT_TRUE(none.C.v.only_changed({}));
}

// A block kernel that records what it is asked and refuses orders above
// max_n or depths above max_k; otherwise the real kernel of the form.
template <class T, bool H>
struct Spy {
  struct Call {
    int N, K;
    T beta;
  };
  static inline std::vector<Call> calls;
  static inline int max_n = INT_MAX, max_k = INT_MAX;
  static int kmm(CBLAS_UPLO UC, TVX_packkind_t UA, CBLAS_TRANSPOSE TA, int N, int K, const T *alpha, const T *A,
                 int lda, const T *beta, int CP, T *C, int ldc) {
    calls.push_back({N, K, *beta});
    if (N > max_n || K > max_k) return -1;
    return qm::core::prk_kmm<T, H>(UC, UA, TA, N, K, alpha, A, lda, beta, CP, C, ldc);
  }
  static void reset(int n = INT_MAX, int k = INT_MAX) {
    calls.clear();
    max_n = n;
    max_k = k;
  }
  static std::vector<int> orders() {
    std::vector<int> v;
    for (const Call &c : calls) v.push_back(c.N);
    return v;
  }
  static std::vector<int> depths() {
    std::vector<int> v;
    for (const Call &c : calls) v.push_back(c.K);
    return v;
  }
};

template <class T, bool H>
int blocked(Update<T, H> &u, int R) {
  return qm::core::prk_rK_on<T, H>(&Spy<T, H>::kmm, PackGen, u.trans, u.uplo, u.cp(), u.N, u.K, R, &u.alpha,
                                   u.A.v.data(), u.A.ld, &u.beta, u.c0(), u.ldc());
}

struct Blocking {
  int K, R, max_k;
  std::vector<int> tried;  // the depths offered to the kernel, in order
};
template <class T>
std::vector<Blocking> blockings() {
  if (sizeof(T) == 8)
    return {{479, 320, INT_MAX, {479}},
            {480, 320, INT_MAX, {320, 160}},
            {799, 320, INT_MAX, {320, 479}},
            {800, 320, INT_MAX, {320, 320, 160}},
            {1500, 10, INT_MAX, {1280, 220}},                    // R below 80 starts at 1280
            {3000, 2000, 640, {2000, 640, 640, 640, 640, 440}}};  // halved to the cap of 640
  return {{363, 260, INT_MAX, {363}},
          {364, 260, INT_MAX, {260, 104}},
          {623, 260, INT_MAX, {260, 363}},
          {624, 260, INT_MAX, {260, 260, 104}},
          {1000, 10, INT_MAX, {832, 168}},
          {3000, 2000, 416, {2000, 416, 416, 416, 416, 416, 416, 504, 252, 252}}};
}

// K goes in blocks of R, a tail under 2·NB joining the block before it;
// only the first block sees the caller's beta. A block refused while R is
// above 8·NB comes back halved. The result is the unblocked update.
TYPED_TEST(RankKDriver, KBlocksAndBetaOnTheFirstOnly) {
  using T = typename TypeParam::type;
  constexpr bool H = TypeParam::herm;
  using S = Spy<T, H>;
  for (const Blocking &b : blockings<T>())
    for (CBLAS_TRANSPOSE t : {CblasNoTrans, transposed<T, H>()}) {
      Update<T, H> u(CblasUpper, t, 5, b.K, make<T>(0.5, 0.5), make<T>(-2, 0.5));
      S::reset(INT_MAX, b.max_k);
      ASSERT_EQ(blocked(u, b.R), 0);
      EXPECT_EQ(S::depths(), b.tried) << "K " << b.K << " R " << b.R;
      bool first = true;
      for (const auto &c : S::calls) {
        const T want = first ? u.beta : make<T>(1, 0);
        EXPECT_TRUE(qmtest::same_bits(c.beta, want)) << "K " << b.K;
        if (c.K <= b.max_k) first = false;
      }
      u.expect_updated();
    }
}

// A kernel refusing orders above 200 (80 / 52 units: above 100): the
// triangle is halved at multiples of the unit, the leading half recursing
// and the trailing one offered again, and the result is complete.
TYPED_TEST(RankKDriver, RefusedTriangleIsSplitAndComplete) {
  using T = typename TypeParam::type;
  constexpr bool H = TypeParam::herm;
  using S = Spy<T, H>;
  const bool single = sizeof(T) == 8;
  const int N = single ? 500 : 260, max_n = single ? 200 : 100;
  const std::vector<int> want = single ? std::vector<int>{500, 500, 240, 80, 160, 260, 80, 180}
                                       : std::vector<int>{260, 260, 104, 52, 52, 156, 52, 104, 52, 52};
  for (CBLAS_UPLO uplo : {CblasUpper, CblasLower})
    for (CBLAS_TRANSPOSE t : {CblasNoTrans, transposed<T, H>()}) {
      Update<T, H> u(uplo, t, N, 33, make<T>(-0.5, 1), make<T>(0.5, -0.25));
      S::reset(max_n);
      ASSERT_EQ(blocked(u, 4 * kRkUnit<T>), 0);
      EXPECT_EQ(S::orders(), want) << uplo_name(uplo) << trans_name(t);
      u.expect_updated();
    }
}

// Every allocation refused: the split goes down to orders of 1, which are
// computed without workspace, and the update is complete with nothing
// reported (real scalars, so the rectangles' GEMM needs no workspace).
TYPED_TEST(RankKDriver, EveryAllocationRefusedStillCompletes) {
  using T = typename TypeParam::type;
  constexpr bool H = TypeParam::herm;
  for (int N : {1, 2, kRkUnit<T> + 13})
    for (CBLAS_UPLO uplo : {CblasUpper, CblasLower})
      for (CBLAS_TRANSPOSE t : {CblasNoTrans, transposed<T, H>()}) {
        Update<T, H> u(uplo, t, N, 40, make<T>(1.5, 0), make<T>(0.5, 0));
        qmtest::ErrorRecorder rec;
        {
          qmtest::FailAllocations fail;
          front(u);
        }
        EXPECT_TRUE(rec.calls().empty());
        u.expect_updated();
      }
}

// The split serves general storage only: a packed C or A reaching it is
// reported as the GEMM's broken invariant before the split writes
// anything. An order of 1 needs no split and is served in any kind.
TYPED_TEST(RankKDriver, SplitWithPackedOperandsReportsAndWritesNothing) {
  using T = typename TypeParam::type;
  constexpr bool H = TypeParam::herm;
  using S = Spy<T, H>;
  const std::string path = std::string("BLAS/Tuned/Level 3/") + (sizeof(T) == 8 ? "Single" : "Double") +
                           " Complex/Intel/TVX_gpmm";
  for (TVX_packkind_t kind : {PackUpper, PackLower}) {
    const CBLAS_UPLO uplo = kind == PackUpper ? CblasUpper : CblasLower;
    Update<T, H> u(uplo, CblasNoTrans, 30, 9, make<T>(1, 2), make<T>(3, 0), kind);
    qmtest::ErrorRecorder rec;
    S::reset(10);
    EXPECT_EQ(blocked(u, 4 * kRkUnit<T>), -1);
    EXPECT_EQ(rec.calls(), std::vector{qmtest::positional(path, 0)});
    EXPECT_TRUE(u.C.v.only_changed({}));

    Update<T, H> one(uplo, CblasNoTrans, 1, 9, make<T>(1, 2), make<T>(3, 0), kind);
    S::reset(0);
    EXPECT_EQ(blocked(one, 4 * kRkUnit<T>), 0);
    one.expect_updated();
  }
  Update<T, H> u(CblasUpper, CblasNoTrans, 12, 4, make<T>(1, 2), make<T>(3, 0));
  qmtest::ErrorRecorder rec;
  S::reset(10);
  EXPECT_EQ((qm::core::prk_rK_on<T, H>(&S::kmm, PackUpper, u.trans, u.uplo, 0, u.N, u.K, 320, &u.alpha,
                                       u.A.v.data(), u.A.ld, &u.beta, u.c0(), u.ldc())),
            -1);
  EXPECT_EQ(rec.calls(), std::vector{qmtest::positional(path, 0)});
  EXPECT_TRUE(u.C.v.only_changed({}));
}

// The packed driver's offsets: A and C start at their elements (IA, JA)
// and (IC, JC) of larger arrays, in any kind; the bits are those of the
// same operands passed from their first element. K = 500 takes two K
// blocks, so A's packed origin moves between them.
TYPED_TEST(RankKDriver, OffsetsAndPackedOperandsGiveTheSameBits) {
  using T = typename TypeParam::type;
  constexpr bool H = TypeParam::herm;
  const int N = 37, K = 500, s = 3;
  const T alpha = make<T>(0.5, -0.75), beta = make<T>(0.25, 1);
  for (TVX_packkind_t ck : {PackGen, PackUpper, PackLower})
    for (CBLAS_TRANSPOSE t : {CblasNoTrans, transposed<T, H>()}) {
      const bool tr = t != CblasNoTrans;
      const CBLAS_UPLO uplo = ck == PackLower ? CblasLower : CblasUpper;
      // A inside a packed matrix, in its stored triangle; C's triangle at
      // (s, s) of a matrix of order N + s + 2 in kind ck.
      Stored<T> P(tr ? PackLower : PackUpper, N + K, 0, 31);
      const int r0 = tr ? N : 0, c0 = tr ? 0 : N;
      Stored<T> C(ck, N + s + 2, 2, 41);
      Update<T, H> ref(uplo, t, N, K, alpha, beta);
      for (int j = 0; j < ref.A.cols; ++j)
        for (int i = 0; i < ref.A.rows; ++i) ref.A.at(i, j) = P.get(r0 + i, c0 + j);
      for (int j = 0; j < N; ++j)
        for (int i = 0; i < N; ++i)
          if (ref.in_triangle(i, j)) ref.C.set(i, j, C.get(s + i, s + j));
      ref.C.v.snapshot();
      front(ref);
      ref.expect_updated();
      qm::core::prk<T, H>(P.kind, t, uplo, ck != PackGen, N, K, sc<H>(ref.alpha), P.at(0, 0), r0, c0, P.ld,
                          sc<H>(ref.beta), C.at(0, 0), s, s, C.ld);
      std::set<std::size_t> inside;
      for (int j = 0; j < N; ++j)
        for (int i = 0; i < N; ++i)
          if (ref.in_triangle(i, j)) {
            inside.insert(C.index(s + i, s + j));
            ASSERT_TRUE(qmtest::same_bits(C.get(s + i, s + j), ref.C.get(i, j))) << ck << " " << ref.where(i, j);
          }
      EXPECT_TRUE(C.v.only_changed(inside)) << ck;
    }
}

}  // namespace
