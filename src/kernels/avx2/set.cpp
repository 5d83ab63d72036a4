// The AVX2+FMA set: 12 x 4 doubles (three vectors by four broadcast
// columns: fewer loads per multiply-add than 8 x 6, measured faster on a
// Zen 3 core), 16 x 6 floats (two vectors by six); 12 of the 16 registers
// accumulate.
// Blocks (measured on a 32 KiB L1d / 512 KiB L2 core): a B group of NR x KC
// stays in L1 while the MC x KC A block (384 KiB of doubles) streams from
// L2; NC keeps one thread's B panel near 2 MiB so all threads share L3.
// The double block depth stays 256, so the bits are those of the 8 x 6
// block (an element's sum depends on KC, not on the register block).
#include "kernels/wide/engine.h"
#include "kernels/sse3/tri_leaf_lanes.h"
#include "kernels/wide/right_solve.h"
#include "kernels/wide/trmm_vec_leaf.h"
#include "kernels/set_records.h"
#include "kernels/avx2/simd.h"

namespace qm::kernels::records {

template <>
const kernels::KernelSet<double> &real<simd::Avx2, double>() {
  static const kernels::KernelSet<double> set =
      wide::with_right_solves<simd::Avx2, double, 3, 4>(
      wide::with_trmm_vec_leaves<simd::Avx2>(kernels::lanes::with_tri_leaves<simd::Avx2>(
          wide::Engine<simd::Avx2, double, 3, 4>::make(192, 256, 1024))));
  return set;
}
template <>
const kernels::KernelSet<float> &real<simd::Avx2, float>() {
  static const kernels::KernelSet<float> set =
      wide::with_right_solves<simd::Avx2, float, 2, 6>(wide::with_trmm_vec_leaves<simd::Avx2>(
      kernels::lanes::with_fused_solves<simd::Avx2>(kernels::lanes::with_tri_leaves<simd::Avx2>(
          wide::Engine<simd::Avx2, float, 2, 6>::make(384, 512, 1024)))));
  return set;
}

}  // namespace qm::kernels::records
