// Trapezoid pieces of an order-n triangle for the tests of the trapezoid
// workers: where a piece lies in the whole C, its corner and the operand
// offset its record carries, and tables of pieces (whole triangle, both
// rectangles, K = 0, only the diagonal block, nothing at all).
#pragma once

#include <vector>

#include "core/rank_k_driver.h"
#include "core/serial_drivers.h"
#include "core_util.h"

namespace coretest {

// A trapezoid (M, N, K) whose diagonal block starts at row and column d
// of the whole C.
struct Piece {
  int M, N, K, d;
};

// Upper: rows d-M .. d+K-1 by columns d .. d+K+N-1; lower: rows
// d .. d+K+M-1 by columns d-N .. d+K-1; in both the stored triangle only.
inline bool in_piece(bool upper, const Piece &p, int i, int j) {
  if (upper) return i >= p.d - p.M && i < p.d + p.K && j >= p.d && j < p.d + p.K + p.N && i <= j;
  return i >= p.d && i < p.d + p.K + p.M && j >= p.d - p.N && j < p.d + p.K && i >= j;
}
inline int corner_row(bool upper, const Piece &p) { return upper ? p.d - p.M : p.d; }
inline int corner_col(bool upper, const Piece &p) { return upper ? p.d : p.d - p.N; }
// The operand's element offset: the row of op(X) of the piece's first row
// (CblasNoTrans: a row of X) or of its first column (else: a column).
inline idx operand_offset(bool upper, bool trans, const Piece &p, int ldx) {
  return trans ? idx{corner_col(upper, p)} * ldx : idx{corner_row(upper, p)};
}

// Pieces of an order-100 triangle, by triangle.
inline std::vector<Piece> pieces(bool upper) {
  if (upper)
    return {{0, 0, 100, 0}, {30, 40, 30, 30}, {0, 60, 40, 0}, {40, 0, 60, 40},
            {30, 50, 0, 30}, {0, 0, 37, 20}, {20, 0, 0, 20}};
  return {{0, 0, 100, 0}, {30, 30, 40, 30}, {0, 60, 40, 60}, {40, 0, 60, 0},
          {50, 30, 0, 30}, {0, 0, 37, 20}, {0, 20, 0, 20}};
}
inline constexpr int kPieceOrder = 100;

// The serial driver of a rank-2K update (HER2K with the real part of
// beta) on the whole triangle.
template <class T, bool Herm>
void serial_r2k(bool upper, bool trans, int n, int k, const T &alpha, const Mat<T> &A, const Mat<T> &B,
                const T &beta, Mat<T> &C) {
  const auto u = upper ? CblasUpper : CblasLower;
  const auto t = trans ? CblasTrans : CblasNoTrans;
  if constexpr (Herm)
    qm::core::her2k<T>(u, t, n, k, &alpha, A.data(), A.ld(), B.data(), B.ld(), beta.real, C.data(), C.ld());
  else
    qm::core::syr2k<T>(u, t, n, k, &alpha, A.data(), A.ld(), B.data(), B.ld(), &beta, C.data(), C.ld());
}

}  // namespace coretest
