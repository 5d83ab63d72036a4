#include "core/aliased_gemm.h"

#include <cstdint>

#include "common/scalar_class.h"
#include "core/copy_to_block.h"
#include "core/split_copy.h"
#include "core/split_kernels.h"
#include "core/work.h"
#include "frame/error.h"
#include "matrix/gescal.h"

namespace qm::core {
namespace {

// Source paths by precision (single, double) and form (NN, TN).
constexpr const char *kPath[2][2] = {{"BLAS/Tuned/Level 3/Single Complex/Intel/TVX_AgemmNN",
                                      "BLAS/Tuned/Level 3/Single Complex/Intel/TVX_AgemmTN"},
                                     {"BLAS/Tuned/Level 3/Double Complex/Intel/TVX_AgemmNN",
                                      "BLAS/Tuned/Level 3/Double Complex/Intel/TVX_AgemmTN"}};

// The buffer whose allocation failed, by the lines of the reports.
enum Line : int {
  kWholeBCols = 194,  // whole op(B), B overlapping C, columns outermost
  kPanelBCols = 223,
  kWholeACols = 242,
  kWholeARows = 277,  // whole op(A), A overlapping C, rows outermost
  kPanelARows = 306,
  kWholeBRows = 325,
};

// Byte ranges [x, x + xs] and [c, c + cs], ends included, meet.
bool overlaps(const void *x, std::size_t xs, const void *c, std::size_t cs) {
  const auto X = reinterpret_cast<std::uintptr_t>(x), Cp = reinterpret_cast<std::uintptr_t>(c);
  const auto end = [](std::uintptr_t p, std::size_t s) { return s > UINTPTR_MAX - p ? UINTPTR_MAX : p + s; };
  return (X <= Cp && end(X, xs) >= Cp) || (Cp <= X && end(Cp, cs) >= X);
}

}  // namespace

template <class T, bool TransA>
int aliased_gemm(int M, int N, int K, const T *alpha, const T *A, int lda, const T *B, int ldb, const T *beta,
                 T *C, int ldc) {
  using S = Split<T>;
  using R = real_t<T>;
  constexpr int nb = S::nb;
  constexpr std::size_t e = sizeof(T);
  if (M <= 0 || N <= 0) return 0;
  const T al = *alpha, be = *beta;
  if (K <= 0) {
    matrix::gescal<T>(M, N, &be, C, ldc);
    return 0;
  }
  const std::size_t spanC = bytes_of(e * std::size_t(N), std::size_t(ldc));
  const bool a_meets = overlaps(A, bytes_of(e * std::size_t(TransA ? M : K), std::size_t(lda)), C, spanC);
  const bool b_meets = overlaps(B, bytes_of(e * std::size_t(N), std::size_t(ldb)), C, spanC);
  const bool a_is_c = static_cast<const void *>(A) == C && lda == ldc;
  const bool b_is_c = static_cast<const void *>(B) == C && ldb == ldc;

  // A complex beta scales each C block first, which the b1 product then
  // adds to; a real one enters the first product.
  gescal_fn<T> *gescal = be.imag != 0 ? &matrix::gescal_bX<T> : nullptr;
  TVX_mmkern_t<R> *NBmm = be.imag != 0 || be.real == 1 ? S::CNB_b1 : be.real == 0 ? S::CNB_b0 : S::CNB_bX;
  const int nMb = M / nb, mr = M % nb, nNb = N / nb, nr = N % nb, nKb = K / nb, kr = K % nb;
  const auto fail = [](const char *what, int line) {
    report_internal({kPath[is_single<T> ? 0 : 1][TransA], what, line});
    return -1;
  };
  // op(A) whole, as stored (A) or transposed (TN).
  const auto copy_A = [&](copy_fn<T> *row, copy_fn<T> *col, R *V) {
    if constexpr (TransA)
      col(K, M, A, lda, V, &al);
    else
      row(M, K, A, lda, V, &al);
  };
  const bool unit = is_one(al);
  Work wa, wb;

  if (N >= M) {
    const bool whole_b = b_meets && !b_is_c;
    if (!wb.take(bytes_of(S::kVecBytes * std::size_t(whole_b ? N : nb), std::size_t(K))))
      return fail("vB", whole_b ? kWholeBCols : kPanelBCols);
    if (whole_b) col_whole<T, false, a1>(K, N, B, ldb, wb.as<R>(), &al);
    if (!wa.take(bytes_of(S::kVecBytes * std::size_t(M), std::size_t(K)))) return fail("vA", kWholeACols);
    if (unit)
      copy_A(row_whole<T, false, a1>, col_whole<T, false, a1>, wa.as<R>());
    else
      copy_A(row_whole<T, false, aX>, col_whole<T, false, aX>, wa.as<R>());
    mmJIK2<T>(K, nMb, nNb, nKb, mr, nr, kr, &al, wa.as<R>(), whole_b ? nullptr : B, ldb, wb.as<R>(),
              2 * idx{nb} * ldb, whole_b ? nullptr : col_panel<T, false, a1>, &be, C, ldc, gescal, NBmm);
    return 0;
  }

  // A TN panel of op(A) is a block of stored columns over all K rows, and
  // C's first row panel already runs across the rows of every later one.
  const bool whole_a = a_meets && (TransA || !a_is_c);
  if (!wa.take(bytes_of(S::kVecBytes * std::size_t(whole_a ? M : nb), std::size_t(K))))
    return fail("vA", whole_a ? kWholeARows : kPanelARows);
  if (whole_a) copy_A(row_whole<T, false, a1>, col_whole<T, false, a1>, wa.as<R>());
  if (!wb.take(bytes_of(S::kVecBytes * std::size_t(N), std::size_t(K)))) return fail("vB", kWholeBRows);
  if (unit)
    col_whole<T, false, a1>(K, N, B, ldb, wb.as<R>(), &al);
  else
    col_whole<T, false, aX>(K, N, B, ldb, wb.as<R>(), &al);
  const idx incA = TransA ? 2 * idx{nb} * lda : 2 * idx{nb};
  copy_fn<T> *A2blk = TransA ? col_panel<T, false, a1> : row_panel<T, false, a1>;
  mmIJK2<T>(K, nMb, nNb, nKb, mr, nr, kr, &al, whole_a ? nullptr : A, lda, wa.as<R>(), incA,
            whole_a ? nullptr : A2blk, wb.as<R>(), &be, C, ldc, gescal, NBmm);
  return 0;
}

template int aliased_gemm<ccomplex, false>(int, int, int, const ccomplex *, const ccomplex *, int,
                                           const ccomplex *, int, const ccomplex *, ccomplex *, int);
template int aliased_gemm<ccomplex, true>(int, int, int, const ccomplex *, const ccomplex *, int,
                                          const ccomplex *, int, const ccomplex *, ccomplex *, int);
template int aliased_gemm<zcomplex, false>(int, int, int, const zcomplex *, const zcomplex *, int,
                                           const zcomplex *, int, const zcomplex *, zcomplex *, int);
template int aliased_gemm<zcomplex, true>(int, int, int, const zcomplex *, const zcomplex *, int,
                                          const zcomplex *, int, const zcomplex *, zcomplex *, int);

}  // namespace qm::core
