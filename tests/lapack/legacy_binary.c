/* A program built for the older releases: it references the LAPACK names
 * through their version node, binds to the library's routines and runs
 * them; every name of the subset answers under that node, four names to a
 * routine. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

/* The macro serves the dlvsym lookups and the messages below; the directives that follow spell the
   node out again, so a rename has to be made in both places. */
#define NODE "QUELMOR_LAPACK_LEGACY_1.0"
/* The single @ binds each reference to this exact version node, so the link does not depend on the
   library offering a default version of the name. */
__asm__(".symver dgesv_, dgesv_@QUELMOR_LAPACK_LEGACY_1.0");
__asm__(".symver DPOTRF, DPOTRF@QUELMOR_LAPACK_LEGACY_1.0");
__asm__(".symver sgetrf, sgetrf@QUELMOR_LAPACK_LEGACY_1.0");
__asm__(".symver zgetrf_, zgetrf_@QUELMOR_LAPACK_LEGACY_1.0");
__asm__(".symver CPOSV, CPOSV@QUELMOR_LAPACK_LEGACY_1.0");
int dgesv_(const int *n, const int *nrhs, double *a, const int *lda, int *ipiv, double *b,
           const int *ldb, int *info);
int DPOTRF(const char *uplo, const int *n, double *a, const int *lda, int *info);
int sgetrf(const int *m, const int *n, float *a, const int *lda, int *ipiv, int *info);
/* Complex matrices as pairs of reals, real part first. */
int zgetrf_(const int *m, const int *n, double *a, const int *lda, int *ipiv, int *info);
int CPOSV(const char *uplo, const int *n, const int *nrhs, float *a, const int *lda, float *b,
          const int *ldb, int *info);

static const char *const kRoutines[] = {"getrf", "getrs", "gesv", "getri", "potrf",
                                        "potrs", "posv",  "potri", "lauum", "trtri"};
static const char kPrecisions[] = "sdcz";

int main(void) {
  int failures = 0;
  /* Matrices are stored by columns. With x = (1, 1) the right side is 4 + 2 = 6 and 2 + 3 = 5, and
     the elimination meets only exact values (multiplier 0.5, second pivot 2), so the results can
     be compared with ==. */
  double a[4] = {4, 2, 2, 3}, b[2] = {6, 5};
  /* info starts nonzero so that a routine that leaves it unwritten is counted as a failure. */
  int n = 2, one = 1, ipiv[2], info = -1;
  dgesv_(&n, &one, a, &n, ipiv, b, &n, &info);
  if (info != 0 || b[0] != 1 || b[1] != 1) {
    fprintf(stderr, "dgesv_: info %d, x = %g %g\n", info, b[0], b[1]);
    ++failures;
  }
  double p[4] = {4, 2, 2, 2};
  /* U comes out as 2, 1, 1: sqrt(4), then 2 / 2, then sqrt(2 - 1). p[1] lies below the diagonal
     and is left out of the check. */
  DPOTRF("U", &n, p, &n, &info);
  if (info != 0 || p[0] != 2 || p[2] != 1 || p[3] != 1) ++failures;
  float s[1] = {0};
  /* A 1 by 1 zero matrix has its first zero pivot at position 1, which is the value info must
     carry. */
  sgetrf(&one, &one, s, &one, ipiv, &info);
  if (info != 1) ++failures;
  /* (0, 1) (2, 0) / (4, 0) (1, 1): the second row is the pivot, then
   * L(2, 1) = (0, 1) / 4 and U(2, 2) = 2 - (0, 0.25) (1, 1) = (2.25, -0.25). */
  double z[8] = {0, 1, 4, 0, 2, 0, 1, 1};
  /* By columns, L(2, 1) lands in z[2], z[3] and U(2, 2) in z[6], z[7]. ipiv counts rows from 1, so
     2 names the second row. */
  zgetrf_(&n, &n, z, &n, ipiv, &info);
  if (info != 0 || ipiv[0] != 2 || z[2] != 0 || z[3] != 0.25 || z[6] != 2.25 || z[7] != -0.25) {
    fprintf(stderr, "zgetrf_: info %d, ipiv %d, u22 = (%g, %g)\n", info, ipiv[0], z[6], z[7]);
    ++failures;
  }
  /* The Hermitian (2, 0) (0, -1) / (0, 1) (2, 0) and b = A (1, 1). */
  float c[8] = {2, 0, 0, 1, 0, -1, 2, 0}, cb[4] = {2, -1, 2, 1};
  /* The factor contains sqrt(2), which is not exact in float, hence a tolerance here where the
     earlier checks use equality. */
  CPOSV("L", &n, &one, c, &n, cb, &n, &info);
  if (info != 0 || fabsf(cb[0] - 1) > 1e-6f || fabsf(cb[1]) > 1e-6f || fabsf(cb[2] - 1) > 1e-6f ||
      fabsf(cb[3]) > 1e-6f) {
    fprintf(stderr, "CPOSV: info %d, x = (%g, %g) (%g, %g)\n", info, cb[0], cb[1], cb[2], cb[3]);
    ++failures;
  }

  for (const char *prec = kPrecisions; *prec; ++prec)
    for (size_t r = 0; r < sizeof kRoutines / sizeof *kRoutines; ++r) {
      char lower[16], upper[16], names[4][16];
      void *first;
      int i;
      snprintf(lower, sizeof lower, "%c%s", *prec, kRoutines[r]);
      /* Subtracting 32 turns an ASCII lowercase letter into its capital, so the names may hold
         letters only. The loop leaves i at the length, where the terminator goes. */
      for (i = 0; lower[i]; ++i) upper[i] = (char)(lower[i] - 32);
      upper[i] = 0;
      snprintf(names[0], 16, "%s", upper);
      snprintf(names[1], 16, "%s_", upper);
      snprintf(names[2], 16, "%s", lower);
      snprintf(names[3], 16, "%s_", lower);
      /* The address of the plain uppercase name is the reference for the other three. If it is
         missing, each of the four names is reported, so one absent routine adds four failures. */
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
  /* The count is reduced to 0 or 1 because an exit status keeps only its low eight bits: 256
     failures would otherwise read as success. */
  return failures ? 1 : 0;
}
