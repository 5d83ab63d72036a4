/* Real Level 1, the real ctarvex_ extensions and the matrix copy and zero routines. */
#ifndef QUELMOR_LEVEL1_REAL_H
#define QUELMOR_LEVEL1_REAL_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
