// Each wide kernel set this processor runs: its packers against the panel
// layout, its block-panel kernels against a scalar model of their order
// (one fma running sum per element, then one merge into C), and the GEMM
// drivers on it against the oracle, with the same bits for any thread
// count. Sets the processor lacks are skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "../level3/gemm_util.h"
#include "kernels/contract.h"
#include "level3/gemm/gemm_mt.h"
#include "level3/gemm/tile.h"
#include "platform/cpu_features.h"

namespace {

using qm::idx;
using qm::kernels::KernelSet;
using qmtest::Mat;

template <class T, const char *Name>
struct Case {
  using type = T;
  static constexpr const char *name = Name;
};
constexpr char kAvx2[] = "avx2", kAvx512[] = "avx512";
using Cases = ::testing::Types<Case<double, kAvx512>, Case<float, kAvx512>, Case<double, kAvx2>,
                               Case<float, kAvx2>>;

template <class C>
class WideSet : public ::testing::Test {
 protected:
  using T = typename C::type;
  const KernelSet<T> *set = nullptr;
  void SetUp() override {
    set = qm::kernels::set_named<T>(C::name);
    if (!set) GTEST_SKIP() << C::name << " does not run here";
  }
  void TearDown() override { qm::kernels::select_set_for_testing<T>(nullptr); }

