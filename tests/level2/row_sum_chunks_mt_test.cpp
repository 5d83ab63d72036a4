// cblas_dgemv's row sums (column-major NoTrans) in fixed chunks of columns
// on the wide sets: the bits of every element follow the scalar model of
// the chunked order (chunk 0 fused into y, every later chunk from zero and
// then added), whether the partials are held whole, in short segments, or
// on the stack after a refused workspace; nothing outside y changes and
// no error is reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <quelmor/quelmor.h>

#include "common/stride.h"
#include "kernels/vector_contract.h"
#include "level2/row_sum_chunks.h"
#include "support/alloc_fail.h"
#include "support/guarded.h"
#include "support/recorder.h"
#include "support/reference.h"

namespace {

struct ChunkCase {
  int m, n, incx, incy, lda_extra;
};

// m is y's length, n the columns of A (the rows the chunks cut).
const ChunkCase kCases[] = {
    {300, 257, 1, 1, 0},     // two chunks, the last of one column
    {1000, 700, 1, 1, 1},    // three chunks, odd lda
    {129, 4097, 1, 1, 0},    // sixteen chunks of 257 columns
    {700, 600, -2, -3, 0},   // strided x and y
    {1001, 513, 3, 1, 3},    // y's length off every line
    {3000, 300, 1, 2, 0},
    {100, 700, 1, 1, 0},     // y too short to split: the same chunks
    {1, 1000, 2, 1, 0},
};

// y as the chunked order forms it, every step rounded as the kernels do.
std::vector<double> model(const ChunkCase &c, const std::vector<double> &a, int lda, const std::vector<double> &x,
                          std::vector<double> y, double alpha, double beta) {
  const long k = qm::l2::chunk_rows(c.n);
  for (long e = 0; e < c.m; ++e) {
    double &ye = y[qmtest::cblas_offset(c.m, c.incy, e)];
    double v = beta == 0.0 ? 0.0 : beta == 1.0 ? ye : beta * ye;
    for (long r0 = 0; r0 < c.n; r0 += k) {
      double acc = r0 == 0 ? v : 0.0;
      for (long r = r0; r < std::min<long>(c.n, r0 + k); ++r)
        acc = std::fma(a[e + r * static_cast<std::size_t>(lda)], alpha * x[qmtest::cblas_offset(c.n, c.incx, r)], acc);
      v = r0 == 0 ? acc : v + acc;
    }
    ye = v;
  }
  return y;
}

enum class Path { Whole, Segments, Refused };

class RowSumChunks : public ::testing::TestWithParam<const char *> {
 protected:
  void SetUp() override {
    set_ = qm::kernels::vector_set_named<double>(GetParam());
    if (!set_) GTEST_SKIP() << GetParam() << " not on this processor";
    qm::kernels::select_vector_set_for_testing<double>(set_);
  }
  void TearDown() override { qm::kernels::select_vector_set_for_testing<double>(nullptr); }
  const qm::kernels::VectorSet<double> *set_ = nullptr;
};

TEST_P(RowSumChunks, EveryPathGivesTheModelsBits) {
  const double alpha = -1.25;
  for (const ChunkCase &c : kCases) {
    const int lda = c.m + c.lda_extra;
    const auto a = qmtest::random_vector<double>(static_cast<std::size_t>(lda) * c.n, 61);
    const auto x = qmtest::random_vector<double>(qmtest::strided_span(c.n, c.incx), 62);
    const auto y0 = qmtest::random_vector<double>(qmtest::strided_span(c.m, c.incy), 63);
    for (double beta : {0.0, 1.0, 0.5})
      for (Path path : {Path::Whole, Path::Segments, Path::Refused}) {
        SCOPED_TRACE(std::to_string(c.m) + " x " + std::to_string(c.n) + " beta " + std::to_string(beta) +
                     " path " + std::to_string(static_cast<int>(path)));
        const auto want = model(c, a, lda, x, y0, alpha, beta);
        qmtest::Guarded<double> y(y0.size(), 8);
        for (std::size_t i = 0; i < y0.size(); ++i) y.set(i, y0[i]);
        y.snapshot();
        qmtest::ErrorRecorder rec;
        if (path == Path::Segments) {
          // Partials of 24 elements at once: y goes in many segments.
          if (beta != 1.0) continue;
          double *y_first = qm::first_element(y.data(), c.m, c.incy);
          qm::l2::row_sums_in_chunks({c.n, c.m, a.data(), lda, qm::first_element(x.data(), c.n, c.incx), c.incx,
                                      y_first, c.incy, alpha},
                                     24);
        } else {
          std::optional<qmtest::FailAllocations> fail;
          if (path == Path::Refused) fail.emplace(0);
          cblas_dgemv(CblasColMajor, CblasNoTrans, c.m, c.n, alpha, a.data(), lda, x.data(), c.incx, beta,
                      y.data(), c.incy);
        }
        EXPECT_TRUE(rec.calls().empty());
        EXPECT_TRUE(y.only_changed(qmtest::strided_indices(c.m, c.incy)));
        long differ = 0;
        for (std::size_t i = 0; i < want.size(); ++i) {
          const double got = y.get(i);
          if (std::memcmp(&got, &want[i], sizeof got) != 0) ++differ;
        }
        EXPECT_EQ(differ, 0);
      }
  }
}

INSTANTIATE_TEST_SUITE_P(WideSets, RowSumChunks, ::testing::Values("avx2", "avx512"));

}  // namespace
