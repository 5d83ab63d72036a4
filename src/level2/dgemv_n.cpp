// Double-precision column GEMV kernels y := A*x + beta*y (TVX_dgemvN_*).
//
// Assumptions: unit strides, alpha 1, elements at any 4-byte boundary
// (memcpy access), N >= 0. The main step takes four columns over the rows
// 0..M16-1 (M >= 32): row i adds its four products one at a time starting
// with column i mod 4. Fewer rows go through
// one dot product per row, fewer than four columns through a short formula.
// The b0 and bX members do the first four columns with their beta case and
// leave the rest to the b1 member.
#include "common/prefetch.h"
#include "common/unaligned.h"
#include "frame/error.h"
#include "level1/vector.h"
#include "level2/gemv.h"
#include "simd/sse3.h"

namespace qm::l2 {
namespace {

// A number of columns the member cannot take.
template <Sc B>
constexpr FailureSite kBadN{"BLAS/Tuned/Level 2/Double/Intel/TVX_dgemvN_b0", "!N", 419};
template <>
constexpr FailureSite kBadN<Sc::One>{"BLAS/Tuned/Level 2/Double/Intel/TVX_dgemvN_b1", "!N", 419};
template <>
constexpr FailureSite kBadN<Sc::Gen>{"BLAS/Tuned/Level 2/Double/Intel/TVX_dgemvN_bX", "!N", 419};

// The four-column step over rows 0..M16-1, each row starting at column
// i mod 4. Rows go four at a time in two vectors: the lanes of one vector
// are rows whose start columns differ by one, so step k of the pair that
// starts at column s takes lane 0 from column s+k and lane 1 from column
// s+k+1 (mod 4), and every row still adds its four products in its order.
template <Sc B>
void four_rotated(idx m16, const double *A, idx ld, const double *X, double beta, double *Y) {
  using S = simd::Simd<simd::Baseline, double>;
  const double *a[4] = {A, A + ld, A + 2 * ld, A + 3 * ld};
  const double x[4] = {qm::ld(X), qm::ld(X + 1), qm::ld(X + 2), qm::ld(X + 3)};
  S::V xp[4];  // (x[k], x[k+1]) for step k of a pair starting at column 0
  for (int k = 0; k < 4; ++k) xp[k] = S::set(x[k], x[(k + 1) % 4]);
  const S::V bv = S::splat(beta);
  auto start = [&](const double *y) {
    if constexpr (B == Sc::Zero) return S::zero();
    else if constexpr (B == Sc::One) return S::loadu(y);
    else return S::mul(bv, S::loadu(y));
  };
  for (idx i = 0; i < m16; i += 4) {
    if (i % 8 == 0)
      for (int c = 0; c < 4; ++c) prefetch_t0(a[c] + i, 512);
    S::V lo[4], hi[4];
    for (int c = 0; c < 4; ++c) {
      lo[c] = S::loadu(a[c] + i);
      hi[c] = S::loadu(a[c] + i + 2);
    }
    S::V s0 = start(Y + i), s1 = start(Y + i + 2);
    for (int k = 0; k < 4; ++k) {
      const int c0 = k, c1 = (k + 2) % 4;
      s0 = S::add(s0, S::mul(S::low_high(lo[c0], lo[(c0 + 1) % 4]), xp[c0]));
      s1 = S::add(s1, S::mul(S::low_high(hi[c1], hi[(c1 + 1) % 4]), xp[c1]));
    }
    S::storeu(Y + i, s0);
    S::storeu(Y + i + 2, s1);
  }
}

// Fewer than 32 rows: one dot product per row, y := dot (b0), y + dot (b1),
// y*beta + dot (bX).
template <Sc B>
void gemvMlt8(idx m, int n, const double *A, int lda, const double *X, double beta, double *Y) {
  for (idx i = 0; i < m; ++i) {
    const double d = TVX_ddot(n, A + i, lda, X, 1);
    qm::st(Y + i, with_dot<B>(qm::ld(Y + i), beta, d));
  }
}

// b1 with fewer than four columns. N = 4 would be silently skipped, so only
// 0..3 are accepted.
void gemvNle4(idx m, int n, const double *A, idx ld, const double *X, double *Y) {
  if (n < 0 || n > 3) {
    qm::report_internal(kBadN<Sc::One>);
    return;
  }
  const double *a0 = A, *a1 = A + ld, *a2 = A + 2 * ld;
  const double x0 = n > 0 ? qm::ld(X) : 0, x1 = n > 1 ? qm::ld(X + 1) : 0,
               x2 = n > 2 ? qm::ld(X + 2) : 0;
  switch (n) {
    case 1: TVX_daxpy(static_cast<int>(m), x0, A, 1, Y, 1); break;
    case 2:
      for (idx i = 0; i < m; ++i) {
        const double p = qm::ld(a0 + i) * x0 + qm::ld(a1 + i) * x1;
        qm::st(Y + i, p + qm::ld(Y + i));
      }
      break;
    case 3:
      for (idx i = 0; i < m; ++i) {
        const double p = (qm::ld(a0 + i) * x0 + qm::ld(a1 + i) * x1) + qm::ld(a2 + i) * x2;
        qm::st(Y + i, p + qm::ld(Y + i));
      }
      break;
    default: break;
  }
}

// The whole kernel of each member. b1 takes any N >= 0; b0 and bX apply
// their beta case with the first four columns and hand the rest to b1.
template <Sc B>
void gemv32x4(int M, int N, const double *A, int lda, const double *X, double beta, double *Y);

template <>
void gemv32x4<Sc::One>(int M, int N, const double *A, int lda, const double *X, double,
                       double *Y) {
  const idx m = M, ld = lda;
  if (N < 4) {
    if (m > 0) gemvNle4(m, N, A, ld, X, Y);
    return;
  }
  if (m < 32) {
    gemvMlt8<Sc::One>(m, N, A, lda, X, 0.0, Y);
    return;
  }
  const idx m16 = m - m % 16, groups = N / 4;
  for (idx g = 0; g < groups; ++g) {
    four_rotated<Sc::One>(m16, A + 4 * g * ld, ld, X + 4 * g, 0.0, Y);
    if (m16 < m) gemvMlt8<Sc::One>(m - m16, 4, A + 4 * g * ld + m16, lda, X + 4 * g, 0.0, Y + m16);
  }
  if (N % 4 != 0) gemvNle4(m, N % 4, A + 4 * groups * ld, ld, X + 4 * groups, Y);
}

template <Sc B>
void gemv32x4(int M, int N, const double *A, int lda, const double *X, double beta, double *Y) {
  const idx m = M, ld = lda;
  if (N < 0) {
    qm::report_internal(kBadN<B>);
    return;
  }
  if (m <= 0) return;
  const double *a0 = A, *a1 = A + ld, *a2 = A + 2 * ld;
  if (N < 4) {
    const double x0 = N > 0 ? qm::ld(X) : 0, x1 = N > 1 ? qm::ld(X + 1) : 0,
                 x2 = N > 2 ? qm::ld(X + 2) : 0;
    switch (N) {
      case 0:
        // y := beta*y with nothing to add: b0 zeroes, bX scales.
        if constexpr (B == Sc::Zero) TVX_dzero(M, Y, 1);
        else TVX_dscal(M, beta, Y, 1);
        break;
      case 1:
        if constexpr (B == Sc::Zero) TVX_dcpsc(M, x0, A, 1, Y, 1);
        else TVX_daxpby(M, x0, A, 1, beta, Y, 1);
        break;
      case 2:
        for (idx i = 0; i < m; ++i) {
          const double u0 = qm::ld(a0 + i) * x0, u1 = qm::ld(a1 + i) * x1;
          if constexpr (B == Sc::Zero) qm::st(Y + i, u0 + u1);
          else qm::st(Y + i, (beta * qm::ld(Y + i) + u0) + u1);
        }
        break;
      default:
        for (idx i = 0; i < m; ++i) {
          const double u0 = qm::ld(a0 + i) * x0, u1 = qm::ld(a1 + i) * x1, u2 = qm::ld(a2 + i) * x2;
          if constexpr (B == Sc::Zero) qm::st(Y + i, (u0 + u1) + u2);
          else qm::st(Y + i, ((beta * qm::ld(Y + i) + u0) + u1) + u2);
        }
        break;
    }
    return;
  }
  if (m < 32) {
    gemvMlt8<B>(m, N, A, lda, X, beta, Y);
    return;
  }
  const idx m16 = m - m % 16;
  four_rotated<B>(m16, A, ld, X, beta, Y);
  gemvMlt8<B>(m - m16, 4, A + m16, lda, X, beta, Y + m16);
  if (N > 4) gemv32x4<Sc::One>(M, N - 4, A + 4 * ld, lda, X + 4, 1.0, Y);
}

}  // namespace
}  // namespace qm::l2

using qm::Sc;

QM_GEMV_ENTRY(TVX_dgemvN_a1_x1_b0_y1, double, qm::l2::gemv32x4<Sc::Zero>)
QM_GEMV_ENTRY(TVX_dgemvN_a1_x1_b1_y1, double, qm::l2::gemv32x4<Sc::One>)
QM_GEMV_ENTRY(TVX_dgemvN_a1_x1_bX_y1, double, qm::l2::gemv32x4<Sc::Gen>)