  // Where op(A)(i, k) and s*op(B)(k, j) sit in the panels.
  idx a_at(int i, int k, int kb) const {
    return static_cast<idx>(i / set->mr) * set->mr * kb + static_cast<idx>(k) * set->mr + i % set->mr;
  }
  idx b_at(int k, int j, int kb) const {
    return static_cast<idx>(j / set->nr) * set->b_group_elems(kb) + static_cast<idx>(k) * set->nr +
           j % set->nr;
  }
};
TYPED_TEST_SUITE(WideSet, Cases);

std::vector<double> randoms(std::size_t n, unsigned seed) {
  std::mt19937 g(seed);
  std::uniform_real_distribution<double> d(-1, 1);
  std::vector<double> v(n);
  for (auto &x : v) x = d(g);
  return v;
}

TYPED_TEST(WideSet, PackersFollowTheLayout) {
  using T = typename TypeParam::type;
  const auto &s = *this->set;
  const int mr = s.mr, nr = s.nr;
  // Every row count of a strip (whole, partial and missing vectors); the
  // operand ends at its last element, so a read past it shows under ASan.
  std::vector<int> heights = {2 * mr + 3};
  for (int mb = 1; mb <= mr; ++mb) heights.push_back(mb);
  for (int tran = 0; tran < 2; ++tran)
    for (int mb : heights)
      for (int kb : {1, 7, 16, 33}) {  // 16: whole transposed squares only
        const int lda = (tran ? kb : mb) + 3;
        const auto src = randoms(static_cast<std::size_t>(lda) * ((tran ? mb : kb) - 1) + (tran ? kb : mb), mb * 31 + kb);
        std::vector<T> A(src.begin(), src.end());
        const idx elems = s.a_panel_elems(mb, kb);
        std::vector<T> panel(elems + 64, T(-7));
        for (int al = 0; al < 2; ++al) {
          T *end = s.pack_a[tran][al](mb, kb, A.data(), lda, panel.data());
          ASSERT_EQ(end - panel.data(), elems);
          for (int k = 0; k < kb; ++k)
            for (int i = 0; i < (mb + mr - 1) / mr * mr; ++i) {
              const T want = i >= mb ? T(0) : tran ? A[k + i * lda] : A[i + k * lda];
              ASSERT_EQ(panel[this->a_at(i, k, kb)], want) << tran << " " << mb << " " << kb;
            }
          EXPECT_EQ(panel[elems], T(-7));
        }
      }
  for (int tran = 0; tran < 2; ++tran)
    for (int n : {1, nr - 1, nr, 3 * nr + 2})
      for (int kb : {1, 8, 29}) {
        const int ldb = (tran ? n : kb) + 2;
        const auto src = randoms(static_cast<std::size_t>(ldb) * (tran ? kb : n), n * 17 + kb);
        std::vector<T> B(src.begin(), src.end());
        const idx elems = s.b_panel_elems(kb, n);
        std::vector<T> panel(elems + 64, T(-7));
        const T sc = T(-1.5);
        for (int al = 0; al < 2; ++al) {
          T *end = s.pack_b[tran][al](kb, n, B.data(), ldb, panel.data(), sc);
          ASSERT_EQ(end - panel.data(), elems);
          for (int j = 0; j < (n + nr - 1) / nr * nr; ++j)
            for (int k = 0; k < kb; ++k) {
              const T want = j >= n ? T(0) : sc * (tran ? B[j + k * ldb] : B[k + j * ldb]);
              ASSERT_EQ(panel[this->b_at(k, j, kb)], want) << tran << " " << n << " " << kb;
            }
          EXPECT_EQ(panel[elems], T(-7));
        }
      }
}

// The symmetric packers read only the stored triangle (the other is NaN)
// and write what pack_a / pack_b write from the full matrix.
TYPED_TEST(WideSet, SymmetricPackersMatchTheGeneralOnes) {
  using T = typename TypeParam::type;
  const auto &s = *this->set;
  // Runs on the mirrored side longer than the packers' 64-deep passes.
  const int n = 2 * s.mr + 2 * s.nr + 69;
  const auto v = randoms(static_cast<std::size_t>(n) * n, 9);
  std::vector<T> full(static_cast<std::size_t>(n) * n);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) full[i + j * n] = T(v[std::min(i, j) + std::max(i, j) * n]);
  for (int upper = 0; upper < 2; ++upper) {
    std::vector<T> tri = full;
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i)
        if (upper ? i > j : i < j) tri[i + j * n] = std::numeric_limits<T>::quiet_NaN();
    auto at = [n](std::vector<T> &m, int i, int j) { return m.data() + i + static_cast<idx>(j) * n; };
    for (int r0 : {0, 3, s.mr + 1})
      for (int c0 : {0, 5, s.nr + 2})
        for (int al = 0; al < 2; ++al) {
          const int mb = n - r0 - 1, kb = n - c0 - 2;
          std::vector<T> want(s.a_panel_elems(mb, kb)), got(want.size());
          s.pack_a[0][0](mb, kb, at(full, r0, c0), n, want.data());
          T *end = s.pack_sym_a[upper][al](mb, kb, r0, c0, at(tri, r0, c0), at(tri, c0, r0), n, got.data());
          ASSERT_EQ(end - got.data(), static_cast<idx>(got.size()));
          ASSERT_EQ(got, want) << "A upper " << upper << " at " << r0 << "," << c0;
          const int kb2 = n - r0 - 1, nb = n - c0 - 3;
          std::vector<T> wb(s.b_panel_elems(kb2, nb)), gb(wb.size());
          s.pack_b[0][0](kb2, nb, at(full, r0, c0), n, wb.data(), T(-2));
          s.pack_sym_b[upper][al](kb2, nb, r0, c0, at(tri, r0, c0), at(tri, c0, r0), n, gb.data(), T(-2));
          ASSERT_EQ(gb, wb) << "B upper " << upper << " at " << r0 << "," << c0;
        }
  }
}

