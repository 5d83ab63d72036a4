// SYMM against a long-double reference: Side x Uplo x Order through the
// CBLAS front ends and the driver over the small/grid threshold, tiles
// crossing the diagonal and thread counts, with NaN in the triangle of A
// that is not stored; the trivial cases; the symmetric packers against the
// general packers run on a full symmetric copy.
#include <gtest/gtest.h>

#include <quelmor/level3.h>

#include "kernels/contract.h"
#include "level3/symm/symm_tile.h"
#include "support/alloc_fail.h"
#include "support/recorder.h"
#include "sym_util.h"

namespace {

using qmtest::Mat;

// S of order K, its stored triangle in A, the other triangle NaN.
template <class T>
Mat<T> symmetric(int K, bool upper, int pad, std::size_t shift, std::uint32_t seed) {
  Mat<T> A(K, K, std::max(K, 1) + pad, shift);
  qmtest::fill_ints(A, seed);
  qmtest::nan_other_triangle(A, upper);
  return A;
}

template <class T>
T s_at(const Mat<T> &A, bool upper, int x, int y) {
  return (upper ? x <= y : x >= y) ? A.get(x, y) : A.get(y, x);
}

struct Case {
  bool left, upper;
  int M, N;
};

// Column-major M x N problem; row-major calls store the N x M transpose.
template <class T>
void run_case(const Case &c, bool row_major, int nthreads, T alpha, T beta, int pad = 0,
              std::size_t shift = 0) {
  const int K = c.left ? c.M : c.N;
  const int rows = row_major ? c.N : c.M, cols = row_major ? c.M : c.N;
  // A row-major upper triangle is the column-major lower one of the array.
  const bool stored_upper = row_major ? !c.upper : c.upper;
  Mat<T> A = symmetric<T>(K, stored_upper, pad, shift, 7 + K);
  Mat<T> B(rows, cols, std::max(rows, 1) + pad, shift), C(rows, cols, std::max(rows, 1) + pad, shift);
  qmtest::fill_ints(B, 3 + c.M), qmtest::fill_ints(C, 5 + c.N);
  const int side = c.left ? CblasLeft : CblasRight, uplo = c.upper ? CblasUpper : CblasLower;
  if (row_major) {
    if constexpr (sizeof(T) == sizeof(double))
      cblas_dsymm(CblasRowMajor, CBLAS_SIDE(side), CBLAS_UPLO(uplo), c.M, c.N, alpha, A.data(),
                  A.ld, B.data(), B.ld, beta, C.data(), C.ld);
    else
      cblas_ssymm(CblasRowMajor, CBLAS_SIDE(side), CBLAS_UPLO(uplo), c.M, c.N, alpha, A.data(),
                  A.ld, B.data(), B.ld, beta, C.data(), C.ld);
  } else {
    qm::l3::symm_mt<T>(side, uplo, c.M, c.N, alpha, A.data(), A.ld, B.data(), B.ld, beta, C.data(),
                       C.ld, nthreads);
  }
  SCOPED_TRACE(::testing::Message() << "left=" << c.left << " upper=" << c.upper << " M=" << c.M
                                    << " N=" << c.N << " row=" << row_major << " t=" << nthreads);
  // Element (i, j) of the logical M x N result.
  auto b = [&](int i, int j) { return row_major ? B.get(j, i) : B.get(i, j); };
  int bad = 0;
  for (int j = 0; j < c.N && bad < 5; ++j)
    for (int i = 0; i < c.M && bad < 5; ++i) {
      long double s = 0;
      for (int k = 0; k < K; ++k)
        s += c.left ? static_cast<long double>(s_at(A, stored_upper, i, k)) * b(k, j)
                    : static_cast<long double>(b(i, k)) * s_at(A, stored_upper, k, j);
      const std::size_t at = row_major ? j + static_cast<std::size_t>(i) * C.ld
                                       : i + static_cast<std::size_t>(j) * C.ld;
      long double want = static_cast<long double>(alpha) * s;
      if (beta != T(0)) want += static_cast<long double>(beta) * C.buf.saved(at);
      const T got = row_major ? C.get(j, i) : C.get(i, j);
      if (!(got == static_cast<T>(want))) {
        ADD_FAILURE() << "C(" << i << "," << j << ") = " << got << ", expected " << static_cast<T>(want);
        ++bad;
      }
    }
  EXPECT_TRUE(C.buf.only_changed(C.block()));
  EXPECT_TRUE(A.buf.only_changed({}));
  EXPECT_TRUE(B.buf.only_changed({}));
}

TEST(Symm, SidesTrianglesAndOrders) {
  for (bool left : {true, false})
    for (bool upper : {true, false})
      for (auto [M, N] : {std::pair{1, 1}, {3, 2}, {31, 31}, {32, 1}, {5, 33}, {130, 7},
                          {67, 129}, {200, 150}})
        for (bool row : {false, true}) {
          run_case<double>({left, upper, M, N}, row, 4, 2.0, row ? 0.0 : -1.0);
          run_case<float>({left, upper, M, N}, row, 3, -1.0f, 2.0f);
        }
}

TEST(Symm, ThreadCountsAndUnalignedOperands) {
  for (int t : {1, 2, 3, 5, 8, 15})
    for (bool left : {true, false})
      for (bool upper : {true, false}) {
        run_case<double>({left, upper, 161, 97}, false, t, 1.0, 1.0, t % 2, t % 3 == 0 ? 8 : 0);
        run_case<float>({left, upper, 140, 133}, false, t, 1.0f, 0.5f, t % 2 ? 3 : 0,
                        t % 2 ? 4 : 0);
      }
  // 33 threads and a tall, narrow C: empty tiles at the bottom are skipped.
  run_case<double>({true, false, 2113, 32}, false, 33, 1.0, 0.0);
}

// Short last row and depth blocks, and tiles wider than one B panel.
TEST(Symm, PanelsAndShortLastBlocks) {
  for (bool left : {true, false})
    for (bool upper : {true, false}) {
      run_case<double>({left, upper, 255, 40}, false, 1, 1.0, 1.0);
      run_case<float>({left, upper, 129, 131}, false, 1, 1.0f, 1.0f);
      run_case<double>({left, upper, 40, 1030}, false, 1, 1.0, 0.0);
    }
}

TEST(Symm, TrivialCases) {
  Mat<double> A = symmetric<double>(40, true, 0, 0, 1), B(40, 40, 40), C(40, 40, 40);
  qmtest::fill_ints(B, 2), qmtest::fill_ints(C, 3);
  for (int j = 0; j < 40; ++j) C.set(j, j, NAN);
  C.buf.snapshot();
  // alpha 0, beta 1: untouched (A and B not even read: pass null).
  qm::l3::symm_mt<double>(CblasLeft, CblasUpper, 40, 40, 0.0, nullptr, 40, nullptr, 40, 1.0,
                          C.data(), 40, 4);
  EXPECT_TRUE(C.buf.only_changed({}));
  qm::l3::symm_mt<double>(CblasLeft, CblasUpper, 0, 40, 1.0, nullptr, 40, nullptr, 40, 0.0,
                          C.data(), 40, 4);
  EXPECT_TRUE(C.buf.only_changed({}));
  // alpha 0, beta 0: zeros, NaN included; alpha 0, beta 3: scaled.
  qm::l3::symm_mt<double>(CblasRight, CblasLower, 40, 40, 0.0, nullptr, 40, nullptr, 40, 0.0,
                          C.data(), 40, 4);
  for (int j = 0; j < 40; ++j)
    for (int i = 0; i < 40; ++i) ASSERT_EQ(C.get(i, j), 0.0);
  // A NaN alpha is a product.
  qm::l3::symm_mt<double>(CblasLeft, CblasUpper, 40, 40, NAN, A.data(), 40, B.data(), 40, 0.0,
                          C.data(), 40, 4);
  EXPECT_TRUE(std::isnan(C.get(3, 5)));
}

// No workspace at all: every tile is reported and still computed, the
// stored triangle read for the unpacked product too (NaN in the other).
TEST(Symm, FailedWorkspaceIsReported) {
  for (bool left : {true, false})
    for (bool upper : {true, false}) {
      qmtest::ErrorRecorder rec;
      {
        qmtest::FailAllocations fail;
        run_case<double>({left, upper, 64, 70}, false, 4, 2.0, 1.0);
        run_case<float>({left, upper, 20, 9}, false, 1, 1.0f, 0.0f);
      }
      ASSERT_FALSE(rec.calls().empty());
      for (const auto &call : rec.calls())
        EXPECT_TRUE(call == qmtest::positional("BLAS/Tuned/Packed Level 3/dsymm_repack", 0) ||
                    call == qmtest::positional("BLAS/Tuned/Packed Level 3/ssymm_repack", 0));
    }
}

// The symmetric packers write what the general packers write from a full
// symmetric copy, for blocks on either side of the diagonal and across it,
// odd depths and leftover rows and columns; NaN in the unstored triangle
// never reaches a panel.
template <class T>
void packers_match() {
  const auto &ks = qm::kernels::active_set<T>();
  const int n = 37;
  for (bool upper : {true, false}) {
    Mat<T> A = symmetric<T>(n, upper, 1, 0, 9);
    Mat<T> F(n, n, n);  // the full matrix
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) F.set(i, j, s_at(A, upper, i, j));
    const T *a = A.data();
    const qm::idx la = A.ld;
    for (int r0 : {0, 3, 8, 20})
      for (int c0 : {0, 1, 6, 16})
        for (int rows : {1, 4, 7, 12})
          for (int cols : {1, 5, 8, 13})
            for (int aligned : {0, 1}) {
              if (r0 + rows > n || c0 + cols > n) continue;
              if (aligned && (rows % ks.mr || cols % ks.nr)) continue;
              SCOPED_TRACE(::testing::Message() << "upper=" << upper << " r0=" << r0 << " c0="
                                                << c0 << " " << rows << "x" << cols);
              std::vector<T> got(4096, T(-7)), want(4096, T(-7));
              // A form: rows x depth block at (r0, c0).
              ks.pack_sym_a[upper][aligned](rows, cols, r0, c0, a + r0 + c0 * la, a + c0 + r0 * la,
                                            A.ld, got.data());
              ks.pack_a[0][aligned](rows, cols, F.data() + r0 + c0 * n, n, want.data());
              for (std::size_t i = 0; i < got.size(); ++i)
                if (!(got[i] == want[i])) FAIL() << "A form, element " << i;
              // B form: depth x columns block at (r0, c0), scaled.
              std::fill(got.begin(), got.end(), T(-7)), std::fill(want.begin(), want.end(), T(-7));
              ks.pack_sym_b[upper][aligned](rows, cols, r0, c0, a + r0 + c0 * la, a + c0 + r0 * la,
                                            A.ld, got.data(), T(3));
              ks.pack_b[0][aligned](rows, cols, F.data() + r0 + c0 * n, n, want.data(), T(3));
              for (std::size_t i = 0; i < got.size(); ++i)
                if (!(got[i] == want[i])) FAIL() << "B form, element " << i;
            }
  }
}

TEST(Symm, PackersMatchFullCopy) {
  packers_match<double>();
  packers_match<float>();
}

}  // namespace
