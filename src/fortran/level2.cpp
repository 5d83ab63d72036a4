// Fortran Level 2 entry points, from the rows of level2.def.
#include "fortran/entry.h"

#define QM_F77_QUICK_N(lower, UPPER, cblas, n) QM_F77_FORWARD(lower, UPPER, cblas, n, 3)

#include "fortran/level2.def"
