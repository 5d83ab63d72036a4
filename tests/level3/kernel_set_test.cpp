// The drivers take shapes, layouts and block sizes from the kernel set: a
// scalar test set with a 3 x 5 register block, plain column-major panels
// and small odd block sizes must give the exact small-integer products
// through the same grid and tile workers.
#include <gtest/gtest.h>

#include "gemm_util.h"
#include "kernels/contract.h"
#include "kernels/sse3/set.h"
#include "level3/gemm/gemm_mt.h"
#include "level3/gemm/nocopy.h"

namespace {

using qm::idx;
using qmtest::Mat;

// Puts a tiny scalar kernel set behind the GEMM driver and compares the products with the oracle,
// then checks what the sse3 baseline set holds. Packers and kernels here agree on one layout:
// element (i, k) of a packed A block sits at i + k * mb, element (k, j) of packed B at k + j * kb.
// set() lays these functions over the baseline, the first typed test selects the result by
// address, and the fixture deselects it after the body.
template <class T>
struct Scalar {
  static constexpr int nr = 5;
  static idx a_elems(int mb, int kb) { return static_cast<idx>(mb) * kb; }
  static idx b_elems(int kb, int n) { return static_cast<idx>(kb) * n; }
  // Distance between register groups in packed B: with kb 6 it is 5 * 6 = 30 elements, which holds
  // because pack_b writes whole columns without padding.
  static idx group_elems(int kb) { return static_cast<idx>(nr) * kb; }
  template <bool Tran>
  static T *pack_a(int mb, int kb, const T *A, int lda, T *p) {
    for (idx k = 0; k < kb; ++k)
      for (idx i = 0; i < mb; ++i) *p++ = Tran ? A[k + i * lda] : A[i + k * lda];
    return p;
  }
  // The factor s goes into the packed elements here, since the kernels below have no alpha
  // parameter.
  template <bool Tran>
  static T *pack_b(int kb, int n, const T *B, int ldb, T *p, T s) {
    for (idx j = 0; j < n; ++j)
      for (idx k = 0; k < kb; ++k) *p++ = s * (Tran ? B[j + k * ldb] : B[k + j * ldb]);
    return p;
  }
  // With Group set the kernel covers nr columns and ignores n; otherwise it covers n columns. The
  // strides are m in Ap and k in Bp, so m and k must be the sizes the panels were packed with.
  template <bool Group>
  static void kernel(const T *Ap, const T *Bp, T *C, int ldc, int m, int n, int k, T beta, bool scale) {
    const int cols = Group ? nr : n;
    for (int c = 0; c < cols; ++c)
      for (int i = 0; i < m; ++i) {
        T s = 0;
        for (int kk = 0; kk < k; ++kk) s += Ap[i + static_cast<idx>(kk) * m] * Bp[kk + static_cast<idx>(c) * k];
        T &cell = C[i + static_cast<idx>(c) * ldc];
        // Without scale the sum is added to C. With scale, beta 0 stores the sum and never reads
        // C, because 0 * NaN would still be NaN.
        cell = !scale ? cell + s : (beta == T(0) ? s : beta * cell + s);
      }
  }
  template <bool Group>
  static void plain(const T *Ap, const T *Bp, T *C, int ldc, int m, int n, int k) {
    kernel<Group>(Ap, Bp, C, ldc, m, n, k, T(1), false);
  }
  template <bool Group>
  static void scaled(const T *Ap, const T *Bp, T *C, int ldc, int m, int n, int k, T beta) {
    kernel<Group>(Ap, Bp, C, ldc, m, n, k, beta, true);
  }
  static qm::kernels::KernelSet<T> set() {
    qm::kernels::KernelSet<T> wide;
    wide.isa = "scalar-test";
    // mc 7 is no multiple of mr 3, so a driver that assumed whole register blocks per A block
    // would show up here; nc 10 is two groups of 5.
    wide.mr = 3, wide.nr = nr, wide.mc = 7, wide.kc = 6, wide.nc = 10;
    wide.k_unroll = 1, wide.align = 16;
    wide.a_panel_elems = a_elems, wide.b_panel_elems = b_elems, wide.b_group_elems = group_elems;
    for (int a = 0; a < 2; ++a) {
      // Both entries of the second index get the same packer: the first index alone (A transposed
      // or not) changes the copy.
      wide.pack_a[0][a] = pack_a<false>, wide.pack_a[1][a] = pack_a<true>;
      wide.pack_b[0][a] = pack_b<false>, wide.pack_b[1][a] = pack_b<true>;
    }
    wide.unaligned_c = {plain<true>, scaled<true>, plain<false>, scaled<false>};
    wide.aligned_c = wide.unaligned_c;
    // Either answer would give the same result, as aligned_c and unaligned_c hold the same
    // kernels.
    wide.c_aligned = [](const T *, int) { return false; };
    wide.tile_aligned = [](bool, bool, int, int, const T *, int, const T *, int) { return false; };
    // Every slot is filled, so the overlay replaces the whole baseline.
    return qm::kernels::overlay(qm::sse3::baseline<T>(), wide);
  }
};

template <class T>
class KernelSetSeam : public ::testing::Test {
 protected:
  // The selected set is a local of the test body, so its address must not stay selected once the
  // body is left, including when an ASSERT leaves it early.
  void TearDown() override { qm::kernels::select_set_for_testing<T>(nullptr); }
};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(KernelSetSeam, Precisions);

TYPED_TEST(KernelSetSeam, DriversFollowTheSelectedSet) {
  using T = TypeParam;
  const qm::kernels::KernelSet<T> test_set = Scalar<T>::set();
  ASSERT_EQ(std::string(test_set.isa), "scalar-test");
  ASSERT_EQ(test_set.nr, 5);
  qm::kernels::select_set_for_testing<T>(&test_set);
  ASSERT_EQ(&qm::kernels::active_set<T>(), &test_set);
  for (int tcase = 0; tcase < 4; ++tcase)
    for (int threads : {1, 3}) {
      const bool ta = tcase & 1, tb = tcase & 2;
      // Each size leaves a remainder: 41 is 2 past a multiple of mr 3, 37 is 2 past one of nr 5
      // and 7 past one of nc 10, and 35 is 5 past one of kc 6.
      const int M = 41, N = 37, K = 35;
      Mat<T> A(ta ? K : M, ta ? M : K, (ta ? K : M) + 1), B(tb ? N : K, tb ? K : N, (tb ? N : K) + 2);
      Mat<T> C(M, N, M + 1);
      qmtest::fill_ints(A, 1), qmtest::fill_ints(B, 2), qmtest::fill_ints(C, 3);
      // Entries lie in -3..3, so no result exceeds 35 * 9 + 2 * 3 = 321 in size, which float holds
      // exactly; hence the comparison by equality.
      const auto want = qmtest::oracle(ta, tb, M, N, K, T(-1), A, B, T(2), C);
      qm::l3::gemm_mt<T>(ta ? 112 : 111, tb ? 112 : 111, M, N, K, T(-1), A.data(), A.ld, B.data(),
                         B.ld, T(2), C.data(), C.ld, threads);
      for (int j = 0; j < N; ++j)
        for (int i = 0; i < M; ++i)
          ASSERT_EQ(C.get(i, j), static_cast<T>(want[i + j * M])) << tcase << " " << i << "," << j;
      EXPECT_TRUE(C.buf.only_changed(C.block()));
    }
}

// Which set is chosen depends on the processor (tests/kernels_wide).
TYPED_TEST(KernelSetSeam, BaselineIsComplete) {
  using T = TypeParam;
  const auto &s = qm::sse3::baseline<T>();
  EXPECT_EQ(qm::kernels::set_named<T>("sse3"), &s);
  EXPECT_EQ(std::string(s.isa), "sse3");
  EXPECT_EQ(s.mr, 4);
  EXPECT_EQ(s.nr, sizeof(T) == sizeof(double) ? 2 : 4);
  EXPECT_EQ(s.mc, 128);
  EXPECT_EQ(s.kc, 128);
  for (auto *k : {&s.aligned_c, &s.unaligned_c})
    EXPECT_TRUE(k->group && k->group_scale && k->single && k->single_scale);
  for (int t = 0; t < 2; ++t)
    for (int a = 0; a < 2; ++a) EXPECT_TRUE(s.pack_a[t][a] && s.pack_b[t][a]);
  // The small products are the no-copy routines, with their own orders.
  EXPECT_EQ(s.small_gemm[0][0], (qm::l3::noCopy<T, false, false>));
  EXPECT_EQ(s.small_gemm[0][1], (qm::l3::noCopy<T, false, true>));
  EXPECT_EQ(s.small_gemm[1][0], (qm::l3::noCopy<T, true, false>));
  EXPECT_EQ(s.small_gemm[1][1], (qm::l3::noCopy<T, true, true>));
}

}  // namespace
