// The AVX-512 set: 24 x 8 doubles, 48 x 8 floats (three vectors by eight
// broadcast columns, 24 of the 32 registers accumulating).
#include "kernels/wide/engine.h"
#include "kernels/wide/sets.h"
#include "simd/avx512.h"

namespace qm::avx512 {

template <>
const kernels::KernelSet<double> &kernel_set<double>() {
  static const kernels::KernelSet<double> set =
      wide::Engine<simd::Avx512, double, 3, 8>::make(192, 256, 2048);
  return set;
}
template <>
const kernels::KernelSet<float> &kernel_set<float>() {
  static const kernels::KernelSet<float> set =
      wide::Engine<simd::Avx512, float, 3, 8>::make(192, 512, 2048);
  return set;
}

}  // namespace qm::avx512
