// The complex triangular Level 3 drivers behind cblas_{c,z}{trsm,trmm}:
// MRV_?trsm solves op(A)*X = alpha*B or X*op(A) = alpha*B, MRV_?trmm forms
// alpha*op(A)*B or alpha*B*op(A), both in place on column-major B. They
// are the triangular drivers' complex instances.
#pragma once

#include "common/defs.h"
#include "level3/tri/trsm_mt.h"

namespace qm::ctri {

template <class T>
inline constexpr auto &trsm_mt = tri::trsm_mt<T>;
template <class T>
inline constexpr auto &trmm_mt = tri::trmm_mt<T>;

}  // namespace qm::ctri

inline constexpr auto &MRV_ctrsm = qm::tri::trsm_mt<qm::ccomplex>;
inline constexpr auto &MRV_ztrsm = qm::tri::trsm_mt<qm::zcomplex>;
inline constexpr auto &MRV_ctrmm = qm::tri::trmm_mt<qm::ccomplex>;
inline constexpr auto &MRV_ztrmm = qm::tri::trmm_mt<qm::zcomplex>;
