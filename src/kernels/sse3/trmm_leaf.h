// The TRMM leaf kernels: B := alpha*op(A)*B (Left) or alpha*B*op(A)
// (Right) in place, on the calling thread.
//
// A result at triangular index r is S*alpha, S starting at 0.0 (non-unit)
// or at the element's own value (unit) and adding its other terms one at a
// time in increasing k. Results are stored in the order that keeps every
// input a later result needs unchanged: prefix cases from the last index
// down, suffix cases from the first up. The two families differ in the
// lone and leftover indices and in what the Level 2 routines finish:
//  - double: the one-term index is (b*alpha)*A(d,d); an odd free
//    dimension's last column (Left) or row (Right) is scaled and then
//    multiplied by cblas_dtrmv;
//  - float: Left leaves its T mod 4 edge rows to a fixed scalar formula
//    and an odd last column to cblas_strmv; Right takes the one-term column
//    as (A(d,d)*b)*alpha and an odd last row through cblas_strmv.
// Aligned and Unaligned members are one template (same bits by design):
// the baseline's instance of the lanes form in kernels/sse3/tri_leaf_lanes.h,
// whose wider instances give these bits too.
#pragma once

#include "kernels/sse3/tri_leaf_lanes.h"
#include "simd/sse3.h"

namespace qm::sse3 {

template <class T, tri::Case C>
void trmm_leaf(int M, int N, T alpha, const T *A, int lda, T *B, int ldb) {
  kernels::lanes::trmm_leaf<simd::Sse3, T, C>(M, N, alpha, A, lda, B, ldb);
}

}  // namespace qm::sse3
