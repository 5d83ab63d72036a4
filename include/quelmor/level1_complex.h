/* Complex Level 1 and the complex ctarvex_ extensions. */
#ifndef QUELMOR_LEVEL1_COMPLEX_H
#define QUELMOR_LEVEL1_COMPLEX_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
