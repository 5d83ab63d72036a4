// cblas_sger and its driver TVX_sger: A := alpha*x*y' + A.
#include <algorithm>
#include <cstdint>

#include "frame/check_reports.h"
#include "frame/error.h"
#include "kernels/vector_contract.h"
#include "level1/vector.h"
#include "level2/checks.h"
#include "level2/gemv.h"
#include "platform/workspace.h"

namespace {

// The C entry checks its arguments, resolves both vectors to their first elements and turns a
// row-major call into the update of the transpose. The driver folds alpha into a workspace copy of
// one vector, or copies neither when alpha is 1 and x has unit stride, then updates A in strips of
// at most kChunk rows through the wide kernel or the baseline one. A refused buffer is reported
// before A is touched.
constexpr int kChunk = 2368;
constexpr qm::FailureSite kYBuffer{"BLAS/Tuned/Level 2/Single/Intel/TVX_ger", "vx", 91};
constexpr qm::FailureSite kXBuffer{"BLAS/Tuned/Level 2/Single/Intel/TVX_ger", "vx", 107};

}  // namespace

void TVX_sger(int M, int N, float alpha, const float *X, int incX, const float *Y, int incY,
              float *A, int lda) {
  using qm::idx;
  if (M == 0 || N == 0 || alpha == 0.0f) return;
  // A wide set's columns on unit strides, chunked as the baseline's but
  // never cut at an address.
  const auto wide = qm::kernels::vector_set<float>().ger1;
  const bool fused = wide && incX == 1 && incY == 1;
  // When every column sits at the same offset within 32 bytes, the first
  // chunk has (A mod 32)/4 rows.
  const auto addr = reinterpret_cast<std::uintptr_t>(A);
  idx k = 0;
  if (!fused && (static_cast<idx>(lda) * 4) % 32 == 0 && addr % 4 == 0 && addr % 32 != 0)
    k = static_cast<idx>(addr % 32) / 4;

  qm::platform::Aligned<float> buf;
  const float *ys = Y;
  int incy = incY;
  bool stage_x = false;
  if (incX == 1 && alpha == 1.0f) {
    // x and y read in place
  } else if (incX == 1 && (M >> 4) > N) {
    // y is scaled once and serves every strip. With M = 1600 and N = 50, 1600 >> 4 = 100 exceeds
    // 50, so 50 floats are copied instead of 1600.
    buf = qm::platform::ws_aligned<float>(static_cast<std::size_t>(N));
    if (!buf) {
      qm::report_internal(kYBuffer);
      return;
    }
    TVX_scpsc(N, alpha, Y, incY, buf.data, 1);
    ys = buf.data;
    incy = 1;
  } else {
    // Room for one strip is enough, as the buffer is refilled for each: a first strip of k rows
    // has at most 7, and the others are capped by kChunk and the rows left.
    buf = qm::platform::ws_aligned<float>(static_cast<std::size_t>(std::min(M, kChunk)));
    if (!buf) {
      qm::report_internal(kXBuffer);
      return;
    }
    stage_x = true;
  }

  const idx m = M;
  idx mb = k != 0 ? std::min<idx>(k, m) : std::min<idx>(m, kChunk);
  // i0 advances by the old mb before the next mb is computed. With 5000 rows and k = 0 the strips
  // have 2368, 2368 and 264 rows.
  for (idx i0 = 0; i0 < m; i0 += mb, mb = std::min<idx>(m - i0, kChunk)) {
    const float *xs = X + i0 * incX;
    if (stage_x) {
      TVX_scpsc(static_cast<int>(mb), alpha, xs, incX, buf.data, 1);
      xs = buf.data;
    }
    if (fused) wide(static_cast<int>(mb), N, xs, ys, A + i0, lda);
    else TVX_sger1_a1_x1_yX(static_cast<int>(mb), N, 1.0f, xs, 1, ys, incy, A + i0, lda);
  }
  qm::platform::ws_free(buf.raw);
}

QM_API void cblas_sger(const enum CBLAS_ORDER Order, const int M, const int N, const float alpha,
                       const float *X, const int incX, const float *Y, const int incY, float *A,
                       const int lda) {
  using namespace qm::l2;
  const Args a{.order = Order, .m = M, .n = N, .lda = lda, .incx = incX, .incy = incY};
  if (!passes_printed(kGer, a, "cblas_sger")) return;
  const float *x = qm::first_element(X, M, incX);
  const float *y = qm::first_element(Y, N, incY);
  if (Order == CblasColMajor) TVX_sger(M, N, alpha, x, incX, y, incY, A, lda);
  else TVX_sger(N, M, alpha, y, incY, x, incX, A, lda);
}
