// The vector kernel records of the AVX-512 set: Level 1 and Level 2 on the
// wide walk (kernels/wide/level1.h, level2.h).
#include "kernels/wide/vector_record.h"
#include "kernels/set_records.h"
#include "kernels/avx512/simd.h"

namespace qm::kernels::records {

template <class Isa, class T>
const kernels::VectorSet<T> &vector() {
  static const kernels::VectorSet<T> set = wide::vector_record<Isa, T>();
  return set;
}
template const kernels::VectorSet<float> &vector<simd::Avx512, float>();
template const kernels::VectorSet<double> &vector<simd::Avx512, double>();
template const kernels::VectorSet<ccomplex> &vector<simd::Avx512, ccomplex>();
template const kernels::VectorSet<zcomplex> &vector<simd::Avx512, zcomplex>();

}  // namespace qm::kernels::records
