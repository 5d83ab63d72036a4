// Debug-only check of the arguments a fixed-size kernel ignores because its
// block shape is built in. A caller that passes another shape gets a wrong
// result silently in a release build; a debug build stops at the call.
#pragma once

#include <cassert>

#ifdef NDEBUG
#define QM_FIXED_ARG(cond) ((void)0)
#else
#define QM_FIXED_ARG(cond) assert((cond) && "fixed-size kernel called with another shape")
#endif
