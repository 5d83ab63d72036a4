/* A program built today, naming dgetrf_ and zgetrf_: its link against the
 * library must fail for each, the names being kept only for programs of the
 * older releases. */
int dgetrf_(const int *m, const int *n, double *a, const int *lda, int *ipiv, int *info);
int zgetrf_(const int *m, const int *n, double *a, const int *lda, int *ipiv, int *info);
int main(void) {
  double a[2] = {2, 0};
  int one = 1, ipiv[1], info, zinfo;
  dgetrf_(&one, &one, a, &one, ipiv, &info);
  zgetrf_(&one, &one, a, &one, ipiv, &zinfo);
  return info + zinfo;
}
