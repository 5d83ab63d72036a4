/* A program written against the usual <cblas.h>, built with only
 * -I<quelmor>/include/quelmor: the names such programs use, the index type
 * among them, are declared. */
#include <cblas.h>
#include <stdio.h>

/* CBLAS_INDEX is the type the searches return. */
_Static_assert(_Generic(cblas_idamax(0, 0, 1), CBLAS_INDEX: 1, default: 0), "idamax");
_Static_assert(_Generic(cblas_isamax(0, 0, 1), CBLAS_INDEX: 1, default: 0), "isamax");
_Static_assert(_Generic(cblas_icamax(0, 0, 1), CBLAS_INDEX: 1, default: 0), "icamax");
_Static_assert(_Generic(cblas_izamax(0, 0, 1), CBLAS_INDEX: 1, default: 0), "izamax");

int main(void) {
  const double x[] = {1.0, -4.0, 3.0, 4.0};
  const CBLAS_LAYOUT layout = CblasColMajor;
  const CBLAS_TRANSPOSE trans = CblasNoTrans;
  CBLAS_INDEX i = cblas_idamax(4, x, 1);
  if (i != 1) {
    fprintf(stderr, "cblas_idamax gave %d\n", (int)i);
    return 1;
  }
  double y[2] = {0.0, 0.0};
  const double a[] = {1.0, 2.0, 3.0, 4.0};
  cblas_dgemv(layout, trans, 2, 2, 1.0, a, 2, x, 1, 0.0, y, 1);
  return y[0] == -11.0 && y[1] == -14.0 ? 0 : 1;
}
