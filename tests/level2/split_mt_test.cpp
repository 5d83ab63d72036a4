// The work-queue splits of cblas_dgemv and cblas_dger at and around their
// thresholds, and of the wide sets' dtrsv, dtrmv, dtpmv and dtpsv updates,
// products by blocks (?trmv, ?tpmv from N 256 on) and symmetric products
// (SYMV, SPMV in column pieces from N 256 on), give
// the serial path's bits, whatever the thread count
// (QUELMOR_MAXIMUM_THREADS 1, 3 and 100000, each in a fresh process): the
// baseline's against its model, and the kernel set this processor chooses
// against itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <cstdio>
#include <string>
#include <vector>

#include <quelmor/quelmor.h>

#include "models.h"
#include "support/child.h"
#include "support/thread_counts.h"
#include "support/guarded.h"
#include "support/reference.h"
#include "support/vector_sets.h"

namespace {

struct SplitCase {
  int order, trans, m, n, incx, incy, lda_extra;
};

// rows*cols 65536 (serial) and 65537 or more (split); fewer than 129
// outputs stay serial whatever the size.
const SplitCase kGemvCases[] = {
    {CblasRowMajor, CblasNoTrans, 256, 256, 1, 1, 0},   // 65536: serial
    {CblasRowMajor, CblasNoTrans, 129, 509, 1, 1, 0},   // split in 32 row chunks
    {CblasRowMajor, CblasNoTrans, 65537, 1, 1, 1, 0},   // 65537 products, one column
    {CblasRowMajor, CblasNoTrans, 128, 1000, 1, 1, 0},  // 128 outputs: serial
    {CblasRowMajor, CblasNoTrans, 200, 400, -2, 3, 1},  // strided, odd lda
    {CblasColMajor, CblasTrans, 400, 200, 1, -1, 0},
    {CblasColMajor, CblasNoTrans, 1000, 100, 1, 1, 0},  // 16 column chunks
    {CblasColMajor, CblasNoTrans, 129, 509, 2, -1, 1},
    {CblasRowMajor, CblasTrans, 509, 129, 1, 1, 1},
    {CblasColMajor, CblasNoTrans, 129, 508, 1, 1, 0},   // 65532: serial
    {CblasColMajor, CblasNoTrans, 1, 65537, 1, 1, 0},   // one output: serial
};

// rows*cols 65535 (serial) and 65536 or more (grid); the general loop for
// strided v; grids shaped by the thread count (column parts grow for few rows).
const SplitCase kGerCases[] = {
    {CblasRowMajor, 0, 256, 256, 1, 1, 0},   // 65536: grid
    {CblasRowMajor, 0, 255, 257, 1, 1, 0},   // 65535: serial
    {CblasColMajor, 0, 300, 300, 1, 1, 1},   // odd lda
    {CblasRowMajor, 0, 10, 10000, 1, 1, 0},  // 2 x 4 with 8 threads, up to 2 x 128
    {CblasRowMajor, 0, 1, 65536, -1, 1, 0},  // one row: only column parts
    {CblasRowMajor, 0, 258, 255, 1, 1, 1},
    {CblasColMajor, 0, 300, 300, 1, 2, 0},   // strided v: general loop
    {CblasRowMajor, 0, 65536, 8, 2, 1, 0},   // many rows, the fewest fast columns
};

std::uint64_t fnv(const std::vector<double> &v, std::uint64_t h) {
  const auto *p = reinterpret_cast<const unsigned char *>(v.data());
  for (std::size_t i = 0; i < v.size() * sizeof(double); ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// Strides of x and y for the symmetric products.
const int kSymIncs[][2] = {{1, 1}, {-2, 3}};

// Runs every case; prints one hash of all results; exit code 1 when a
// result differs from the model of the serial path (with_model).
int run_cases(bool with_model) {
  std::uint64_t h = 1469598103934665603ull;
  int bad = 0;
  for (const SplitCase &c : kGemvCases) {
    const bool plain = c.trans == CblasNoTrans;
    const int leny = plain ? c.m : c.n, lenx = plain ? c.n : c.m;
    const int lda = (c.order == CblasColMajor ? c.m : c.n) + c.lda_extra;
    const int cols = c.order == CblasColMajor ? c.n : c.m;
    const auto a = qmtest::random_vector<double>(static_cast<std::size_t>(lda) * cols, 81);
    const auto x = qmtest::random_vector<double>(qmtest::strided_span(lenx, c.incx), 82);
    auto y = qmtest::random_vector<double>(qmtest::strided_span(leny, c.incy), 83);
    for (double beta : {0.0, 1.0, -0.5}) {
      auto want = y;
      qmmodel::dgemv(c.order, c.trans, c.m, c.n, 1.5, a.data(), lda, x.data(), c.incx, beta,
                     want.data(), c.incy);
      auto got = y;
      cblas_dgemv(CBLAS_ORDER(c.order), CBLAS_TRANSPOSE(c.trans), c.m, c.n, 1.5, a.data(), lda,
                  x.data(), c.incx, beta, got.data(), c.incy);
      if (with_model && std::memcmp(got.data(), want.data(), got.size() * sizeof(double)) != 0) {
        std::fprintf(stderr, "dgemv %d %d %d %d beta %g differs\n", c.order, c.trans, c.m, c.n, beta);
        bad = 1;
      }
      h = fnv(got, h);
    }
  }
  for (const SplitCase &c : kGerCases) {
    const int lda = (c.order == CblasColMajor ? c.m : c.n) + c.lda_extra;
    const int cols = c.order == CblasColMajor ? c.n : c.m;
    const auto a = qmtest::random_vector<double>(static_cast<std::size_t>(lda) * cols, 91);
    const auto x = qmtest::random_vector<double>(qmtest::strided_span(c.m, c.incx), 92);
    const auto y = qmtest::random_vector<double>(qmtest::strided_span(c.n, c.incy), 93);
    auto want = a, got = a;
    qmmodel::dger(c.order, c.m, c.n, -0.75, x.data(), c.incx, y.data(), c.incy, want.data(), lda);
    cblas_dger(CBLAS_ORDER(c.order), c.m, c.n, -0.75, x.data(), c.incx, y.data(), c.incy,
               got.data(), lda);
    if (with_model && std::memcmp(got.data(), want.data(), got.size() * sizeof(double)) != 0) {
      std::fprintf(stderr, "dger %d %d %d differs\n", c.order, c.m, c.n);
      bad = 1;
    }
    h = fnv(got, h);
  }
  // Solves past the long-run blocks: a wide set shares their updates out
  // over the threads (updates of 65536 products or more); its transposed
  // solves walk by leaves up to 1024 and by blocks of 64 past it.
  for (int n : {1000, 1024, 1025, 2100})
    for (int uplo : {CblasUpper, CblasLower})
      for (int trans : {CblasNoTrans, CblasTrans})
        for (int incx : {1, -2}) {
          auto a = qmtest::random_vector<double>(static_cast<std::size_t>(n) * n, 94);
          for (double &e : a) e /= n;  // a dominant diagonal keeps x finite
          for (int j = 0; j < n; ++j) a[j + static_cast<std::size_t>(j) * n] = 1.0;
          auto x = qmtest::random_vector<double>(qmtest::strided_span(n, incx), 95);
          cblas_dtrsv(CblasColMajor, CBLAS_UPLO(uplo), CBLAS_TRANSPOSE(trans), CblasNonUnit, n, a.data(), n,
                      x.data(), incx);
          h = fnv(x, h);
          // The products, and packed products and solves, on the same triangle.
          std::vector<double> ap;
          for (int j = 0; j < n; ++j)
            for (int i = uplo == CblasUpper ? 0 : j; i < (uplo == CblasUpper ? j + 1 : n); ++i)
              ap.push_back(a[i + static_cast<std::size_t>(j) * n]);
          const auto u = CBLAS_UPLO(uplo);
          const auto t = CBLAS_TRANSPOSE(trans);
          for (int form = 0; form < 3; ++form) {
            x = qmtest::random_vector<double>(qmtest::strided_span(n, incx), 96 + form);
            if (form == 0) cblas_dtrmv(CblasColMajor, u, t, CblasNonUnit, n, a.data(), n, x.data(), incx);
            else if (form == 1) cblas_dtpmv(CblasColMajor, u, t, CblasNonUnit, n, ap.data(), x.data(), incx);
            else cblas_dtpsv(CblasColMajor, u, t, CblasNonUnit, n, ap.data(), x.data(), incx);
            h = fnv(x, h);
          }
        }
  // A wide set's products by blocks: one thread below order 362, shared
  // from there; both precisions, every option, each stride sign.
  for (int n : {300, 449, 1500})
    for (int uplo : {CblasUpper, CblasLower}) {
      auto a = qmtest::random_vector<double>(static_cast<std::size_t>(n) * n, 101);
      for (double &e : a) e /= n;
      std::vector<double> ap;
      for (int j = 0; j < n; ++j)
        for (int i = uplo == CblasUpper ? 0 : j; i < (uplo == CblasUpper ? j + 1 : n); ++i)
          ap.push_back(a[i + static_cast<std::size_t>(j) * n]);
      const std::vector<float> af(a.begin(), a.end()), apf(ap.begin(), ap.end());
      const auto u = CBLAS_UPLO(uplo);
      for (auto t : {CblasNoTrans, CblasTrans})
        for (auto d : {CblasNonUnit, CblasUnit})
          for (int incx : {1, -2})
            for (int form = 0; form < 4; ++form) {
              auto x = qmtest::random_vector<double>(qmtest::strided_span(n, incx), 102 + form);
              std::vector<float> xf(x.begin(), x.end());
              if (form == 0) cblas_dtrmv(CblasColMajor, u, t, d, n, a.data(), n, x.data(), incx);
              else if (form == 1) cblas_dtpmv(CblasColMajor, u, t, d, n, ap.data(), x.data(), incx);
              else if (form == 2) cblas_strmv(CblasColMajor, u, t, d, n, af.data(), n, xf.data(), incx);
              else cblas_stpmv(CblasColMajor, u, t, d, n, apf.data(), xf.data(), incx);
              if (form >= 2) x.assign(xf.begin(), xf.end());
              h = fnv(x, h);
            }
    }
  for (bool dbl : {false, true})
    for (bool packed : {false, true})
      for (int n : {255, 256, 700})
        for (int uplo : {CblasUpper, CblasLower})
          for (const auto &inc : kSymIncs)
            for (double beta : {0.0, -0.5}) {
              const auto a = qmtest::random_vector<double>(static_cast<std::size_t>(n) * n, 96);
              std::vector<double> ap;
              for (int j = 0; j < n; ++j)
                for (int i = uplo == CblasLower ? j : 0; i <= (uplo == CblasLower ? n - 1 : j); ++i)
                  ap.push_back(a[i + static_cast<std::size_t>(j) * n]);
              const auto x = qmtest::random_vector<double>(qmtest::strided_span(n, inc[0]), 97);
              auto y = qmtest::random_vector<double>(qmtest::strided_span(n, inc[1]), 98);
              const auto u = CBLAS_UPLO(uplo);
              if (dbl) {
                if (packed) cblas_dspmv(CblasColMajor, u, n, 1.5, ap.data(), x.data(), inc[0], beta, y.data(), inc[1]);
                else cblas_dsymv(CblasColMajor, u, n, 1.5, a.data(), n, x.data(), inc[0], beta, y.data(), inc[1]);
              } else {
                const std::vector<float> af(a.begin(), a.end()), apf(ap.begin(), ap.end()), xf(x.begin(), x.end());
                std::vector<float> yf(y.begin(), y.end());
                if (packed) cblas_sspmv(CblasColMajor, u, n, 1.5f, apf.data(), xf.data(), inc[0], float(beta), yf.data(), inc[1]);
                else cblas_ssymv(CblasColMajor, u, n, 1.5f, af.data(), n, xf.data(), inc[0], float(beta), yf.data(), inc[1]);
                y.assign(yf.begin(), yf.end());
              }
              h = fnv(y, h);
            }
  std::printf("%llx", static_cast<unsigned long long>(h));
  return bad;
}

QM_CHILD_SCENARIO(splits_match_serial) {
  const qmtest::BaselineVectors baseline;
  return run_cases(true);
}
QM_CHILD_SCENARIO(splits_on_chosen_set) { return run_cases(false); }

void same_bits_for_every_thread_count(const char *scenario) {
  qmtest::same_output_for_thread_counts(scenario, {"1", "3", "100000"});
}

TEST(Splits, BitIdenticalToSerialForAnyThreadCount) { same_bits_for_every_thread_count("splits_match_serial"); }
TEST(Splits, ChosenSetGivesTheSameBitsForAnyThreadCount) {
  same_bits_for_every_thread_count("splits_on_chosen_set");
}

}  // namespace
