// The AVX-512 complex set: 12 x 4 double complex (three vectors by four
// columns), 16 x 6 single complex (two vectors by six columns); their re
// and im sums take 24 of the 32 registers. Chosen by measurement over
// 8x6, 12x4 and 16x3 (double) and 16x6, 24x4 and 32x3 (single); the machine
// is shared, so the margins were a few percent at best.
// Blocks (a 48 KiB L1d / 1 MiB L2 core): the B columns of one call and one
// k-block stay in L1 while the A block (192 x 192 double complex, 576 KiB;
// 256 x 256 single complex, 512 KiB) streams from L2.
// TRSM panels of 48 (double) and 64 (single complex): the diagonal blocks'
// small GEMMs (4 x 4 for Right Lower NoTrans) cost less; ?trsm Right 1024
// ran about 1.5-2x faster than with the tile block, Left the same or a
// little faster (48, 64, 96 were close on the shared machine). TRMM keeps
// the tile block (smaller panels measured no faster there).
#include "kernels/wide/complex_engine.h"
#include "kernels/set_records.h"
#include "kernels/avx512/simd.h"

namespace qm::kernels::records {

template <>
const kernels::ComplexKernelSet<zcomplex> &complex<simd::Avx512, zcomplex>() {
  static const kernels::ComplexKernelSet<zcomplex> set =
      wide::ComplexEngine<simd::Avx512, zcomplex, 3, 4>::make(192, 2048, 48, 192);
  return set;
}
template <>
const kernels::ComplexKernelSet<ccomplex> &complex<simd::Avx512, ccomplex>() {
  static const kernels::ComplexKernelSet<ccomplex> set =
      wide::ComplexEngine<simd::Avx512, ccomplex, 2, 6>::make(256, 2048, 64, 256);
  return set;
}

}  // namespace qm::kernels::records
