#include "core/ptl3type.h"

#include "core/precision.h"
#include "core/ptgemm.h"
#include "core/ptsymm.h"
#include "core/ptsyr2k.h"
#include "core/ptsyrk.h"
#include "core/pttrmm.h"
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
  type->size = static_cast<int>(sizeof(T));
  type->negone = &kScalars<T>[0];
  type->zero = &kScalars<T>[1];
  type->one = &kScalars<T>[2];
  type->geadd0 = is_single<T> ? &TVX_cptgeadd0 : &TVX_zptgeadd0;
  type->gemm0 = &ptgemm0<T>;
  type->symm0 = &ptsymm0<T, false>;
  type->hemm0 = &ptsymm0<T, true>;
  type->syrk0 = &ptsyrk0<T>;
  type->syr2k0 = &ptr2k0<T, false>;
  type->herk0 = &ptherk0<T>;
  type->her2k0 = &ptr2k0<T, true>;
  type->trmm0 = &pttrxm0<T, false>;
  type->trsm0 = &pttrxm0<T, true>;
  type->gemm_nt = &ptgemm_nt<T>;
  type->trmm_nt = &pttrmm_nt<T>;
  type->syr2k_nt = &ptr2k_nt<T, false>;
  type->her2k_nt = &ptr2k_nt<T, true>;
}

template void ptl3settype<ccomplex>(TVX_ptl3type_t *);
template void ptl3settype<zcomplex>(TVX_ptl3type_t *);

}  // namespace qm::core
