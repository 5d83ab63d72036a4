/* Quelmor BLAS: the whole C interface. */
#ifndef QUELMOR_QUELMOR_H
#define QUELMOR_QUELMOR_H

#include "types.h"
#include "frame.h"
#include "level1_real.h"
#include "level1_complex.h"
#include "level2.h"
#include "level2_complex.h"
#include "level3.h"
#include "level3_complex.h"

#endif
