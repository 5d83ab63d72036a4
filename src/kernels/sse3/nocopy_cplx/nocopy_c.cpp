// The single-complex no-copy kernels (blocks of 40), all four transpose cases.
#include "kernels/sse3/nocopy_cplx/nocopy_kernel.h"

namespace qm::sse3 {

template struct NoCopyCase<float, false, false>;
template struct NoCopyCase<float, false, true>;
template struct NoCopyCase<float, true, false>;
template struct NoCopyCase<float, true, true>;

}  // namespace qm::sse3
