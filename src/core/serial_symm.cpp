/*
 * Computes the symmetric or Hermitian product by handing a recursion its building blocks. symm
 * settles the empty and alpha = 0 calls, then picks a symm_run instance by side and triangle.
 * symm_run puts the GEMM wrappers and the leaf into a record on its stack and starts rsymm, whose
 * result is returned unchanged.
 */
#include "core/complete_slots.h"
#include "core/recursion.h"
#include "core/serial_drivers.h"
#include "core/symm_leaf.h"
#include "matrix/gescal.h"

namespace qm::core {
namespace {

// The header spells the block sizes as literals; the build stops if they drift from the Prec
// table.
static_assert(kSerialRB<ccomplex> == Prec<ccomplex>::nb && kSerialRB<zcomplex> == Prec<zcomplex>::nb);

template <class T, bool He, bool Complete, Side S, Uplo U>
int symm_run(int M, int N, const T *alpha, const T *A, int lda, const T *B, int ldb, const T *beta, T *C,
             int ldc) {
  // A's off-diagonal block transposed (SYMM) or conjugate-transposed
  // (HEMM): the first operand on the left, the second on the right.
  constexpr Op t = He ? Op::C : Op::T;
  const T one{1, 0};
  // Both sides need the stored off-diagonal block as it is; its mirror image, never read from the
  // other triangle, comes from tn or nt below.
  constexpr GemmSlot *nn = Complete ? &gemm_complete_rb<T, Op::N, Op::N> : &gemm_pair_rb<T, Op::N, Op::N>;
  constexpr GemmSlot *tn = Complete ? &gemm_complete_rb<T, t, Op::N> : &gemm_pair_rb<T, t, Op::N>;
  constexpr GemmSlot *nt = Complete ? &gemm_complete_rb<T, Op::N, t> : &gemm_pair_rb<T, Op::N, t>;
  // The record holds the address of the local one, so neither may be used once this call has
  // returned.
  const TVX_rsymm_t rec{sizeof(T), &one, nn, S == Side::L ? tn : nt, &symm_leaf<T, He, S, U>};
  return rsymm<S, U>(&rec, M, N, alpha, A, lda, B, ldb, beta, C, ldc, kSerialRB<T>);
}

}  // namespace

template <class T, bool He, bool Complete>
int symm(CBLAS_SIDE Side, CBLAS_UPLO Uplo, int M, int N, const T *alpha, const T *A, int lda,
         const T *B, int ldb, const T *beta, T *C, int ldc) {
  if (M < 1 || N < 1) return 0;
  const T al = *alpha, be = *beta;
  // Neither A nor B is touched here, and beta = 1 skips even the scaling.
  if (is_zero(al)) {
    if (!is_one(be)) matrix::gescal<T>(M, N, &be, C, ldc);
    return 0;
  }
  using Run = decltype(symm_run<T, He, Complete, Side::L, Uplo::L>);
  // Rows are left and right, columns lower and upper: CblasRight with CblasUpper takes kRun[1][1].
  static constexpr Run *kRun[2][2] = {
      {&symm_run<T, He, Complete, Side::L, Uplo::L>, &symm_run<T, He, Complete, Side::L, Uplo::U>},
      {&symm_run<T, He, Complete, Side::R, Uplo::L>, &symm_run<T, He, Complete, Side::R, Uplo::U>}};
  return kRun[Side == CblasLeft ? 0 : 1][Uplo == CblasUpper ? 1 : 0](M, N, &al, A, lda, B, ldb, &be, C, ldc);
}

template decltype(symm<ccomplex, false>) symm<ccomplex, false>;
template decltype(symm<ccomplex, true>) symm<ccomplex, true>;
template decltype(symm<zcomplex, false>) symm<zcomplex, false>;
template decltype(symm<zcomplex, true>) symm<zcomplex, true>;
// The Complete instances have no short names in the header and are reached by their template
// arguments.
template decltype(symm<ccomplex, false, true>) symm<ccomplex, false, true>;
template decltype(symm<ccomplex, true, true>) symm<ccomplex, true, true>;
template decltype(symm<zcomplex, false, true>) symm<zcomplex, false, true>;
template decltype(symm<zcomplex, true, true>) symm<zcomplex, true, true>;

}  // namespace qm::core
