// Fortran Level 3 entry points, from the rows of level3.def.
#include "fortran/entry.h"

#include "fortran/level3.def"
