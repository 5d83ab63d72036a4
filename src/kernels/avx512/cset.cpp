// The AVX-512 complex set: 12 x 4 double complex, 24 x 4 single complex
// (three vectors by four columns, their re and im sums in 24 of the 32
// registers).
// Blocks (a 48 KiB L1d / 1 MiB L2 core): four B columns of one k-block stay
// in L1 while the A block streams from L2.
#include "kernels/wide/complex_engine.h"
#include "kernels/wide/csets.h"
#include "simd/avx512_cx.h"

namespace qm::avx512 {

template <>
const kernels::ComplexKernelSet<zcomplex> &complex_set<zcomplex>() {
  static const kernels::ComplexKernelSet<zcomplex> set =
      wide::ComplexEngine<simd::Avx512, zcomplex, 3, 4>::make(192, 2048);
  return set;
}
template <>
const kernels::ComplexKernelSet<ccomplex> &complex_set<ccomplex>() {
  static const kernels::ComplexKernelSet<ccomplex> set =
      wide::ComplexEngine<simd::Avx512, ccomplex, 3, 4>::make(256, 2048);
  return set;
}

}  // namespace qm::avx512
