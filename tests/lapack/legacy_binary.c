/* A program built for the older releases: it references the LAPACK names
 * through their version node, binds to the library's routines and runs
 * them; every name of the subset answers under that node, four names to a
 * routine. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#define NODE "QUELMOR_LAPACK_LEGACY_1.0"
__asm__(".symver dgesv_, dgesv_@QUELMOR_LAPACK_LEGACY_1.0");
__asm__(".symver DPOTRF, DPOTRF@QUELMOR_LAPACK_LEGACY_1.0");
__asm__(".symver sgetrf, sgetrf@QUELMOR_LAPACK_LEGACY_1.0");
int dgesv_(const int *n, const int *nrhs, double *a, const int *lda, int *ipiv, double *b,
           const int *ldb, int *info);
int DPOTRF(const char *uplo, const int *n, double *a, const int *lda, int *info);
int sgetrf(const int *m, const int *n, float *a, const int *lda, int *ipiv, int *info);

static const char *const kRoutines[] = {"getrf", "getrs", "gesv", "getri", "potrf",
                                        "potrs", "posv",  "potri", "lauum", "trtri"};
static const char kPrecisions[] = "sd";

int main(void) {
  int failures = 0;
  double a[4] = {4, 2, 2, 3}, b[2] = {6, 5};
  int n = 2, one = 1, ipiv[2], info = -1;
  dgesv_(&n, &one, a, &n, ipiv, b, &n, &info);
  if (info != 0 || b[0] != 1 || b[1] != 1) {
    fprintf(stderr, "dgesv_: info %d, x = %g %g\n", info, b[0], b[1]);
    ++failures;
  }
  double p[4] = {4, 2, 2, 2};
  DPOTRF("U", &n, p, &n, &info);
  if (info != 0 || p[0] != 2 || p[2] != 1 || p[3] != 1) ++failures;
  float s[1] = {0};
  sgetrf(&one, &one, s, &one, ipiv, &info);
  if (info != 1) ++failures;

  for (const char *prec = kPrecisions; *prec; ++prec)
    for (size_t r = 0; r < sizeof kRoutines / sizeof *kRoutines; ++r) {
      char lower[16], upper[16], names[4][16];
      void *first;
      int i;
      snprintf(lower, sizeof lower, "%c%s", *prec, kRoutines[r]);
      for (i = 0; lower[i]; ++i) upper[i] = (char)(lower[i] - 32);
      upper[i] = 0;
      snprintf(names[0], 16, "%s", upper);
      snprintf(names[1], 16, "%s_", upper);
      snprintf(names[2], 16, "%s", lower);
      snprintf(names[3], 16, "%s_", lower);
      first = dlvsym(RTLD_DEFAULT, names[0], NODE);
      for (i = 0; i < 4; ++i)
        if (first == NULL || dlvsym(RTLD_DEFAULT, names[i], NODE) != first) {
          fprintf(stderr, "%s@%s not found or not one routine\n", names[i], NODE);
          ++failures;
        }
    }
  /* The private routines are not exported at all. */
  if (dlsym(RTLD_DEFAULT, "dgetf2_") || dlsym(RTLD_DEFAULT, "ilaenv_") ||
      dlsym(RTLD_DEFAULT, "dlaswp_") || dlsym(RTLD_DEFAULT, "qm_dgetrf_")) {
    fprintf(stderr, "a private LAPACK routine is exported\n");
    ++failures;
  }
  return failures ? 1 : 0;
}
