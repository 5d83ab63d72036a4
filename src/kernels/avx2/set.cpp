// The AVX2+FMA set: 8 x 6 doubles, 16 x 6 floats (two vectors by six
// broadcast columns, 12 of the 16 registers accumulating).
// Blocks (measured on a 48 KiB L1d / 1 MiB L2 core): a B group of NR x KC
// stays in L1 while the MC x KC A block (768 KiB) streams from L2; NC
// keeps one thread's B panel near 2 MiB so all threads share L3.
#include "kernels/wide/engine.h"
#include "kernels/sse3/tri_leaf_lanes.h"
#include "kernels/set_records.h"
#include "kernels/avx2/simd.h"

namespace qm::kernels::records {

template <>
const kernels::KernelSet<double> &real<simd::Avx2, double>() {
  static const kernels::KernelSet<double> set =
      kernels::lanes::with_tri_leaves<simd::Avx2>(
          wide::Engine<simd::Avx2, double, 2, 6>::make(384, 256, 1024));
  return set;
}
template <>
const kernels::KernelSet<float> &real<simd::Avx2, float>() {
  static const kernels::KernelSet<float> set =
      kernels::lanes::with_tri_leaves<simd::Avx2>(
          wide::Engine<simd::Avx2, float, 2, 6>::make(384, 512, 1024));
  return set;
}

}  // namespace qm::kernels::records
