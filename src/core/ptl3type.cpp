#include "core/ptl3type.h"

#include "core/precision.h"
#include "core/ptgemm.h"
#include "core/ptsyrk.h"
#include "matrix/ptgeadd.h"

namespace qm::core {
namespace {

// -1, 0, +1: static, since leaf and add records point at them after the
// decision routine that filled the record has returned.
template <class T>
constexpr T kScalars[3] = {{-1, 0}, {0, 0}, {1, 0}};

}  // namespace

template <class T>
void ptl3settype(TVX_ptl3type_t *type) {
  *type = TVX_ptl3type_t{};
  type->size = static_cast<int>(sizeof(T));
  type->negone = &kScalars<T>[0];
  type->zero = &kScalars<T>[1];
  type->one = &kScalars<T>[2];
  type->geadd0 = is_single<T> ? &TVX_cptgeadd0 : &TVX_zptgeadd0;
  type->gemm0 = &ptgemm0<T>;
  type->syrk0 = &ptsyrk0<T>;
  type->gemm_nt = &ptgemm_nt<T>;
}

template void ptl3settype<ccomplex>(TVX_ptl3type_t *);
template void ptl3settype<zcomplex>(TVX_ptl3type_t *);

}  // namespace qm::core
