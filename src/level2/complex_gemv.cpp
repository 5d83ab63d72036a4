// The complex GEMV drivers TVX_cgemv and TVX_zgemv: blocks of y (plain and
// conjugate) or of x (transposed), x and y staged in aligned unit-stride
// buffers where needed, alpha applied once, beta by the first kernel call
// that writes each element.
#include <algorithm>
#include <cstdint>

#include "frame/error.h"
#include "kernels/vector_contract.h"
#include "level1/vector.h"
#include "level2/complex_gemv.h"
#include "level2/split.h"
#include "matrix/cvector.h"
#include "platform/workspace.h"

namespace qm::l2c {
namespace {

// A refused staging buffer: reported, y left as it was.
bool refused(const FailureSite &site) {
  report_internal(site);
  return false;
}

template <class C> struct Blocks {
  // MB bounds a block of y in no_trans, NB a block of x in trans.
  static constexpr idx MB = per<C, idx>(1024, 480), NB = per<C, idx>(1036, 511);
  // The Trans x block is shifted to A's offset within 32 bytes when lda
  // keeps every column there (lda*elt a multiple of 32).
  static constexpr idx shift_lda_multiple = per<C, idx>(4, 2);
  static constexpr const char *path = per<C>("BLAS/Tuned/Level 2/Single Complex/Intel/TVX_gemv",
                                             "BLAS/Tuned/Level 2/Double Complex/Intel/TVX_gemv");
};

// A wide set's kernel where it has one (its slots numbered as Fam and Beta).
static_assert(static_cast<int>(Fam::C) == 4 && static_cast<int>(Beta::real) == 3);
// Those kernels keep their order over whole columns, and the hardware
// follows whole columns best: the driver does not cut them.
template <class C> bool whole_columns() { return kernels::vector_set<C>().gemv[0][0] != nullptr; }
// Nor do they follow a cut of y: large products share y out over the
// threads, their work counted in real multiply-adds.
constexpr idx kProductWork = 4;
// Requires whole_columns, so a split call has a single block; the staging code in both drivers
// relies on that.
template <class C> bool splits(idx len, idx depth) { return whole_columns<C>() && l2::gemv_splits(len, kProductWork * depth); }
// Turns the run-time beta class into a kernel: the wide set's slot if filled, otherwise the
// template instance for that class.
template <class C, Fam F> GemvKernel<C> kernel_for(Beta b) {
  if (const GemvKernel<C> k = kernels::vector_set<C>().gemv[static_cast<int>(F)][static_cast<int>(b)]) return k;
  switch (b) {
    case Beta::zero: return gemv_kernel<C, F, Beta::zero>;
    case Beta::one: return gemv_kernel<C, F, Beta::one>;
    case Beta::real: return gemv_kernel<C, F, Beta::real>;
    default: return gemv_kernel<C, F, Beta::any>;
  }
}

// Computes y in blocks of rows, each from the whole of x. Both buffers are obtained before y is
// written, so a refusal leaves y untouched. Buffers from work stay the caller's; others are freed
// here.
template <class C>
bool no_trans(bool conj, int M, int N, C alpha, const C *A, int lda, const C *X, int incX, C beta,
              C *Y, int incY, const GemvWork<C> *work) {
  using D = Blocks<C>;
  const idx m = M, mb = whole_columns<C>() ? m : std::min<idx>(m, D::MB);
  platform::Aligned<C> xb, yb;
  const C *xs = X;
  C alpha1 = alpha;
  // A unit-stride x is still staged when that costs less than staging y. With alpha = 2 and unit
  // strides, M = 1000 and N = 10 scales 10 elements of x and writes y directly; M = 10 and N =
  // 1000 leaves x in place and stages y.
  if (incX != 1 || (!is_one(alpha) && incY == 1 && M >= N)) {
    xb = work ? work->x : platform::ws_aligned<C>(static_cast<std::size_t>(N));
    if (!xb) return refused({D::path, "vx", 72});
    matrix::cpsc(N, &alpha, X, incX, xb.data, 1);
    xs = xb.data;
    // alpha now sits in the staged x; without this reset it would be applied again.
    alpha1 = one<C>();
  }
  const bool direct = incY == 1 && is_one(alpha1);
  // A staged y starts from zero, so the kernel gets a zero beta, and the caller's beta is left to
  // add_staged.
  const Beta bc = direct ? beta_class(beta) : Beta::zero;
  const C beta_k = direct ? beta : zero<C>();
  const GemvKernel<C> kernel = conj ? kernel_for<C, Fam::Nc>(bc) : kernel_for<C, Fam::N>(bc);
  if (!direct) {
    yb = work ? work->y : platform::ws_aligned<C>(static_cast<std::size_t>(mb));
    if (!yb) {
      // The x buffer is released on this path too, unless it belongs to work.
      if (!work) platform::ws_free(xb.raw);
      return refused({D::path, "vy", 87});
    }
  }
  const C unit = one<C>();
  if (splits<C>(m, N)) {
    // One block (mb is m): each run stages its own stretch of y.
    l2::split_lines(Y, incY, m, kProductWork * N, l2::kSumRuns, [&](idx first, idx len) {
      // The runs cover separate rows, so each writes its own part of y and, since mb is m here,
      // its own part of yb.
      const int rows = static_cast<int>(len);
      C *yrun = Y + first * incY;
      kernel(rows, N, &unit, A + first, lda, xs, 1, &beta_k, yb ? yb.data + first : yrun, 1);
      if (yb) add_staged(rows, alpha1, yb.data + first, beta, yrun, incY);
    });
  } else {
    // Each row is in one block, so beta is applied once. Without whole columns, m = 2500 in single
    // complex gives blocks of 1024, 1024 and 452 rows; the staged y is reused, as a zero beta
    // starts it afresh.
    for (idx i0 = 0; i0 < m; i0 += mb) {
      const int rows = static_cast<int>(std::min(mb, m - i0));
      C *yblock = Y + i0 * incY;
      kernel(rows, N, &unit, A + i0, lda, xs, 1, &beta_k, yb ? yb.data : yblock, 1);
      if (yb) add_staged(rows, alpha1, yb.data, beta, yblock, incY);
    }
  }
  if (!work) {
    platform::ws_free(xb.raw);
    platform::ws_free(yb.raw);
  }
  return true;
}

// Computes y from columns of A, cutting x into blocks, so each block contributes to the whole of
// y. That is why a staged y has length M here and not a block length.
template <class C>
bool trans(int TA, int M, int N, C alpha, const C *A, int lda, const C *X, int incX, C beta, C *Y,
           int incY, const GemvWork<C> *work) {
  using D = Blocks<C>;
  constexpr idx elt = sizeof(C);
  const idx n = N, nb = whole_columns<C>() ? n : std::min<idx>(n, D::NB);
  platform::Aligned<C> xb, yb;
  C *xstage = nullptr;
  C alpha1 = alpha;
  // Staging x to carry alpha needs y about four times as long: with N = 10, M = 40 passes and M =
  // 39 gives 9 and stages y instead.
  if (incX != 1 || (!is_one(alpha) && incY == 1 && (M >> 2) >= N)) {
    // The 32 / elt extra elements leave room for the shift below, which is at most 3 elements in
    // single and 1 in double complex.
    xb = work ? work->x : platform::ws_aligned<C>(static_cast<std::size_t>(nb + 32 / elt));
    if (!xb) return refused({D::path, "vx", 233});
    xstage = xb.data;
    const auto a = reinterpret_cast<std::uintptr_t>(A);
    if (TA == CblasTrans && lda % D::shift_lda_multiple == 0 && a % elt == 0 && a % 32 != 0) {
      // A lying 16 bytes past a 32-byte boundary gives k = 2 in single and 1 in double complex.
      // The shift uses the gap before the aligned start if k fits there, else the padding at the
      // end.
      const idx k = static_cast<idx>(a % 32) / elt;
      const auto p = reinterpret_cast<std::uintptr_t>(xb.raw);
      const auto start = reinterpret_cast<std::uintptr_t>(xb.data);
      const idx d = static_cast<idx>(start - p) / elt;
      xstage = reinterpret_cast<C *>(k <= d ? p + k * elt : start + k * elt);
    }
    alpha1 = one<C>();
  }
  const bool direct = incY == 1 && is_one(alpha1);
  if (!direct) {
    yb = work ? work->y : platform::ws_aligned<C>(static_cast<std::size_t>(M));
    if (!yb) {
      if (!work) platform::ws_free(xb.raw);
      return refused({D::path, "vy", 258});
    }
  }
  const bool conj = TA != CblasTrans;
  Beta bc = Beta::zero;
  // A beta with zero imaginary part that is neither zero nor one gets its own kernel class here,
  // unlike in no_trans.
  if (direct) bc = is_real(beta) && beta_class(beta) == Beta::any ? Beta::real : beta_class(beta);
  GemvKernel<C> kernel = conj ? kernel_for<C, Fam::C>(bc) : kernel_for<C, Fam::T>(bc);
  // The kernel for the blocks after the first, which must add to y without scaling it again.
  const GemvKernel<C> later = conj ? kernel_for<C, Fam::C>(Beta::one) : kernel_for<C, Fam::T>(Beta::one);
  C beta_k = direct ? beta : zero<C>();
  C *ys = direct ? Y : yb.data;
  const C unit = one<C>();
  if (splits<C>(M, n)) {
    // One block of x (nb is n), staged once; the runs share it.
    const C *xs = X;
    // x is scaled and copied before the runs start, so they only read it.
    if (xstage) {
      matrix::cpsc(N, &alpha, X, incX, xstage, 1);
      xs = xstage;
    }
    l2::split_lines(Y, incY, M, kProductWork * n, l2::kDotRuns, [&](idx first, idx len) {
      const int cols = static_cast<int>(len);
      // Element first of y belongs to column first of A, hence the step of first * lda.
      kernel(cols, N, &unit, A + first * lda, lda, xs, 1, &beta_k, ys + first, 1);
      if (yb) add_staged(cols, alpha1, yb.data + first, beta, Y + first * incY, incY);
    });
    if (!work) {
      platform::ws_free(xb.raw);
      platform::ws_free(yb.raw);
    }
    return true;
  }
  for (idx r0 = 0; r0 < n; r0 += nb) {
    const int rows = static_cast<int>(std::min(nb, n - r0));
    const C *xs = X + r0 * incX;
    if (xstage) {
      matrix::cpsc(rows, &alpha, xs, incX, xstage, 1);
      xs = xstage;
    }
    kernel(M, rows, &unit, A + r0, lda, xs, 1, &beta_k, ys, 1);
    // beta is used up by the first block. For beta = 3 and N = 1500 in single complex without
    // whole columns, the first 1036 elements of x give 3*y plus their part, and the other 464 are
    // added with beta one.
    kernel = later;
    beta_k = unit;
  }
  if (!work) platform::ws_free(xb.raw);
  if (yb) {
    // The buffer now holds the sum over all blocks, so alpha and beta are applied once, after the
    // loop.
    add_staged(M, alpha1, yb.data, beta, Y, incY);
    if (!work) platform::ws_free(yb.raw);
  }
  return true;
}

}  // namespace

// Returns false when a staging buffer was refused. A null work makes the drivers obtain and free
// their own buffers.
template <class C>
bool gemv_status(int TA, int M, int N, const C *alpha, const C *A, int lda, const C *X, int incX,
                 const C *beta, C *Y, int incY, const GemvWork<C> *work) {
  const C a = read(alpha), b = read(beta);
  if (trivial_product(M, N, a, b, Y, incY)) return true;
  if (TA == CblasNoTrans || TA == CblasConjNoTrans)
    return no_trans(TA == CblasConjNoTrans, M, N, a, A, lda, X, incX, b, Y, incY, work);
  return trans(TA, M, N, a, A, lda, X, incX, b, Y, incY, work);
}

template <class C>
void gemv(int TA, int M, int N, const C *alpha, const C *A, int lda, const C *X, int incX,
          const C *beta, C *Y, int incY) {
  // The status is dropped: a refusal has already been reported, and this interface has no way to
  // return it.
  gemv_status<C>(TA, M, N, alpha, A, lda, X, incX, beta, Y, incY, nullptr);
}

// One buffer serves as both x and y, which holds for unit strides only: a staged x takes alpha
// with it, and y is then written directly. n must cover the longer of x and y. The caller owns the
// buffer and must free it once, not once per member.
template <class C>
GemvWork<C> gemv_unit_work(idx n) {
  const platform::Aligned<C> b = platform::ws_aligned<C>(static_cast<std::size_t>(n + 32 / sizeof(C)));
  // After the report an empty pair is returned, which the caller can test.
  if (!b) refused({Blocks<C>::path, "vx", 72});
  return {b, b};
}

template bool gemv_status<ccomplex>(int, int, int, const ccomplex *, const ccomplex *, int,
                                    const ccomplex *, int, const ccomplex *, ccomplex *, int,
                                    const GemvWork<ccomplex> *);
template bool gemv_status<zcomplex>(int, int, int, const zcomplex *, const zcomplex *, int,
                                    const zcomplex *, int, const zcomplex *, zcomplex *, int,
                                    const GemvWork<zcomplex> *);
template GemvWork<ccomplex> gemv_unit_work<ccomplex>(idx);
template GemvWork<zcomplex> gemv_unit_work<zcomplex>(idx);
template void gemv<ccomplex>(int, int, int, const ccomplex *, const ccomplex *, int, const ccomplex *,
                             int, const ccomplex *, ccomplex *, int);
template void gemv<zcomplex>(int, int, int, const zcomplex *, const zcomplex *, int, const zcomplex *,
                             int, const zcomplex *, zcomplex *, int);

}  // namespace qm::l2c
