// The AVX-512 set's zcomplex vector record: Level 1 and Level 2 on the wide walk.
#include "kernels/wide/vector_record.h"
#include "kernels/avx512/simd.h"

namespace qm::kernels::records {
template const VectorSet<zcomplex> &vector<simd::Avx512, zcomplex>();
}  // namespace qm::kernels::records
