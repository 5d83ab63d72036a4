// A scalar model of the no-copy kernels' order of operations, one plain
// loop per element, for bit-exact comparisons. It lives in its own
// translation unit so that it shares no code with the kernels.
#pragma once

#include "kernels/sse3/nocopy_cplx/nocopy.h"

namespace qmnc {

using Variant = qm::sse3::NoCopyVariant;

// C := the variant's chain over the M x N block with K terms, on the parts
// the pointers select (element (r, c) 2·(r + c·ld) reals past them).
// alpha = 0 in aX_bX gives beta·C.
template <class T>
void model(bool ta, bool tb, Variant v, int M, int N, int K, T alpha, const T *A, int lda,
           const T *B, int ldb, T beta, T *C, int ldc);

}  // namespace qmnc
