/* For programs written against the usual <cblas.h>: add -I<prefix>/include/quelmor. */
#ifndef QUELMOR_CBLAS_H
#define QUELMOR_CBLAS_H
#include "quelmor.h"

/* The index type such programs name: what cblas_i?amax return here. */
#ifndef CBLAS_INDEX
#define CBLAS_INDEX int
#endif

#endif
