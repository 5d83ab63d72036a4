/* The Fortran interface as programs reach it, through libquelmor.so and the
 * C prototypes of quelmor/fortran.h:
 *  - each routine's four names are one address;
 *  - the library's own calls bind inside it: this program's xerbla_ and
 *    cblas_sger replace neither the XERBLA the entry points report through
 *    nor the CBLAS routine they call.
 * Arguments: the library and its list of exported names. */
#define _POSIX_C_SOURCE 200809L
#include <ctype.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <quelmor/fortran.h>
#include <quelmor/quelmor.h>

static int own_calls;

int xerbla_(const char *srname, const int *info, int len) {
  (void)srname; (void)info; (void)len;
  ++own_calls;
  return 0;
}

void cblas_sger(const enum CBLAS_ORDER Order, const int M, const int N, const float alpha,
                const float *X, const int incX, const float *Y, const int incY, float *A,
                const int lda) {
  (void)Order; (void)M; (void)N; (void)alpha; (void)X; (void)incX; (void)Y; (void)incY;
  (void)A; (void)lda;
  ++own_calls;
}

static int failures;
#define CHECK(cond, ...) \
  do { if (!(cond)) { fprintf(stderr, __VA_ARGS__); fputc('\n', stderr); ++failures; } } while (0)

static void four_names_one_address(const char *lib, const char *names) {
  void *h = dlopen(lib, RTLD_NOW | RTLD_LOCAL);
  FILE *f = fopen(names, "r");
  char line[256];
  int routines = 0;
  CHECK(h != NULL && f != NULL, "cannot open %s or %s", lib, names);
  if (h == NULL || f == NULL) return;
  while (fgets(line, sizeof line, f)) {
    char upper[64], forms[3][64];
    const char *forms_p[3];
    size_t i, len = strcspn(line, "@\n");
    int all_upper = len > 0 && len < 60;
    void *at;
    for (i = 0; i < len && all_upper; ++i)
      all_upper = isupper((unsigned char)line[i]) || isdigit((unsigned char)line[i]);
    /* Names only under a non-default node (name@NODE) are for old binaries:
     * dlsym does not bind them; the LAPACK test reaches them by version. */
    if (!all_upper || (line[len] == '@' && line[len + 1] != '@')) continue;
    for (i = 0; i < len; ++i) {
      upper[i] = forms[0][i] = line[i];
      forms[1][i] = forms[2][i] = (char)tolower((unsigned char)line[i]);
    }
    upper[len] = forms[1][len] = '\0';
    forms[0][len] = forms[2][len] = '_';
    forms[0][len + 1] = forms[2][len + 1] = '\0';
    at = dlsym(h, upper);
    CHECK(at != NULL, "%s not found", upper);
    for (i = 0; i < 3; ++i) {
      forms_p[i] = forms[i];
      CHECK(dlsym(h, forms_p[i]) == at, "%s is not at the address of %s", forms_p[i], upper);
    }
    ++routines;
  }
  fclose(f);
  CHECK(routines > 50, "only %d routines with four names", routines);
  printf("%d routines under four names\n", routines);
}

/* What fn prints on standard output. */
static void stdout_of(void (*fn)(void), char *out, size_t size) {
  FILE *t = tmpfile();
  int saved;
  size_t got;
  fflush(stdout);
  saved = dup(1);
  dup2(fileno(t), 1);
  fn();
  fflush(stdout);
  dup2(saved, 1);
  close(saved);
  rewind(t);
  got = fread(out, 1, size - 1, t);
  out[got] = '\0';
  fclose(t);
}

static void bad_letter(void) {
  const int n = 2, one = 1, info = 4;
  const float alpha = 1, beta = 0;
  float a[4] = {0}, x[2] = {0}, y[2] = {0};
  sgemv_("q", &n, &n, &alpha, a, &n, x, &one, &beta, y, &one);
  xerbla_array__("SGEMV", &n, &info);
}

int main(int argc, char **argv) {
  char out[512];
  const int m = 2, n = 2, one = 1;
  const float alpha = 2, x[2] = {1, 2}, y[2] = {3, 4};
  float a[4] = {0, 0, 0, 0};
  const int k = 3, inc = 1;
  const float u[3] = {1, 2, 3}, v[3] = {0.5f, 0.25f, 0.125f};
  if (argc != 3) return 2;
  four_names_one_address(argv[1], argv[2]);

  stdout_of(bad_letter, out, sizeof out);
  CHECK(strcmp(out,
               "** On entry to SGEMV , parameter number  1 had an illegal value\n"
               "** On entry to SG                              , parameter number  4 had an "
               "illegal value\n") == 0,
        "XERBLA printed: %s", out);

  sger_(&m, &n, &alpha, x, &one, y, &one, a, &m);
  CHECK(a[0] == 6 && a[1] == 12 && a[2] == 8 && a[3] == 16, "SGER computed %g %g %g %g", a[0],
        a[1], a[2], a[3]);
  CHECK(own_calls == 0, "the program's own routines were called %d times", own_calls);

  /* A REAL function returns a double. */
  CHECK(sdot_(&k, u, &inc, v, &inc) == 1.375, "SDOT gave %g", sdot_(&k, u, &inc, v, &inc));
  return failures ? 1 : 0;
}
