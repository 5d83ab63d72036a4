// The packed rank-K block kernels called directly: C in packed storage
// and A in packed storage give the bits of general storage; the size rule
// and a refused allocation leave C as it was; a zero beta never reads C.
#include <gtest/gtest.h>

#include <limits>

#include "core/rank_k_kernel.h"
#include "rank_k_model.h"
#include "support/alloc_fail.h"

namespace {

using namespace qmtest::core;
using qmtest::make;

template <class F>
class RankKKernel : public ::testing::Test {};
TYPED_TEST_SUITE(RankKKernel, Forms);

template <class T, bool H>
int run(Update<T, H> &u, TVX_packkind_t ua = PackGen, const T *A = nullptr, int lda = 0) {
  return qm::core::prk_kmm<T, H>(u.uplo, ua, u.trans, u.N, u.K, &u.alpha, A ? A : u.A.v.data(), A ? lda : u.A.ld,
                                 &u.beta, u.cp(), u.c0(), u.ldc());
}

// Copies C's triangle from one storage into another.
template <class T, bool H>
void same_start(Update<T, H> &to, const Update<T, H> &from) {
  for (int j = 0; j < to.N; ++j)
    for (int i = 0; i < to.N; ++i)
      if (to.in_triangle(i, j)) to.C.set(i, j, from.C.get(i, j));
  to.C.v.snapshot();
}

template <class T, bool H>
void expect_same_triangle(const Update<T, H> &a, const Update<T, H> &b, const char *what) {
  for (int j = 0; j < a.N; ++j)
    for (int i = 0; i < a.N; ++i)
      if (a.in_triangle(i, j))
        ASSERT_TRUE(qmtest::same_bits(a.C.get(i, j), b.C.get(i, j))) << what << " " << a.where(i, j);
}

// Packed C (upper with ld 1, lower with ld N) takes every block's put at
// the kinds' addresses; the values are those of general storage.
TYPED_TEST(RankKKernel, PackedCGivesTheBitsOfGeneralStorage) {
  using T = typename TypeParam::type;
  constexpr bool H = TypeParam::herm;
  constexpr int NB = kRkNB<T>;
  const T alpha = make<T>(0.75, -0.5), beta = make<T>(-0.25, 0.5);
  for (CBLAS_UPLO uplo : {CblasUpper, CblasLower})
    for (CBLAS_TRANSPOSE t : {CblasNoTrans, H ? CblasConjTrans : CblasTrans}) {
      Update<T, H> gen(uplo, t, NB + 28, NB + 8, alpha, beta);
      Update<T, H> packed(uplo, t, NB + 28, NB + 8, alpha, beta, uplo == CblasUpper ? PackUpper : PackLower);
      same_start(packed, gen);
      ASSERT_EQ(run(gen), 0);
      ASSERT_EQ(run(packed), 0);
      packed.expect_updated();
      expect_same_triangle(packed, gen, "packed C");
    }
}

// A as a block inside a packed matrix: N x K in the upper triangle of a
// PackUpper matrix (op(A) = A), K x N in the lower triangle of a PackLower
// one (transposed), passed at the block's first element with the
// parameter of its first column.
TYPED_TEST(RankKKernel, PackedAGivesTheBitsOfGeneralStorage) {
  using T = typename TypeParam::type;
  constexpr bool H = TypeParam::herm;
  constexpr int NB = kRkNB<T>;
  const int N = NB + 9, K = 2 * NB + 5;
  const T alpha = make<T>(0.5, 0.25), beta = make<T>(1.5, -0.5);
  for (CBLAS_TRANSPOSE t : {CblasNoTrans, H ? CblasConjTrans : CblasTrans}) {
    const bool tr = t != CblasNoTrans;
    Stored<T> P(tr ? PackLower : PackUpper, N + K, 0, 21);
    const int r0 = tr ? N : 0, c0 = tr ? 0 : N;  // inside the stored triangle
    Update<T, H> gen(CblasLower, t, N, K, alpha, beta), packed(CblasLower, t, N, K, alpha, beta);
    for (int j = 0; j < gen.A.cols; ++j)
      for (int i = 0; i < gen.A.rows; ++i) gen.A.at(i, j) = P.get(r0 + i, c0 + j);
    same_start(packed, gen);
    ASSERT_EQ(run(gen), 0);
    ASSERT_EQ(run(packed, P.kind, P.at(r0, c0), P.ld_at(c0)), 0);
    gen.expect_updated();
    expect_same_triangle(packed, gen, "packed A");
  }
}

// The workspace is refused without asking when it would pass 64 MiB with
// K above the block; with K = 65536 that is N = 128 (symmetric) and N = 56
// (Hermitian) in single complex, N = 64 and N = 4 in double complex. With
// K at most the block no size is refused: the allocation is tried.
TYPED_TEST(RankKKernel, SizeRuleDecidesWhetherTheAllocationIsTried) {
  using T = typename TypeParam::type;
  constexpr bool H = TypeParam::herm;
  constexpr int NB = kRkNB<T>;
  const int largest = sizeof(T) == 8 ? (H ? 55 : 127) : (H ? 3 : 63);
  const T one = make<T>(1, 0);
  qmtest::Guarded<T> C(4);
  struct Try {
    int N, K;
    long allocations;
  };
  for (const Try &c : {Try{largest, 65536, 1}, Try{largest + 1, 65536, 0}, Try{1 << 20, NB, 1},
                       Try{largest + 1, NB + 1, 1}}) {
    qmtest::FailAllocations fail;
    int r = 0;
    const long n = qmtest::count_allocations([&] {
      r = qm::core::prk_kmm<T, H>(CblasUpper, PackGen, CblasNoTrans, c.N, c.K, &one, nullptr, c.N, &one, 0, C.data(), 1);
    });
    EXPECT_EQ(r, -1) << c.N << " x " << c.K;
    EXPECT_EQ(n, c.allocations) << c.N << " x " << c.K;
    EXPECT_EQ((qm::core::TVX_prkwork_t<T, H>::refused(c.N, c.K)), c.allocations == 0);
  }
  EXPECT_TRUE(C.only_changed({}));
}

// A refused allocation leaves C byte for byte; an order of 0 still takes
// (and gives back) its workspace and writes nothing.
TYPED_TEST(RankKKernel, RefusalAndOrderZeroLeaveCAsItWas) {
  using T = typename TypeParam::type;
  constexpr bool H = TypeParam::herm;
  Update<T, H> u(CblasUpper, CblasNoTrans, 9, 80, make<T>(1, 1), make<T>(0.5, 0));
  {
    qmtest::FailAllocations fail;
    EXPECT_EQ(run(u), -1);
  }
  EXPECT_TRUE(u.C.v.only_changed({}));
  Update<T, H> z(CblasLower, CblasNoTrans, 0, 5, make<T>(1, 1), make<T>(0.5, 0));
  const long n = qmtest::count_allocations([&] { EXPECT_EQ(run(z), 0); });
  EXPECT_EQ(n, 1);
  EXPECT_TRUE(z.C.v.only_changed({}));
}

// With beta 0 the old triangle is not read: NaN there does not survive,
// on full, partial and diagonal blocks alike.
TYPED_TEST(RankKKernel, ZeroBetaIgnoresNaNInC) {
  using T = typename TypeParam::type;
  using R = qmtest::real_t<T>;
  constexpr bool H = TypeParam::herm;
  constexpr int NB = kRkNB<T>;
  const R nan = std::numeric_limits<R>::quiet_NaN();
  for (CBLAS_UPLO uplo : {CblasUpper, CblasLower}) {
    Update<T, H> u(uplo, CblasNoTrans, NB + 7, NB + 1, make<T>(-1.5, 0.5), make<T>(0, 0));
    for (int j = 0; j < u.N; ++j)
      for (int i = 0; i < u.N; ++i)
        if (u.in_triangle(i, j)) u.C.set(i, j, make<T>(nan, nan));
    u.C.v.snapshot();
    ASSERT_EQ(run(u), 0);
    u.expect_updated();
  }
}

}  // namespace