// The B groups a rank-K update makes from its packed A block are what
// pack_b writes from the same rows of op(A): any start row, groups inside
// one strip or across two, a short last group, every group to the end of
// the block; nothing past the groups is written, at any depth (1 and 2:
// the last depth, or it and one before).
TYPED_TEST(WideSet, BGroupsFromTheABlockMatchPackB) {
  using T = typename TypeParam::type;
  const auto &s = *this->set;
  for (const int kb : {1, 2, 16, 37}) {
    const int mb = 3 * s.mr + 5, lda = mb + 3;
    const auto src = randoms(static_cast<std::size_t>(lda) * kb, 77);
    std::vector<T> A(src.begin(), src.end());
    std::vector<T> Ap(s.a_panel_elems(mb, kb));
    s.pack_a[0][0](mb, kb, A.data(), lda, Ap.data());
    for (int r0 : {0, s.nr, s.mr - 2, s.mr + 3})
      for (int n : {1, s.nr - 1, s.nr, 2 * s.nr + 1, mb - r0}) {
        if (r0 + n > mb) continue;
        const idx elems = s.b_panel_elems(kb, n);
        std::vector<T> want(elems), got(elems + 8, T(-7));
        // Column j of the B panel is row r0 + j of op(A): the transposed form.
        s.pack_b[1][0](kb, n, A.data() + r0, lda, want.data(), T(-1.5));
        T *end = s.b_from_a(Ap.data(), kb, r0, n, got.data(), T(-1.5));
        ASSERT_EQ(end - got.data(), elems);
        EXPECT_EQ(got[elems], T(-7));
        got.resize(elems);
        ASSERT_EQ(got, want) << "kb " << kb << " r0 " << r0 << " n " << n;
      }
  }
}

// C = merge(C, sum of fma in increasing k) for each element, from the panels.
template <class T>
T model(const std::vector<T> &Ap, const std::vector<T> &Bp, idx (*)(int), int i, int j, int k,
        const KernelSet<T> &s, T c, bool scale, T beta) {
  T sum = 0;
  for (int kk = 0; kk < k; ++kk)
    sum = std::fma(Ap[static_cast<idx>(i / s.mr) * s.mr * k + static_cast<idx>(kk) * s.mr + i % s.mr],
                   Bp[static_cast<idx>(j / s.nr) * s.nr * k + static_cast<idx>(kk) * s.nr + j % s.nr], sum);
  if (!scale) return k == 0 ? c : c + sum;
  if (beta == T(0)) return k == 0 ? T(0) : sum;
  return k == 0 ? beta * c : std::fma(beta, c, sum);
}

TYPED_TEST(WideSet, KernelsFollowTheScalarModel) {
  using T = typename TypeParam::type;
  const auto &s = *this->set;
  const int mr = s.mr, nr = s.nr;
  const T nan = std::numeric_limits<T>::quiet_NaN();
  for (int m : {1, mr / 2, mr * 2 / 3, mr - 1, mr, 2 * mr + 5})
    for (int k : {0, 1, 5, 64})
      for (int cols : {nr, 1, nr - 1, 2 * nr + 3}) {
        const bool group = cols == nr;
        const int kb = k;
        const auto a = randoms(static_cast<std::size_t>(m) * std::max(kb, 1), m + 100 * k);
        const auto b = randoms(static_cast<std::size_t>(cols) * std::max(kb, 1), cols + 7 * k);
        std::vector<T> A(a.begin(), a.end()), B(b.begin(), b.end());
        std::vector<T> Ap(s.a_panel_elems(m, kb) + 1), Bp(s.b_panel_elems(kb, cols) + 1);
        s.pack_a[0][0](m, kb, A.data(), m, Ap.data());
        s.pack_b[0][0](kb, cols, B.data(), std::max(kb, 1), Bp.data(), T(1));
        for (int scale = 0; scale < 2; ++scale)
          for (T beta : {T(0), T(1), T(-0.75)}) {
            if (!scale && beta != T(1)) continue;
            for (const auto *ks : {&s.unaligned_c, &s.aligned_c}) {
              const int ldc = m + 3;
              Mat<T> C(m, cols, ldc);
              const auto c0 = randoms(static_cast<std::size_t>(ldc) * cols, m * cols + k);
              for (int j = 0; j < cols; ++j)
                for (int i = 0; i < m; ++i) C.set(i, j, beta == T(0) && (i + j) % 3 == 0 ? nan : T(c0[i + j * ldc]));
              C.buf.snapshot();
              if (scale)
                (group ? ks->group_scale : ks->single_scale)(Ap.data(), Bp.data(), C.data(), ldc, m, cols, k, beta);
              else
                (group ? ks->group : ks->single)(Ap.data(), Bp.data(), C.data(), ldc, m, cols, k);
              for (int j = 0; j < cols; ++j)
                for (int i = 0; i < m; ++i) {
                  const T want = model<T>(Ap, Bp, nullptr, i, j, k, s, C.buf.saved(i + static_cast<std::size_t>(j) * ldc),
                                          scale, beta);
                  ASSERT_EQ(C.get(i, j), want) << "m " << m << " k " << k << " cols " << cols << " scale "
                                               << scale << " beta " << beta << " at " << i << "," << j;
                }
              EXPECT_TRUE(C.buf.only_changed(C.block()));
            }
          }
      }
}

