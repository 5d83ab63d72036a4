/* For programs written against the usual <cblas.h>: add -I<prefix>/include/quelmor. */
#ifndef QUELMOR_CBLAS_H
#define QUELMOR_CBLAS_H
#include "quelmor.h"
#endif
