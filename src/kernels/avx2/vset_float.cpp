// The AVX2+FMA set's float vector record: Level 1 and Level 2 on the wide walk.
#include "kernels/wide/vector_record.h"
#include "kernels/avx2/simd.h"

namespace qm::kernels::records {
template const VectorSet<float> &vector<simd::Avx2, float>();
}  // namespace qm::kernels::records
