// The real triangular drivers, members of the triangular framework:
// x := op(A)*x by TVX_?trmv (full storage), TVX_?tbmv (band), TVX_?tpmv
// (packed), and op(A)*x = b by TVX_?trsv, TVX_?tbsv, TVX_?tpsv.
#include "level2/drivers.h"
#include "level2/triangular_entries.h"
#include "level2/triangular_real.h"

using namespace qm::l2::tri;

QM_TRI_DRIVERS(s, float, "Single", mv, Work::product, 106, 107, 105)
QM_TRI_DRIVERS(d, double, "Double", mv, Work::product, 106, 107, 105)
QM_TRI_DRIVERS(s, float, "Single", sv, Work::solve, 109, 110, 108)
QM_TRI_DRIVERS(d, double, "Double", sv, Work::solve, 109, 110, 108)
