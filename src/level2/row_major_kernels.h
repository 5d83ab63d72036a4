// The baseline's row-major kernels of cblas_dgemv and cblas_dger in the form
// of their kernel-record slots (kernels/vector_contract.h): each picks the
// variant of its Part by strides and alignment.
#pragma once

namespace qm::l2::base {

void row_dots(int rows, int cols, const double *A, int lda, const double *X, int incX, double *Y,
              int incY, double alpha, double beta);
void row_sums(int rows, int cols, const double *A, int lda, const double *X, int incX, double *Y,
              int incY, double alpha);
void ger_tile(int rows, int cols, const double *u, int incU, const double *v, double *A, int lda,
              double alpha);
void ger_rows(int rows, int cols, const double *u, int incU, const double *v, int incV, double *A,
              int lda, double alpha);

}  // namespace qm::l2::base
