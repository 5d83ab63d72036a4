/* A program built today, naming dgetrf_: its link against the library
 * must fail, the name being kept only for programs of the older releases. */
int dgetrf_(const int *m, const int *n, double *a, const int *lda, int *ipiv, int *info);
int main(void) {
  double a[1] = {2};
  int one = 1, ipiv[1], info;
  dgetrf_(&one, &one, a, &one, ipiv, &info);
  return info;
}
