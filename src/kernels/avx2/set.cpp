// The AVX2+FMA set: 8 x 6 doubles, 16 x 6 floats (two vectors by six
// broadcast columns, 12 of the 16 registers accumulating).
#include "kernels/wide/engine.h"
#include "kernels/wide/sets.h"
#include "simd/avx2.h"

namespace qm::avx2 {

template <>
const kernels::KernelSet<double> &kernel_set<double>() {
  static const kernels::KernelSet<double> set =
      wide::Engine<simd::Avx2, double, 2, 6>::make(192, 256, 2048);
  return set;
}
template <>
const kernels::KernelSet<float> &kernel_set<float>() {
  static const kernels::KernelSet<float> set =
      wide::Engine<simd::Avx2, float, 2, 6>::make(192, 512, 2048);
  return set;
}

}  // namespace qm::avx2
