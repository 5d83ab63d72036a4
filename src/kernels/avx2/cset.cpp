// The AVX2+FMA complex set: 4 x 3 double complex, 8 x 3 single complex
// (two vectors by three columns, their re and im sums in 12 of the 16
// registers; measured ahead of one vector by six columns).
// Blocks (a 48 KiB L1d / 1 MiB L2 core): the B columns of one call and one
// k-block stay in L1 while the A block streams from L2. Double complex
// blocks of 384 with 1024-column B panels: on a 32 KiB L1d / 512 KiB L2
// core zgemm and zherk at 1024 on one thread ran 4-6% faster than with
// 192 x 2048 (the A block then streams from L3, but each C tile is merged
// half as often); the B panel is no larger. Since then: K cut into even
// blocks of at most 224 (600 as 3 x 200, 1024 as 5 x 205) and A blocks
// of 96 rows (96 x 224, about 340 KiB, stays in L2): zgemm, zherk and
// zsyrk at 600 on one thread 3-5% faster (384 + 216 left the second
// block thin), 1-2% at 1024; deeper blocks (384, 512) and taller A blocks
// lost at both sizes, alternated runs on a noisy machine. Single complex:
// TRSM panels of 64 as in the AVX-512 set, TRMM the tile block. Double
// complex: TRSM panels of 96, measured (with the vector leaves) against
// 48 .. 256 at 1024 on one thread on a 32 KiB L1d / 512 KiB L2 core,
// ahead by a few percent on each side; 48 lost up to a tenth on Right
// solves, 192 as much on Left ones. TRMM panels of 256 (once the Left
// diagonal blocks packed their rows chunk by chunk): at 1024 on one
// thread, best of many alternated runs, 0-6% ahead of 96 on either side
// (the off-diagonal products then merge each C tile less often); up to
// order 1024 the drivers walk short panels of 96 (ctri::trmm_depth): with
// the diagonal blocks walked in halves, 1-2% ahead of 128 at 1024 on one
// thread on either side in three alternated series, as fast at 600; 64
// and 112 lost.
#include "kernels/wide/complex_engine.h"
#include "kernels/set_records.h"
#include "kernels/avx2/simd.h"

namespace qm::kernels::records {

template <>
const kernels::ComplexKernelSet<zcomplex> &complex<simd::Avx2, zcomplex>() {
  static const kernels::ComplexKernelSet<zcomplex> set =
      wide::ComplexEngine<simd::Avx2, zcomplex, 2, 3>::make(224, 1024, 96, 256, 96, true, 96);
  return set;
}
template <>
const kernels::ComplexKernelSet<ccomplex> &complex<simd::Avx2, ccomplex>() {
  static const kernels::ComplexKernelSet<ccomplex> set =
      wide::ComplexEngine<simd::Avx2, ccomplex, 2, 3>::make(256, 2048, 64, 256);
  return set;
}

}  // namespace qm::kernels::records
