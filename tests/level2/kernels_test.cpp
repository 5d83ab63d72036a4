// The GEMV and GER kernels bit for bit against scalar models of the orders
// of operations they fix; workspace failures and broken invariants.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <cstring>
#include <limits>
#include <vector>

#include <quelmor/quelmor.h>

#include "level2/gemv.h"
#include "support/vector_sets.h"
#include "models.h"
#include "support/alloc_fail.h"
#include "support/guarded.h"
#include "support/recorder.h"
#include "support/reference.h"

namespace {

using qmmodel::B;

template <class T>
using Kernel = GemvKernel<T>;

// Three beta variants of one kernel family, stored in the same order as kBetas, because the tests
// use one index k to pick both the kernel and the beta class of its model. Reordering one without
// the other would compare a kernel with the wrong model branch.
template <class T>
struct KernelSet {
  Kernel<T> k[3];  // b0, b1, bX
};

constexpr B kBetas[] = {B::zero, B::one, B::any};

// Runs kernel and model on the same data; y starts as NaN for b0, which
// must not read it.
template <class T, class Model>
void compare(Kernel<T> kernel, B b, int M, int N, int ylen, int xlen, int lda, Model model) {
  // The N and S families read N columns and the T family reads M, so lda times the larger count
  // covers both: T with M 9, N 100 and lda 102 gets 10200 elements plus 64 spare. With N 0 no
  // product is formed and one column is enough.
  const auto a = qmtest::random_vector<T>(static_cast<std::size_t>(lda) * std::max(1, N == 0 ? 1 : std::max(M, N)) + 64, 31);
  const auto x = qmtest::random_vector<T>(static_cast<std::size_t>(xlen) + 1, 32);
  // One element more than the kernel may write. The comparison loops run up to and including ylen,
  // so a store just past the end shows as a mismatch, and the array is not empty when M is 0.
  auto y0 = qmtest::random_vector<T>(static_cast<std::size_t>(ylen) + 1, 33);
  if (b == B::zero) std::fill(y0.begin(), y0.end(), std::numeric_limits<T>::quiet_NaN());
  auto want = y0, got = y0;
  // The b0 and b1 kernels get this value too, although their model branches ignore it, so a kernel
  // that applied beta in those variants would differ from the model.
  const T beta = T(-0.75);
  model(b, M, N, a.data(), lda, x.data(), beta, want.data());
  kernel(M, N, T(1), a.data(), lda, x.data(), 1, beta, got.data(), 1);
  for (int i = 0; i < ylen + 1; ++i)
    ASSERT_TRUE(qmtest::same_bits(got[i], want[i]))
        << "M " << M << " N " << N << " beta class " << int(b) << " i " << i << " got " << got[i]
        << " want " << want[i];
  // Doubles at 4 mod 8 give the same results; a unit-stride TVX_ddot inside
  // (an odd last column) may take Level 1's path for misaligned vectors,
  // whose order differs, so only the rounding may change.
  if constexpr (std::is_same_v<T, double>) {
    // The shifted copies come from a, x and y0, not from got, so the second run starts from the
    // same input and can be held to the same want.
    qmtest::Guarded<T> as(a.size(), 4), xs(x.size(), 4), ys(y0.size(), 4);
    for (std::size_t i = 0; i < a.size(); ++i) as.set(i, a[i]);
    for (std::size_t i = 0; i < x.size(); ++i) xs.set(i, x[i]);
    for (std::size_t i = 0; i < y0.size(); ++i) ys.set(i, y0[i]);
    kernel(M, N, T(1), as.data(), lda, xs.data(), 1, beta, ys.data(), 1);
    // With xlen 50 and want 0 the allowance is 1e-14 * 51 * 1 = 5.1e-13. For b0 the element at
    // ylen is still NaN, which makes the difference test false, so there the bit comparison alone
    // can pass.
    for (int i = 0; i < ylen + 1; ++i)
      ASSERT_TRUE(qmtest::same_bits(ys.get(i), want[i]) ||
                  std::fabs(ys.get(i) - want[i]) <= 1e-14 * (xlen + 1) * (std::fabs(want[i]) + 1))
          << "4 mod 8: M " << M << " N " << N << " beta class " << int(b) << " i " << i;
  }
}

// The shapes leave rows over after the step and columns over after the groups of four: 13 x 7
// gives the float model 8 stepped rows and 5 tail rows, the double model 12 and 1, and both one
// group of columns plus 3 single ones. With 5 x 0 just the beta step remains.
TEST(Kernels, ColumnSweepsFollowTheirOrder) {
  const KernelSet<float> sN{{TVX_sgemvN_a1_x1_b0_y1, TVX_sgemvN_a1_x1_b1_y1, TVX_sgemvN_a1_x1_bX_y1}};
  const KernelSet<float> sS{{TVX_sgemvS_a1_x1_b0_y1, TVX_sgemvS_a1_x1_b1_y1, TVX_sgemvS_a1_x1_bX_y1}};
  const KernelSet<double> dS{{TVX_dgemvS_a1_x1_b0_y1, TVX_dgemvS_a1_x1_b1_y1, TVX_dgemvS_a1_x1_bX_y1}};
  const int shapes[][2] = {{13, 7}, {8, 4}, {3, 3}, {0, 5}, {16, 9}, {6, 5}, {33, 12}, {5, 0}, {1, 1}, {4, 8}};
  for (auto &s : shapes)
    for (int k = 0; k < 3; ++k) {
      const int M = s[0], N = s[1], lda = M + 3;
      auto fm = [](B b, int m, int n, const float *a, int ld, const float *x, float be, float *y) {
        qmmodel::col_sweep(b, 8, m, n, a, ld, x, be, y);
      };
      auto dm = [](B b, int m, int n, const double *a, int ld, const double *x, double be, double *y) {
        qmmodel::col_sweep(b, 4, m, n, a, ld, x, be, y);
      };
      compare<float>(sN.k[k], kBetas[k], M, N, M, N, lda, fm);
      compare<float>(sS.k[k], kBetas[k], M, N, M, N, lda, fm);
      compare<double>(dS.k[k], kBetas[k], M, N, M, N, lda, dm);
    }
}

// M counts the dot products, one per column of A, and N is their length, so y has M elements and
// lda follows N. The lengths cross the model's switches at 1, 2 to 8, 9, 10 and 32; an M that is
// not a multiple of 4 leaves columns to the dot routine.
TEST(Kernels, SingleDotProductsKeepLoAndHiSums) {
  const KernelSet<float> sT{{TVX_sgemvT_a1_x1_b0_y1, TVX_sgemvT_a1_x1_b1_y1, TVX_sgemvT_a1_x1_bX_y1}};
  for (int M : {1, 3, 4, 5, 6, 9})
    for (int N : {0, 1, 2, 5, 8, 9, 10, 11, 31, 32, 33, 40, 47, 48, 100})
      for (int k = 0; k < 3; ++k)
        compare<float>(sT.k[k], kBetas[k], M, N, M, N, N + 2, qmmodel::sgemv_t);
}

TEST(Kernels, DoubleDotProductsAreSequentialPerColumn) {
  const KernelSet<double> dT{{TVX_dgemvT_a1_x1_b0_y1, TVX_dgemvT_a1_x1_b1_y1, TVX_dgemvT_a1_x1_bX_y1}};
  for (int M : {1, 2, 5, 8, 9, 17})
    for (int N : {0, 1, 2, 15, 16, 31, 32, 33, 50})
      for (int k = 0; k < 3; ++k)
        compare<double>(dT.k[k], kBetas[k], M, N, M, N, N + 1, qmmodel::dgemv_t);
}

// 40 x 6 goes through each stage of the grouped path: rows 0 to 31 take the rotated order, rows 32
// to 39 the dot routine, and columns 4 and 5 are added last. 31 x 5 has too few rows for rotation
// and uses dots alone; 33 x 3 has too few columns for a group.
TEST(Kernels, DoubleColumnsRotateTheirStartingColumn) {
  const KernelSet<double> dN{{TVX_dgemvN_a1_x1_b0_y1, TVX_dgemvN_a1_x1_b1_y1, TVX_dgemvN_a1_x1_bX_y1}};
  // N = 0 included: b0 zeroes y (and never reads it), bX scales it.
  const int shapes[][2] = {{40, 6}, {32, 4}, {31, 5}, {33, 3}, {48, 9}, {64, 13}, {5, 2},
                           {40, 0}, {40, 1}, {40, 2}, {35, 7}, {100, 4}, {100, 5}, {47, 8}};
  for (auto &s : shapes)
    for (int k = 0; k < 3; ++k)
      compare<double>(dN.k[k], kBetas[k], s[0], s[1], s[0], s[1], s[0] + 1, qmmodel::dgemv_n);
}

// cblas_dgemv below the split: even/odd row products and paired row sums,
// with every kernel variant (strided x or y, aligned A and y, odd lda).
TEST(Kernels, DgemvRowKernelsFollowTheirOrder) {
  const qmtest::BaselineVectors baseline;  // the baseline's row kernels
  const int shapes[][2] = {{1, 1}, {3, 5}, {5, 3}, {7, 9}, {64, 33}, {33, 64}, {128, 500}, {500, 128}};
  const int strides[][2] = {{1, 1}, {2, -1}, {-3, 3}, {1, 2}};
  const double scalars[][2] = {{1.5, 0}, {1, 1}, {-2, 0.5}};
  for (int order : {CblasRowMajor, CblasColMajor})
    for (int trans : {CblasNoTrans, CblasTrans})
      for (auto &s : shapes)
        for (auto &st : strides)
          for (auto &sc : scalars)
            for (std::size_t shift : {0, 4, 8, 12})
              for (int extra : {0, 1}) {
                const int M = s[0], N = s[1];
                const bool plain = trans == CblasNoTrans;
                const int leny = plain ? M : N, lenx = plain ? N : M;
                // lda spans one stored line, which is M elements in column-major order and N in
                // row-major. For M 3, N 5 and extra 1 that is 4 or 6.
                const int lda = (order == CblasColMajor ? M : N) + extra;
                const int cols = order == CblasColMajor ? N : M;
                qmtest::Guarded<double> a(static_cast<std::size_t>(lda) * cols, shift);
                qmtest::Guarded<double> y(qmtest::strided_span(leny, st[1]), shift);
                const auto av = qmtest::random_vector<double>(a.size(), 41);
                const auto x = qmtest::random_vector<double>(qmtest::strided_span(lenx, st[0]), 42);
                const auto yv = qmtest::random_vector<double>(y.size(), 43);
                for (std::size_t i = 0; i < a.size(); ++i) a.set(i, av[i]);
                for (std::size_t i = 0; i < y.size(); ++i) y.set(i, yv[i]);
                // The model works on unshifted copies of the same values, so one expected result
                // has to hold for all four shifts: the choice of an alignment path must not change
                // the rounding.
                auto want = yv;
                qmmodel::dgemv(order, trans, M, N, sc[0], av.data(), lda, x.data(), st[0], sc[1],
                               want.data(), st[1]);
                cblas_dgemv(CBLAS_ORDER(order), CBLAS_TRANSPOSE(trans), M, N, sc[0], a.data(), lda,
                            x.data(), st[0], sc[1], y.data(), st[1]);
                for (std::size_t i = 0; i < y.size(); ++i)
                  ASSERT_TRUE(qmtest::same_bits(y.get(i), want[i]))
                      << "order " << order << " trans " << trans << " M " << M << " N " << N
                      << " inc " << st[0] << "," << st[1] << " shift " << shift << " lda+" << extra;
              }
}

// cblas_dger below the split: every path (tile kernels with their peels,
// the general loop) updates each element as a + (u*alpha)*v.
TEST(Kernels, DgerUpdatesEachElementTheSameWay) {
  const qmtest::BaselineVectors baseline;  // the baseline's row kernels
  const int shapes[][2] = {{5, 7}, {8, 8}, {9, 33}, {33, 9}, {200, 300}, {1, 40}};
  const int strides[][2] = {{1, 1}, {1, 2}, {-1, 1}, {2, -1}};
  for (int order : {CblasRowMajor, CblasColMajor})
    for (auto &s : shapes)
      for (auto &st : strides)
        for (std::size_t shift : {0, 4, 8, 12})
          for (int extra : {0, 1}) {
            const int M = s[0], N = s[1];
            const int lda = (order == CblasColMajor ? M : N) + extra;
            const int cols = order == CblasColMajor ? N : M;
            qmtest::Guarded<double> a(static_cast<std::size_t>(lda) * cols, shift);
            qmtest::Guarded<double> x(qmtest::strided_span(M, st[0]), shift);
            const auto av = qmtest::random_vector<double>(a.size(), 51);
            const auto xv = qmtest::random_vector<double>(x.size(), 52);
            const auto y = qmtest::random_vector<double>(qmtest::strided_span(N, st[1]), 53);
            for (std::size_t i = 0; i < a.size(); ++i) a.set(i, av[i]);
            for (std::size_t i = 0; i < x.size(); ++i) x.set(i, xv[i]);
            // Starts as the full array, padding included. With extra 1 each stored line has one
            // element outside the matrix, and the final loop requires its bits to be unchanged.
            auto want = av;
            qmmodel::dger(order, M, N, 1.25, xv.data(), st[0], y.data(), st[1], want.data(), lda);
            cblas_dger(CBLAS_ORDER(order), M, N, 1.25, x.data(), st[0], y.data(), st[1], a.data(), lda);
            for (std::size_t i = 0; i < a.size(); ++i)
              ASSERT_TRUE(qmtest::same_bits(a.get(i), want[i]))
                  << "order " << order << " M " << M << " N " << N << " inc " << st[0] << ","
                  << st[1] << " shift " << shift << " lda+" << extra << " at " << i;
          }
}

template <class T>
void rank1_kernel(void (*k)(int, int, T, const T *, int, const T *, int, T *, int)) {
  for (int M = 1; M <= 10; ++M) {
    const int N = 3, lda = M + 1, incY = -2;
    const auto x = qmtest::random_vector<T>(M, 61);
    // Three elements at stride -2 sit at indexes 6, 4 and 2, so seven are enough; the kernel gets
    // a pointer to index 6 and walks down.
    const auto y = qmtest::random_vector<T>(7, 62);
    auto a = qmtest::random_vector<T>(static_cast<std::size_t>(lda) * N, 63);
    auto want = a;
    const T *y0 = y.data() + 6;  // element 0 of a stride -2 vector
    for (int j = 0; j < N; ++j)
      for (int i = 0; i < M; ++i) want[i + j * lda] = y0[j * incY] * x[i] + want[i + j * lda];
    // At 4 mod 8 too for doubles, where a plain dereference would not do.
    const std::size_t shift = sizeof(T) == 8 ? 4 : 0;
    qmtest::Guarded<T> xs(x.size(), shift), ys(y.size(), shift), as(a.size(), shift);
    for (std::size_t i = 0; i < x.size(); ++i) xs.set(i, x[i]);
    for (std::size_t i = 0; i < y.size(); ++i) ys.set(i, y[i]);
    // Copied before the first call to k, which updates a in place. Done after it, the shifted run
    // would start from updated values and want would no longer apply.
    for (std::size_t i = 0; i < a.size(); ++i) as.set(i, a[i]);
    k(M, N, T(5), x.data(), 7, y0, incY, a.data(), lda);  // alpha and incX are not read
    for (std::size_t i = 0; i < a.size(); ++i) ASSERT_TRUE(qmtest::same_bits(a[i], want[i])) << M;
    k(M, N, T(5), xs.data(), 7, ys.data() + 6, incY, as.data(), lda);
    for (std::size_t i = 0; i < a.size(); ++i)
      ASSERT_TRUE(qmtest::same_bits(as.get(i), want[i])) << M << " shifted";
  }
}
TEST(Kernels, RankOneKernels) {
  rank1_kernel<float>(TVX_sger1_a1_x1_yX);
  rank1_kernel<double>(TVX_dger1_a1_x1_yX);
}

// A failed workspace allocation is reported with the routine's source
// path and leaves y (or A) as it was.
struct FailCase {
  int which;  // 0 TVX_sgemv, 1 TVX_dgemv, 2 TVX_sger
  int ta, M, N, incx, incy;
  double alpha;
  // Allocations let through before one fails: 0 hits the first buffer, 1 the second, as in the
  // cases where y is taken after x.
  long successes;
  const char *path;
};

TEST(Kernels, WorkspaceFailureIsReportedAndWritesNothing) {
  const char *sg = "BLAS/Tuned/Level 2/Single/Intel/TVX_gemv";
  const char *dg = "BLAS/Tuned/Level 2/Double/Intel/TVX_gemv";
  const char *sr = "BLAS/Tuned/Level 2/Single/Intel/TVX_ger";
  // Shape and strides decide which buffer a routine asks for. In TVX_sger the switch is
  // floor(M/16) > N: 100 x 5 gives 6 > 5 and stages y, while 100 x 6 gives 6 > 6, which is false,
  // and stages a chunk of x. That call takes no ta, so its entry is 0.
  const FailCase cases[] = {
      {0, CblasNoTrans, 6, 4, 2, 1, 1, 0, sg},   // x buffer
      {0, CblasNoTrans, 6, 4, 2, 2, 1, 1, sg},   // y buffer after x
      {0, CblasNoTrans, 3, 5, 1, 1, 2, 0, sg},   // y buffer carrying alpha
      {0, CblasTrans, 6, 4, 3, 1, 1, 0, sg},     // x block buffer
      {1, CblasTrans, 6, 4, 1, 2, 2, 0, dg},     // y buffer
      {1, CblasTrans, 40, 10, 1, 1, 3, 0, dg},   // x staged: floor(M/4) >= N
      {1, CblasNoTrans, 6, 4, -1, -1, 1, 1, dg}, // y buffer after x
      // Products a wide set shares out: every buffer is taken before the runs.
      {0, CblasNoTrans, 300, 300, 1, 2, 1, 0, sg},   // y staged whole
      {0, CblasNoTrans, 300, 300, 2, -2, 1, 1, sg},  // y after x
      {0, CblasTrans, 300, 900, -3, 1, 1, 0, sg},    // x staged whole, over two blocks
      {0, CblasTrans, 300, 300, 2, 2, 1, 1, sg},     // y after x
      {2, 0, 100, 5, 1, 1, 2, 0, sr},            // y staged
      {2, 0, 100, 6, 1, 1, 2, 0, sr},            // x chunk staged
  };
  for (const FailCase &c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << c.which << " ta " << c.ta << " M " << c.M);
    // Sized for the largest case, the transposed 300 x 900 one, whose lda of 900 times 300 columns
    // makes 270000 elements.
    const auto a = qmtest::random_vector<float>(300000, 71);
    const auto ad = qmtest::random_vector<double>(4000, 71);
    const auto x = qmtest::random_vector<float>(6000, 72);
    const auto xd = qmtest::random_vector<double>(400, 72);
    auto y = qmtest::random_vector<float>(6000, 73);
    auto yd = qmtest::random_vector<double>(400, 73);
    auto am = a;
    const auto y0 = y;
    const auto yd0 = yd;
    qmtest::ErrorRecorder rec;
    {
      // The braces end the life of this object before the checks, so the failure covers the
      // routine call and not the vectors the checks build.
      qmtest::FailAllocations fail(c.successes);
      // A is M x N plain, N x M transposed.
      const int lda = std::max(50, c.ta == CblasNoTrans ? c.M : c.N);
      // Internal-form vectors: start mid-array so negative strides stay inside.
      const int mid = c.which == 0 ? 3000 : 200;
      if (c.which == 0)
        TVX_sgemv(c.ta, c.M, c.N, float(c.alpha), a.data(), lda, x.data() + mid, c.incx, 0.5f,
                  y.data() + mid, c.incy);
      else if (c.which == 1)
        TVX_dgemv(c.ta, c.M, c.N, c.alpha, ad.data(), lda, xd.data() + mid, c.incx, 0.5,
                  yd.data() + mid, c.incy);
      else
        TVX_sger(c.M, c.N, float(c.alpha), x.data(), c.incx, y.data(), c.incy, am.data(), c.M);
    }
    EXPECT_EQ(rec.calls(), std::vector<qmtest::ErrorCall>{qmtest::positional(c.path, 0)});
    // The arrays are compared whole, whichever routine ran. Beta is 0.5 in both gemv calls, so
    // scaling y before the buffer was obtained would show here.
    EXPECT_TRUE(std::memcmp(y.data(), y0.data(), y.size() * sizeof(float)) == 0);
    EXPECT_TRUE(std::memcmp(yd.data(), yd0.data(), yd.size() * sizeof(double)) == 0);
    EXPECT_TRUE(std::memcmp(am.data(), a.data(), a.size() * sizeof(float)) == 0);
  }
}

