// The complex triangular drivers, members of the triangular framework:
// x := op(A)*x by TVX_?trmv (full storage), TVX_?tbmv (band), TVX_?tpmv
// (packed), and op(A)*x = b by TVX_?trsv, TVX_?tbsv, TVX_?tpsv.
#include "level2/complex_triangular.h"
#include "level2/triangular_entries.h"

using namespace qm::l2::tri;

QM_TRI_DRIVERS(c, qm::ccomplex, "Single Complex", mv, Work::product, 106, 107, 105)
QM_TRI_DRIVERS(z, qm::zcomplex, "Double Complex", mv, Work::product, 106, 107, 105)
QM_TRI_DRIVERS(c, qm::ccomplex, "Single Complex", sv, Work::solve, 109, 110, 108)
QM_TRI_DRIVERS(z, qm::zcomplex, "Double Complex", sv, Work::solve, 109, 110, 108)
