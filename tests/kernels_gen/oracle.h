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

}  // namespace qmtest::gen
