// The rank-2K builders (W = alpha·op(A)·op(B) through the threaded GEMM,
// then the put): a long-double oracle over thread counts 1/2/3/7 on
// shapes on both sides of the GEMM tree rule and every kind of beta; exact
// sums giving the serial driver's bits on every count; K = 0 as beta
// alone; the 64 MiB limit; a refused W declining with C untouched; a W
// that held garbage; threads that cannot start.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/l3_oracle.h"
#include "core/ptsyr2k.h"
#include "core/serial_drivers.h"
#include "support/alloc_fail.h"
#include "support/recorder.h"
#include "trapezoid_util.h"
#include "tree_util.h"

namespace coretest {
namespace {

constexpr int kThreadCounts[] = {1, 2, 3, 7};

template <class T, bool Herm>
struct Build {
  bool upper, trans;
  int n, k;
  T alpha, beta;
  Mat<T> A, B, C;
  LMat want;  // of the C it starts from
  Build(bool upper_, bool trans_, int n_, int k_, T beta_, bool ints, unsigned seed)
      : upper(upper_), trans(trans_), n(n_), k(k_), alpha(ints ? mk<T>(1, -2) : mk<T>(0.75, -0.5)), beta(beta_),
        A(trans ? k : n, trans ? n : k), B(trans ? k : n, trans ? n : k), C(n, n), want(n, n) {
    ints ? fill_ints(A, seed) : A.fill_random(seed);
    ints ? fill_ints(B, seed + 1) : B.fill_random(seed + 1);
    ints ? fill_ints(C, seed + 2) : C.fill_random(seed + 2);
    if (Herm ? beta.real == 0 : qm::is_zero(beta)) fill_nan(C);  // never read
    C.snapshot();
    want = r2k_want(A, B, C, n, trans, Herm, upper, alpha, beta);
  }
  int uplo() const { return upper ? CblasUpper : CblasLower; }
  int run(int threads, pthread_attr_t *attr) {
    return qm::core::ptr2k_nt<T, Herm>(threads, attr, uplo(), trans ? CblasTrans : CblasNoTrans,
                                       Herm ? CblasConjTrans : CblasTrans, n, k, &alpha, A.data(), A.ld(), B.data(),
                                       B.ld(), &beta, C.data(), C.ld());
  }
  int run(int threads) {
    pthread_attr_t attr;
    TVX_thread_init(&attr);
    const int r = run(threads, &attr);
    TVX_thread_exit(&attr);
    return r;
  }
  void serial() { serial_r2k<T, Herm>(upper, trans, n, k, alpha, A, B, beta, C); }
  void restore() {
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) C(i, j) = C.saved(i, j);
  }
  ::testing::AssertionResult right() const {
    auto tri = [this](int i, int j) { return in_triangle(upper, i, j); };
    if (!C.only_changed(tri)) return ::testing::AssertionFailure() << "wrote outside its triangle";
    if (Herm)
      if (auto r = real_diagonal(C, n); !r) return r;
    return close_to(C, want, 2 * k + 2, tri);
  }
};

template <class P>
struct Form {
  using T = typename P::first_type;
  static constexpr bool herm = P::second_type::value;
};
template <class T, bool H>
using F = Form<std::pair<T, std::bool_constant<H>>>;

template <class F_>
class Rank2kBuilder : public ::testing::Test {};
using Forms = ::testing::Types<F<zcomplex, false>, F<zcomplex, true>, F<ccomplex, false>, F<ccomplex, true>>;
TYPED_TEST_SUITE(Rank2kBuilder, Forms);

// One block (the GEMM stays serial), a tree, and a tiny order.
template <class T>
std::vector<std::pair<int, int>> shapes() {
  constexpr int nb = qm::core::Prec<T>::nb;
  return {{nb, 30}, {2 * nb + 5, 60}, {7, 3}};
}

// Every row of the put tables: 1, 0, -1, another real value, a complex
// one (HER2K looks at the real part only).
template <class T>
std::vector<T> betas() {
  return {mk<T>(1, 0), mk<T>(0, 0), mk<T>(-1, 0), mk<T>(0.5, 0), mk<T>(0.5, 2)};
}

TYPED_TEST(Rank2kBuilder, MatchesTheOracleOnEveryThreadCount) {
  using T = typename TypeParam::T;
  constexpr bool H = TypeParam::herm;
  unsigned seed = 1;
  for (auto [n, k] : shapes<T>())
    for (bool upper : {true, false})
      for (bool trans : {false, true})
        for (T beta : betas<T>()) {
          Build<T, H> b(upper, trans, n, k, beta, false, seed++);
          for (int threads : kThreadCounts) {
            b.restore();
            ASSERT_EQ(b.run(threads), 0);
            ASSERT_TRUE(b.right()) << "n " << n << " k " << k << " upper " << upper << " trans " << trans
                                   << " beta " << beta.real << "," << beta.imag << " threads " << threads;
          }
        }
}

// Exact sums: whatever the cuts, the serial driver's bits.
TYPED_TEST(Rank2kBuilder, ExactSumsGiveTheSerialDriversBitsOnEveryThreadCount) {
  using T = typename TypeParam::T;
  constexpr bool H = TypeParam::herm;
  for (auto [n, k] : shapes<T>())
    for (bool upper : {true, false}) {
      Build<T, H> b(upper, true, n, k, mk<T>(0.5, 0), true, 3u * n + k);
      b.serial();
      const Mat<T> serial = b.C;
      for (int threads : kThreadCounts) {
        b.restore();
        ASSERT_EQ(b.run(threads), 0);
        ASSERT_TRUE(same_bits(b.C, serial)) << "n " << n << " upper " << upper << " threads " << threads;
      }
    }
}

// K = 0 folds no product in: beta alone, as the serial driver gives it,
// with no workspace taken (none would have been written). N = 0 reads
// nothing.
TYPED_TEST(Rank2kBuilder, KZeroIsBetaAloneWithoutAWorkspace) {
  using T = typename TypeParam::T;
  constexpr bool H = TypeParam::herm;
  for (bool upper : {true, false})
    for (T beta : betas<T>()) {
      Build<T, H> b(upper, false, 40, 0, beta, false, 5);
      for (int j = 0; j < 40; ++j) b.C(j, j).imag = 3;  // a beta-one HER2K keeps it
      b.C.snapshot();
      b.serial();
      const Mat<T> serial = b.C;
      b.restore();
      const long made = qmtest::count_allocations([&] { ASSERT_EQ(b.run(3), 0); });
      EXPECT_EQ(made, 0);
      EXPECT_TRUE(same_bits(b.C, serial)) << upper << " beta " << beta.real;
      EXPECT_TRUE(b.C.only_changed([&](int i, int j) { return in_triangle(upper, i, j); }));
    }
  const T one = mk<T>(1, 0);
  const int empty = qm::core::ptr2k_nt<T, H>(2, nullptr, CblasUpper, CblasNoTrans, CblasTrans, 0, 5, &one, nullptr,
                                             1, nullptr, 1, &one, nullptr, 1);
  EXPECT_EQ(empty, 0);
}

// W of N·N elements may take 64 MiB: one order more declines at once,
// allocating nothing and leaving C as it was; the largest order proceeds.
TYPED_TEST(Rank2kBuilder, TheWorkspaceLimitIsSixtyFourMebibytes) {
  using T = typename TypeParam::T;
  constexpr bool H = TypeParam::herm;
  constexpr int largest = qm::core::is_single<T> ? 2896 : 2048;
  for (int n : {largest + 1, largest}) {
    std::vector<T> A(n), B(n), C(static_cast<std::size_t>(n) * n, mk<T>(0.25, 0));
    for (int i = 0; i < n; ++i) A[i] = mk<T>(i % 5 - 2, 1), B[i] = mk<T>(1, i % 3 - 1);
    const T alpha = mk<T>(1, 0), beta = mk<T>(1, 0);
    int r = -1;
    const long made = qmtest::count_allocations([&] {
      r = qm::core::ptr2k_nt<T, H>(4, nullptr, CblasUpper, CblasNoTrans, H ? CblasConjTrans : CblasTrans, n, 1,
                                   &alpha, A.data(), n, B.data(), n, &beta, C.data(), n);
    });
    if (n > largest) {
      EXPECT_EQ(r, 1);
      EXPECT_EQ(made, 0);
      EXPECT_TRUE(std::all_of(C.begin(), C.end(), [](const T &c) { return c.real == 0.25f && c.imag == 0; }));
      continue;
    }
    EXPECT_EQ(r, 0);
    // A few elements of the triangle, and one below it.
    for (auto [i, j] : {std::pair{0, 0}, {0, n - 1}, {n / 2, n - 3}, {n - 1, n - 1}}) {
      const lcplx a_i = wide(A[i]), a_j = wide(A[j]), b_i = wide(B[i]), b_j = wide(B[j]);
      lcplx w = H ? a_i * std::conj(b_j) + b_i * std::conj(a_j) : a_i * b_j + b_i * a_j;
      w += lcplx(0.25);
      if (H && i == j) w = lcplx(w.real(), 0);
      EXPECT_TRUE(qmtest::close(C[i + static_cast<std::size_t>(j) * n], w, 4, 4)) << i << " " << j;
    }
    EXPECT_EQ(C[1].real, 0.25f);
  }
}

// A refused W declines (result 1, no report, C untouched); any later
// refusal is the threaded GEMM's, which still completes W.
TYPED_TEST(Rank2kBuilder, ARefusedWorkspaceDeclinesAndLaterRefusalsStillComplete) {
  using T = typename TypeParam::T;
  constexpr bool H = TypeParam::herm;
  constexpr int nb = qm::core::Prec<T>::nb;
  Build<T, H> b(false, false, 2 * nb + 5, 60, mk<T>(0.5, 0), false, 21);
  const long made = qmtest::count_allocations([&] { ASSERT_EQ(b.run(7), 0); });
  ASSERT_GT(made, 1);
  for (long skip = 0; skip < made; ++skip) {
    b.restore();
    qmtest::ErrorRecorder rec;
    int r;
    {
      qmtest::FailOneAllocation fail(skip);
      r = b.run(7);
    }
    if (skip == 0) {
      EXPECT_EQ(r, 1);
      EXPECT_TRUE(b.C.unchanged());
      EXPECT_TRUE(rec.calls().empty());
      continue;
    }
    EXPECT_EQ(r, 0) << skip;
    EXPECT_TRUE(b.right()) << "allocation " << skip;
  }
  b.restore();
  {
    qmtest::FailAllocations fail(0);
    EXPECT_EQ(b.run(7), 1);
  }
  EXPECT_TRUE(b.C.unchanged());
}

// The workspace block held NaN before the call (the allocator hands the
// freed block back): the product writes all of W, so none of it shows.
TYPED_TEST(Rank2kBuilder, AWorkspaceThatHeldGarbageIsOverwritten) {
  using T = typename TypeParam::T;
  constexpr bool H = TypeParam::herm;
  for (int threads : {1, 7}) {
    Build<T, H> b(true, true, 30, 20, mk<T>(0, 0), false, 31);
    const std::size_t bytes = 30 * 30 * sizeof(T) + 32;
    void *junk = std::malloc(bytes);
    std::memset(junk, 0xff, bytes);  // NaN in every part
    std::free(junk);
    ASSERT_EQ(b.run(threads), 0);
    EXPECT_TRUE(b.right()) << threads;
  }
}

TYPED_TEST(Rank2kBuilder, ThreadsThatCannotStartAreReportedAndTheirWorkDone) {
  using T = typename TypeParam::T;
  constexpr bool H = TypeParam::herm;
  constexpr int nb = qm::core::Prec<T>::nb;
  Build<T, H> b(true, false, 2 * nb + 5, 60, mk<T>(0.5, 0), false, 41);
  ASSERT_EQ(b.run(3), 0);
  const Mat<T> good = b.C;
  b.restore();
  qmtest::ErrorRecorder rec;
  UnstartableThreads bad;
  ASSERT_EQ(b.run(3, &bad.attr), 0);
  const auto calls = rec.calls();
  ASSERT_GE(calls.size(), 2u);
  for (const auto &c : calls)
    EXPECT_EQ(c, qmtest::positional("BLAS/Tuned/Auxiliary Routines/Intel/TVX_thread_tree", 0));
  EXPECT_TRUE(same_bits(b.C, good));
}

}  // namespace
}  // namespace coretest
