/* Level 2 matrix-vector routines. */
#ifndef QUELMOR_LEVEL2_H
#define QUELMOR_LEVEL2_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
