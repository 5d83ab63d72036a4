/* The REAL and COMPLEX functions of the Fortran binding in the calling
 * convention of gfortran without -ff2c (REAL results as float, COMPLEX
 * results returned by value), for running programs built that way (such as
 * Debian's LAPACK testers) on Quelmor. Loaded with LD_PRELOAD ahead of the
 * library; each entry forwards to the CBLAS routine, which reads a negative
 * stride the way Fortran callers mean it. The library's own calls stay
 * inside it and are not affected. */
#include <complex.h>

#include <quelmor/quelmor.h>

/* The four names Fortran compilers use for one routine. */
#define NAMES(lower, upper, fn)                                              \
  __typeof__(fn) lower##_ __attribute__((alias(#fn), visibility("default"))); \
  __typeof__(fn) lower __attribute__((alias(#fn), visibility("default")));    \
  __typeof__(fn) upper##_ __attribute__((alias(#fn), visibility("default"))); \
  __typeof__(fn) upper __attribute__((alias(#fn), visibility("default")));

static float gf_sdot(const int *n, const float *x, const int *incx, const float *y,
                     const int *incy) {
  return cblas_sdot(*n, x, *incx, y, *incy);
}
static float gf_sdsdot(const int *n, const float *sb, const float *x, const int *incx,
                       const float *y, const int *incy) {
  return cblas_sdsdot(*n, *sb, x, *incx, y, *incy);
}
static float gf_snrm2(const int *n, const float *x, const int *incx) {
  return cblas_snrm2(*n, x, *incx);
}
static float gf_sasum(const int *n, const float *x, const int *incx) {
  return cblas_sasum(*n, x, *incx);
}
static float gf_scnrm2(const int *n, const void *x, const int *incx) {
  return cblas_scnrm2(*n, x, *incx);
}
static float gf_scasum(const int *n, const void *x, const int *incx) {
  return cblas_scasum(*n, x, *incx);
}

#define DOT(name, type, sub)                                                        \
  static type gf_##name(const int *n, const void *x, const int *incx, const void *y, \
                        const int *incy) {                                          \
    type r;                                                                         \
    sub(*n, x, *incx, y, *incy, &r);                                                \
    return r;                                                                       \
  }
DOT(cdotu, float complex, cblas_cdotu_sub)
DOT(cdotc, float complex, cblas_cdotc_sub)
DOT(zdotu, double complex, cblas_zdotu_sub)
DOT(zdotc, double complex, cblas_zdotc_sub)

NAMES(sdot, SDOT, gf_sdot)
NAMES(sdsdot, SDSDOT, gf_sdsdot)
NAMES(snrm2, SNRM2, gf_snrm2)
NAMES(sasum, SASUM, gf_sasum)
NAMES(scnrm2, SCNRM2, gf_scnrm2)
NAMES(scasum, SCASUM, gf_scasum)
NAMES(cdotu, CDOTU, gf_cdotu)
NAMES(cdotc, CDOTC, gf_cdotc)
NAMES(zdotu, ZDOTU, gf_zdotu)
NAMES(zdotc, ZDOTC, gf_zdotc)
