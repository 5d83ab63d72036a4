/* A short tour of the library through its public header. */
#include <quelmor/quelmor.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

/* Shows error reporting through a callback, then times one real routine or two from each BLAS
   level and prints the figures. The sections are independent: each allocates and fills its own
   arrays, runs only if every allocation succeeded, and frees them in either case. Printed results
   such as y[0] double as a check on the arithmetic. */
static void report(const char *routine, const char *param, const int *position,
                   const int *value) {
  printf("  callback: routine=%s param=\"%s\" position=%d value=%s\n", routine, param, *position,
         value ? "given" : "none");
}

int main(void) {
  printf("Quelmor demo\n");
  printf("  worker threads: %d\n", MORVA_NTHREADS());
  /* Installed just for the direct cblas_xerbla call and cleared right after it, so the timed
     sections run without it. */
  SetBLASParamErrorProc(report);
  printf("  reporting a bad argument through an installed callback:\n");
  cblas_xerbla(2, "cblas_demo", "");
  SetBLASParamErrorProc(0);

  /* Real Level 1: daxpy and ddot on a million doubles. */
  {
    const int n = 1000000, reps = 20;
    double *x = malloc(sizeof(double) * n), *y = malloc(sizeof(double) * n), dot = 0;
    struct timespec t0, t1, t2;
    int i;
    if (x && y) {
      for (i = 0; i < n; ++i) x[i] = 1.0 / (i + 1), y[i] = 0.5;
      clock_gettime(CLOCK_MONOTONIC, &t0);
      /* Each call adds 0.001 * x to y, so after 20 calls y[i] is 0.5 + 0.02 * x[i]. The dot
         products below depend on this. */
      for (i = 0; i < reps; ++i) cblas_daxpy(n, 1e-3, x, 1, y, 1);
      clock_gettime(CLOCK_MONOTONIC, &t1);
      /* Summed over the repeats, so the printed value is 20 times one dot product, about 144.585. */
      for (i = 0; i < reps; ++i) dot += cblas_ddot(n, x, 1, y, 1);
      clock_gettime(CLOCK_MONOTONIC, &t2);
      /* The nanosecond difference may be negative; the seconds make up for it. From 1.9 s to 2.1 s
         gives 1e9 - 0.8e9 = 0.2e9 ns. */
      printf("  daxpy n=%d: %.1f us per call\n", n,
             ((t1.tv_sec - t0.tv_sec) * 1e9 + (t1.tv_nsec - t0.tv_nsec)) / reps / 1e3);
      printf("  ddot  n=%d: %.1f us per call (sum %.6g)\n", n,
             ((t2.tv_sec - t1.tv_sec) * 1e9 + (t2.tv_nsec - t1.tv_nsec)) / reps / 1e3, dot);
    }
    free(x);
    free(y);
  }

  /* Real Level 2: a 1000 x 1000 dgemv. */
  {
    const int n = 1000;
    double *a = malloc(sizeof(double) * (size_t)n * n), *x = malloc(sizeof(double) * n),
           *y = malloc(sizeof(double) * n);
    if (a && x && y) {
      struct timespec t0, t1;
      int i, reps = 20;
      for (i = 0; i < n * n; ++i) a[i] = (double)(i % 7) - 3.0;
      for (i = 0; i < n; ++i) x[i] = 1.0, y[i] = 0.0;
      /* Untimed warm-up. With beta 0 each call overwrites y, so repeats leave the result
         unchanged. */
      cblas_dgemv(CblasColMajor, CblasNoTrans, n, n, 1.0, a, n, x, 1, 0.0, y, 1);
      clock_gettime(CLOCK_MONOTONIC, &t0);
      for (i = 0; i < reps; ++i)
        cblas_dgemv(CblasColMajor, CblasNoTrans, n, n, 1.0, a, n, x, 1, 0.0, y, 1);
      clock_gettime(CLOCK_MONOTONIC, &t1);
      /* y[0] should print as 2: row 0 of A runs through -3, 3, 2, 1, 0, -1, -2, which sums to
         zero, and the six entries left after 142 rounds add up to 2. */
      printf("  dgemv 1000x1000: %.1f us per call (y[0] = %g)\n",
             ((t1.tv_sec - t0.tv_sec) * 1e9 + (t1.tv_nsec - t0.tv_nsec)) / 1e3 / reps, y[0]);
    }
    free(a);
    free(x);
    free(y);
  }
  /* Real Level 3: a 1024 x 1024 dgemm on every worker thread. */
  {
    const int n = 1024, reps = 5;
    double *a = malloc(sizeof(double) * (size_t)n * n), *b = malloc(sizeof(double) * (size_t)n * n),
           *c = malloc(sizeof(double) * (size_t)n * n);
    if (a && b && c) {
      struct timespec t0, t1;
      double secs;
      int i;
      for (i = 0; i < n * n; ++i) a[i] = (double)(i % 7) - 3.0, b[i] = (double)(i % 5) - 2.0, c[i] = 0.0;
      cblas_dgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, n, n, n, 1.0, a, n, b, n, 0.0, c, n);
      clock_gettime(CLOCK_MONOTONIC, &t0);
      for (i = 0; i < reps; ++i)
        cblas_dgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, n, n, n, 1.0, a, n, b, n, 0.0, c, n);
      clock_gettime(CLOCK_MONOTONIC, &t1);
      secs = ((t1.tv_sec - t0.tv_sec) + (t1.tv_nsec - t0.tv_nsec) / 1e9) / reps;
      /* A multiply-add counts as 2 operations. The leading 2.0 matters: 2 * 1024^3 is 2^31, one
         more than a 32-bit int holds. c[0] should print as 3 however many repeats run, since beta
         is 0. */
      printf("  dgemm 1024^3: %.1f ms per call, %.1f GFLOPS (c[0] = %g)\n", secs * 1e3,
             2.0 * n * n * (double)n / secs / 1e9, c[0]);
    }
    free(a);
    free(b);
    free(c);
  }
  return 0;
}
