// The double-complex no-copy kernels (blocks of 32), all four transpose cases.
#include "kernels/sse3/nocopy_cplx/nocopy_kernel.h"

namespace qm::sse3 {

template struct NoCopyCase<double, false, false>;
template struct NoCopyCase<double, false, true>;
template struct NoCopyCase<double, true, false>;
template struct NoCopyCase<double, true, true>;

}  // namespace qm::sse3