// A negative N breaks the precondition of the column kernels and a negative M that of the rank-one
// kernels. Each call must give exactly one report and return with y untouched; the reports are
// compared in call order, so the expected list has to follow the calls.
TEST(Kernels, BrokenInvariantsAreReported) {
  double a[8] = {}, x[8] = {}, y[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  qmtest::ErrorRecorder rec;
  TVX_dgemvN_a1_x1_b0_y1(4, -1, 1, a, 4, x, 1, 0, y, 1);
  TVX_dgemvN_a1_x1_b1_y1(4, -1, 1, a, 4, x, 1, 1, y, 1);
  TVX_dgemvN_a1_x1_bX_y1(4, -1, 1, a, 4, x, 1, 2, y, 1);
  TVX_dger1_a1_x1_yX(-1, 2, 1, x, 1, y, 1, a, 4);
  float af[4] = {}, xf[2] = {}, yf[2] = {};
  TVX_sger1_a1_x1_yX(-1, 2, 1, xf, 1, yf, 1, af, 2);
  EXPECT_EQ(rec.calls(), (std::vector<qmtest::ErrorCall>{
                             qmtest::positional("BLAS/Tuned/Level 2/Double/Intel/TVX_dgemvN_b0", 0),
                             qmtest::positional("BLAS/Tuned/Level 2/Double/Intel/TVX_dgemvN_b1", 0),
                             qmtest::positional("BLAS/Tuned/Level 2/Double/Intel/TVX_dgemvN_bX", 0),
                             qmtest::positional("BLAS/Tuned/Level 2/Double/Intel/TVX_dger1", 0),
                             qmtest::positional("BLAS/Tuned/Level 2/Single/Intel/TVX_sger1", 0)}));
  for (int i = 0; i < 8; ++i) EXPECT_EQ(y[i], i + 1);
}

}  // namespace
