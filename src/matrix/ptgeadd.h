// The add worker of the K-split GEMM trees: once both children (the two
// halves of the product) have signalled, C := alpha*W + beta*C.
#pragma once

#include "matrix/ptgemm_records.h"
#include "matrix/thread_tree.h"

// The record is TVX_ptgeadd_arg_t (ptgemm_records.h).
void *TVX_cptgeadd0(void *node);
void *TVX_zptgeadd0(void *node);