TYPED_TEST(WideSet, GemmOnTheSetMatchesTheOracle) {
  using T = typename TypeParam::type;
  qm::kernels::select_set_for_testing<T>(this->set);
  ASSERT_EQ(qm::kernels::active_set<T>().isa, std::string(TypeParam::name));
  struct Shape {
    int M, N, K;
  };
  // Shapes across block edges: partial strips, partial groups, several
  // k-blocks and A blocks.
  const Shape shapes[] = {{1, 1, 1}, {this->set->mr + 1, this->set->nr - 1, 3},
                          {2 * this->set->mc + 7, 3 * this->set->nr + 1, this->set->kc + 5},
                          {67, 2 * this->set->nc / 3 + 9, 2 * this->set->kc + 1}, {16, 200, 700}};
  for (const Shape &sh : shapes)
    for (int tcase = 0; tcase < 4; ++tcase) {
      const bool ta = tcase & 1, tb = tcase & 2;
      const int M = sh.M, N = sh.N, K = sh.K;
      Mat<T> A(ta ? K : M, ta ? M : K, (ta ? K : M) + 1), B(tb ? N : K, tb ? K : N, (tb ? N : K) + 2);
      Mat<T> C(M, N, M + 3);
      qmtest::fill_random(A, 1 + tcase), qmtest::fill_random(B, 2), qmtest::fill_random(C, 3);
      const T alpha = T(0.5), beta = T(-1.25);
      const auto want = qmtest::oracle(ta, tb, M, N, K, alpha, A, B, beta, C);
      qm::l3::gemm_mt<T>(ta ? 112 : 111, tb ? 112 : 111, M, N, K, alpha, A.data(), A.ld, B.data(), B.ld,
                         beta, C.data(), C.ld, 4);
      const double eps = std::numeric_limits<T>::epsilon(), tol = 4 * eps * (K + 2);
      for (int j = 0; j < N; ++j)
        for (int i = 0; i < M; ++i)
          ASSERT_NEAR(C.get(i, j), static_cast<double>(want[i + j * M]), tol)
              << M << "x" << N << "x" << K << " case " << tcase << " at " << i << "," << j;
      EXPECT_TRUE(C.buf.only_changed(C.block()));
    }
}

TYPED_TEST(WideSet, SameBitsForEveryThreadCount) {
  using T = typename TypeParam::type;
  qm::kernels::select_set_for_testing<T>(this->set);
  const int M = 3 * this->set->mr + 5, N = 5 * this->set->nr + 3, K = this->set->kc + 9;
  Mat<T> A(M, K, M), B(K, N, K);
  qmtest::fill_random(A, 4), qmtest::fill_random(B, 5);
  std::vector<T> first;
  for (int threads : {1, 2, 3, 7, 15}) {
    Mat<T> C(M, N, M);
    qmtest::fill_random(C, 6);
    qm::l3::gemm_mt<T>(111, 111, M, N, K, T(1.5), A.data(), M, B.data(), K, T(0.5), C.data(), M, threads);
    std::vector<T> got(C.data(), C.data() + static_cast<std::size_t>(M) * N);
    if (first.empty()) first = got;
    else ASSERT_EQ(got, first) << threads << " threads";
  }
}

