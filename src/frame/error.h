// Internal side of error reporting: the reports every layer makes.
#pragma once

#include <quelmor/frame.h>

#include "common/failure_site.h"

// Starting value of every front end's error position: no argument failed.
inline constexpr int CBLAS_INFO_NONE = 2000;

// Reports an internal failure (position 0 and a source path reach the
// callback). Same contract as cblas_xerbla.
void TVX_xerbla(int position, const char *routine, const char *format, ...);

// Reports one bad argument by name and value, then lowers *info to position.
void MRV_reportError(const char *routine, const char *paramName, int position,
                     int value, int *info);

namespace qm {

// The internal-failure form every TVX_ routine uses:
// TVX_xerbla(0, path, "assertion %s failed, line %d of file %s\n", ...).
void report_internal(const FailureSite &site);

}  // namespace qm
