/*
 * Runs the triangular multiply and the triangular solve through one driver. trxm settles the empty
 * and alpha = 0 calls, then turns the four options into an index into a compile-time table of
 * tri_run instances. The chosen instance builds the record for its recursion, rtrsm or rtrmm, and
 * returns its status.
 */
#include <array>
#include <utility>

#include "core/complete_slots.h"
#include "core/recursion.h"
#include "core/serial_drivers.h"
#include "core/trmm_leaf.h"
#include "core/trsm_leaf.h"
#include "matrix/gescal.h"

namespace qm::core {
namespace {

template <class T, bool Solve, bool Complete, Side S, Uplo U, Trans Tr, Diag D>
int tri_run(int M, int N, const T *alpha, const T *A, int lda, T *B, int ldb) {
  // The off-diagonal update transposes the triangle's block: the first
  // operand on the left, the second on the right.
  constexpr Op t = Tr == Trans::N ? Op::N : Tr == Trans::T ? Op::T : Op::C;
  // The triangle's block stands on the same side as A, so B's operand is never transposed.
  constexpr Op a = S == Side::L ? t : Op::N, b = S == Side::L ? Op::N : t;
  GemmSlot *const gemm = Complete ? &gemm_complete_rb<T, a, b> : &gemm_pair_rb<T, a, b>;
  // The recursion only needs to know whether the triangle is flipped; conjugation is carried by
  // the GEMM wrapper and the leaf.
  constexpr bool tr = Tr != Trans::N;
  const T one{1, 0};
  if constexpr (Solve) {
    // A solve subtracts the solved part from the remaining right-hand side, hence the extra factor
    // −1.
    const T negone{-1, 0};
    const TVX_rtrsm_t rec{sizeof(T), &one, &negone, gemm, &trsm_leaf<T, S, U, Tr, D>};
    return rtrsm<S, U, tr>(&rec, M, N, alpha, A, lda, B, ldb, kTrsmRB);
  } else {
    const TVX_rtrmm_t rec{sizeof(T), &one, gemm, &trmm_leaf<T, S, U, Tr, D>};
    return rtrmm<S, U, tr>(&rec, M, N, alpha, A, lda, B, ldb, kSerialRB<T>);
  }
}

// Entry (Side, Uplo, Trans, Diag) at 12·s + 6·u + 2·t + d, each letter
// numbered in the order of its enumeration.
template <class T, bool Solve, bool Complete, int... I>
constexpr auto tri_table(std::integer_sequence<int, I...>) {
  // I = 17 decodes to Side(1), Uplo(0), Trans(2), Diag(1), and 12 + 0 + 4 + 1 leads back to 17.
  // Reordering an enumeration would break this match with trxm.
  return std::array{&tri_run<T, Solve, Complete, Side(I / 12), Uplo(I / 6 % 2), Trans(I / 2 % 3), Diag(I % 2)>...};
}

}  // namespace

template <class T, bool Solve, bool Complete>
int trxm(CBLAS_SIDE Side, CBLAS_UPLO Uplo, CBLAS_TRANSPOSE TransA, CBLAS_DIAG Diag, int M, int N,
         const T *alpha, const T *A, int lda, T *B, int ldb) {
  if (M < 1 || N < 1) return 0;
  const T al = *alpha;
  if (is_zero(al)) {  // B := 0 without reading A or B
    matrix::gescal<T>(M, N, &al, B, ldb);
    return 0;
  }
  // 24 is 2·2·3·2, the number of option combinations.
  static constexpr auto kRun = tri_table<T, Solve, Complete>(std::make_integer_sequence<int, 24>{});
  const int s = Side == CblasLeft ? 0 : 1, u = Uplo == CblasUpper ? 1 : 0,
            t = TransA == CblasNoTrans ? 0 : TransA == CblasTrans ? 1 : 2, d = Diag == CblasNonUnit ? 0 : 1;
  // Each digit is bounded above, so the index stays within 0 to 23.
  return kRun[12 * s + 6 * u + 2 * t + d](M, N, &al, A, lda, B, ldb);
}

template decltype(trxm<ccomplex, false>) trxm<ccomplex, false>;
template decltype(trxm<ccomplex, true>) trxm<ccomplex, true>;
template decltype(trxm<zcomplex, false>) trxm<zcomplex, false>;
template decltype(trxm<zcomplex, true>) trxm<zcomplex, true>;
template decltype(trxm<ccomplex, false, true>) trxm<ccomplex, false, true>;
template decltype(trxm<ccomplex, true, true>) trxm<ccomplex, true, true>;
template decltype(trxm<zcomplex, false, true>) trxm<zcomplex, false, true>;
template decltype(trxm<zcomplex, true, true>) trxm<zcomplex, true, true>;

}  // namespace qm::core
