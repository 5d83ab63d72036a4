// Scalar models of the generated kernels' orders of operations, each in a
// translation unit of its own so no kernel code can be shared with them.
#pragma once

#include <cstddef>

#include "kernels/sse3/gen_real/mmkern.h"

namespace qmtest::gen {

using qm::sse3::Finish;
using qm::sse3::Start;
using idx = std::ptrdiff_t;

// Layout of one call: a(i, k) = A[k + i*pa], b(k, j) = B[k + j*pb],
// C(i, j) = C[cs*(i + j*ldc)].
struct Layout {
  idx M, N, K, pa, pb, ldc, cs = 1;
};

// One running sum per element from `start`, products in ascending k.
template <class T>
void chain_oracle(Start start, const Layout &l, const T *A, const T *B, T beta, T *C);

// The four-lane order with the pair-path tail and the C term last.
void lane4_oracle(Finish finish, const Layout &l, const float *A, const float *B, float beta, float *C);

// The four-call complex product on split blocks (imaginary plane first, the
// real plane offA / offB reals on; panels pa / pb apart) into the
// interleaved C (ldc in complex elements). Calls 1 and 2 start as `first`
// says: Beta (from -beta*Re C and beta*Im C), or the b0 kernels' Zero or
// First (C not read).
struct Split {
  idx M, N, K, pa, pb, offA, offB, ldc;
};
template <class T>
void split_oracle(Start first, const Split &s, const T *A, const T *B, T beta, T *C);

}  // namespace qmtest::gen
