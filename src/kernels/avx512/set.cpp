// The AVX-512 set: 24 x 8 doubles, 48 x 8 floats (three vectors by eight
// broadcast columns, 24 of the 32 registers accumulating).
// Blocks (measured on a 48 KiB L1d / 1 MiB L2 core): a B group of NR x KC
// stays in L1 while the MC x KC A block (768 KiB) streams from L2; NC
// keeps one thread's B panel near 2 MiB so all threads share L3.
#include "kernels/wide/engine.h"
#include "kernels/sse3/tri_leaf_lanes.h"
#include "kernels/wide/right_solve.h"
#include "kernels/wide/trmm_vec_leaf.h"
#include "kernels/set_records.h"
#include "kernels/avx512/simd.h"

namespace qm::kernels::records {

template <>
const kernels::KernelSet<double> &real<simd::Avx512, double>() {
  static const kernels::KernelSet<double> set =
      wide::with_right_solves<simd::Avx512, double, 3, 8>(
      wide::with_trmm_vec_leaves<simd::Avx512>(kernels::lanes::with_tri_leaves<simd::Avx512>(
          wide::Engine<simd::Avx512, double, 3, 8>::make(384, 256, 1024))));
  return set;
}
template <>
const kernels::KernelSet<float> &real<simd::Avx512, float>() {
  static const kernels::KernelSet<float> set =
      wide::with_right_solves<simd::Avx512, float, 3, 8>(wide::with_trmm_vec_leaves<simd::Avx512>(
      kernels::lanes::with_fused_solves<simd::Avx512>(kernels::lanes::with_tri_leaves<simd::Avx512>(
          wide::Engine<simd::Avx512, float, 3, 8>::make(384, 512, 1024)))));
  return set;
}

}  // namespace qm::kernels::records
