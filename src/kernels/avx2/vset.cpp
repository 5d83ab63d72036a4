// The vector kernel records of the AVX2+FMA set: Level 1 and Level 2 on the
// wide walk (kernels/wide/level1.h, level2.h).
#include "kernels/wide/vector_record.h"
#include "kernels/avx2/records.h"
#include "kernels/avx2/simd.h"

namespace qm::avx2 {

template <class T>
const kernels::VectorSet<T> &vector_kernels() {
  static const kernels::VectorSet<T> set = wide::vector_record<simd::Avx2, T>();
  return set;
}
template const kernels::VectorSet<float> &vector_kernels<float>();
template const kernels::VectorSet<double> &vector_kernels<double>();
template const kernels::VectorSet<ccomplex> &vector_kernels<ccomplex>();
template const kernels::VectorSet<zcomplex> &vector_kernels<zcomplex>();

}  // namespace qm::avx2
