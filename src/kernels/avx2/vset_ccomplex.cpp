// The AVX2+FMA set's ccomplex vector record: Level 1 and Level 2 on the wide walk.
#include "kernels/wide/vector_record.h"
#include "kernels/avx2/simd.h"

namespace qm::kernels::records {
template const VectorSet<ccomplex> &vector<simd::Avx2, ccomplex>();
}  // namespace qm::kernels::records