// The set's small products (direct and through stack panels) give the
// bits its tile workers give the same product, for every transpose pair
// and beta class, and write nothing outside C.
TYPED_TEST(WideSet, SmallProductsGiveTheTileWorkersBits) {
  using T = typename TypeParam::type;
  qm::kernels::select_set_for_testing<T>(this->set);
  struct Shape {
    int M, N, K;
  };
  // Direct (up to 300 multiply-adds) and through panels, up to the set's
  // bound; then every row count to two strips and a vector past them (the
  // last strips' split) and every column remainder of the register block.
  const int top = this->set->small_max, mr = this->set->mr, nr = this->set->nr;
  ASSERT_GE(top, 31);
  std::vector<Shape> shapes = {{1, 1, 1},    {2, 3, 4},       {5, 5, 5},     {7, 5, 8},
                               {31, 1, 31},  {1, 31, 2},      {17, 13, 9},   {31, 31, 31},
                               {top, top, top}, {top, 1, top}, {1, top, top}, {top - 1, top - 3, 33}};
  for (int M = 1; M <= std::min(top, 2 * mr + mr / 2); ++M)
    shapes.push_back({M, M % nr + nr, 5 + M % 3});
  for (int N = 1; N <= std::min(top, 2 * nr + 1); ++N) shapes.push_back({mr + 1, N, 17});
  for (const Shape &sh : shapes)
    for (int tcase = 0; tcase < 4; ++tcase)
      for (T beta : {T(0), T(-0.75)}) {
        const bool ta = tcase & 1, tb = tcase & 2;
        const int M = sh.M, N = sh.N, K = sh.K;
        Mat<T> A(ta ? K : M, ta ? M : K, (ta ? K : M) + 1), B(tb ? N : K, tb ? K : N, (tb ? N : K) + 2);
        Mat<T> C1(M, N, M + 1, 4 * (tcase % 2)), C2(M, N, M + 2);
        qmtest::fill_random(A, 7 + tcase), qmtest::fill_random(B, 8), qmtest::fill_random(C1, 9);
        for (int j = 0; j < N; ++j)
          for (int i = 0; i < M; ++i) {
            if (beta == T(0)) C1.set(i, j, T(0));  // as the driver leaves C for a zero beta
            C2.set(i, j, C1.get(i, j));
          }
        C1.buf.snapshot();
        const auto worker = qm::l3::tile_worker<T>(ta ? 112 : 111, tb ? 112 : 111);
        this->set->small_gemm[ta][tb](M, N, K, T(1.5), A.data(), A.ld, B.data(), B.ld, beta, C1.data(), C1.ld);
        worker(M, N, K, T(1.5), A.data(), A.ld, B.data(), B.ld, beta, C2.data(), C2.ld);
        for (int j = 0; j < N; ++j)
          for (int i = 0; i < M; ++i) {
            const T x = C1.get(i, j), y = C2.get(i, j);
            ASSERT_EQ(std::memcmp(&x, &y, sizeof x), 0)
                << M << "x" << N << "x" << K << " case " << tcase << " beta " << beta << " at " << i << "," << j;
          }
        EXPECT_TRUE(C1.buf.only_changed(C1.block()));
      }
}

// With no set forced the drivers run the widest set the processor has.
TEST(WideSetChoice, WidestSupportedIsChosen) {
  const auto &f = qm::platform::cpu_features();
  const char *want = f.avx512f && f.avx512dq && f.avx512vl && f.fma ? "avx512" : f.avx2 && f.fma ? "avx2" : "sse3";
  if (!qm::kernels::set_named<double>(want)) want = qm::kernels::set_named<double>("avx2") ? "avx2" : "sse3";
  qm::kernels::select_set_for_testing<double>(nullptr);
  qm::kernels::select_set_for_testing<float>(nullptr);
  EXPECT_EQ(std::string(qm::kernels::active_set<double>().isa), want);
  EXPECT_EQ(std::string(qm::kernels::active_set<float>().isa), want);
  EXPECT_EQ(qm::kernels::set_named<double>("none"), nullptr);
}

}  // namespace
