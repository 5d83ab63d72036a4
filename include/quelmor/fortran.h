/* The Fortran-77 interface, as C prototypes in the f2c convention.
 *
 * Every routine answers to four names: DGEMM, DGEMM_, dgemm and dgemm_ are one
 * routine; this header declares the dgemm_ form (lsame_ and xerbla_array__
 * have that one name only). Every argument is passed by reference, option
 * letters included (only their first character is read). Fortran callers pass
 * the lengths of their character arguments after the last argument; they are
 * never read, and C callers may leave them out.
 *
 * Results, in the f2c convention:
 *  - subroutines return 0;
 *  - REAL functions (sdot_, snrm2_, ...) return a double, the single-precision
 *    result widened exactly;
 *  - COMPLEX functions (cdotu_, zdotc_, ...) take the place of the result as
 *    their first argument and return nothing.
 * gfortran callers of REAL and COMPLEX functions compile with -ff2c.
 *
 * A letter outside an option's set is reported by XERBLA on standard output
 * and the routine returns without computing; every other argument goes to the
 * CBLAS routine of the same operation, column-major, which reports what it
 * rejects through the error callback (quelmor/frame.h). */
#ifndef QUELMOR_FORTRAN_H
#define QUELMOR_FORTRAN_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Frame ---------------------------------------------------------------- */

/* Prints "** On entry to %6s, parameter number %2i had an illegal value" on
 * standard output and returns. The name is read up to a NUL, and no further
 * than srname_len characters when that is 1 to 64 (Fortran callers pass it
 * hidden), else than 64: a C caller passes 0 with a NUL-terminated name. */
int xerbla_(const char *srname, const int *info, int srname_len);
/* XERBLA with the first min(*srname_len, 32) characters of srname_array,
 * padded with blanks to 32. */
int xerbla_array__(const char *srname_array, const int *srname_len, const int *info);
/* 1 when the first characters of ca and cb are equal regardless of case. */
int lsame_(const char *ca, const char *cb);
/* |Re z| + |Im z| of one double-complex number. */
double dcabs1_(const void *z);

/* ---- Level 1 -------------------------------------------------------------- */

int saxpy_(const int *n, const float *alpha, const float *x, const int *incx, float *y,
           const int *incy);
/* Computes y := alpha*x + y. By the BLAS rule for a negative increment, the pointer still names
   the lowest address and the walk starts at the far end: n = 3 with incx = -2 reads x[4], x[2],
   x[0]. */
int daxpy_(const int *n, const double *alpha, const double *x, const int *incx, double *y,
           const int *incy);
/* Complex operands are void pointers to real and imaginary parts stored side by side, real first.
   The compiler therefore can't tell a float pair from a double pair, and handing caxpy_ data to
   zaxpy_ compiles without complaint. */
int caxpy_(const int *n, const void *alpha, const void *x, const int *incx, void *y,
           const int *incy);
int zaxpy_(const int *n, const void *alpha, const void *x, const int *incx, void *y,
           const int *incy);

/* The output vector must span 1 + (n-1)*|incy| elements, so n = 4 with incy = 3 needs ten. The
   elements between the strides are left as they were. */
int scopy_(const int *n, const float *x, const int *incx, float *y, const int *incy);
int dcopy_(const int *n, const double *x, const int *incx, double *y, const int *incy);
int ccopy_(const int *n, const void *x, const int *incx, void *y, const int *incy);
int zcopy_(const int *n, const void *x, const int *incx, void *y, const int *incy);

/* Neither vector is const here because both are written, in contrast to the copy routines above. */
int sswap_(const int *n, float *x, const int *incx, float *y, const int *incy);
int dswap_(const int *n, double *x, const int *incx, double *y, const int *incy);
int cswap_(const int *n, void *x, const int *incx, void *y, const int *incy);
int zswap_(const int *n, void *x, const int *incx, void *y, const int *incy);

int sscal_(const int *n, const float *alpha, float *x, const int *incx);
int dscal_(const int *n, const double *alpha, double *x, const int *incx);
int cscal_(const int *n, const void *alpha, void *x, const int *incx);
int zscal_(const int *n, const void *alpha, void *x, const int *incx);
/* The mixed forms scale a complex vector by a real factor, so alpha is read as one float and
   multiplies the real and imaginary parts alike. A caller with a complex factor needs cscal_,
   since an imaginary part would be dropped here without notice. */
int csscal_(const int *n, const float *alpha, void *x, const int *incx);
int zdscal_(const int *n, const double *alpha, void *x, const int *incx);

/* A C caller must use this prototype: code that declares the function as returning float looks for
   the result in the wrong format. A sum equal to the float nearest 0.1 arrives as about
   0.10000000149, not as the double 0.1. */
double sdot_(const int *n, const float *x, const int *incx, const float *y, const int *incy);
double ddot_(const int *n, const double *x, const int *incx, const double *y,
             const int *incy);
/* sb plus the dot product accumulated in double, rounded to single. */
double sdsdot_(const int *n, const float *sb, const float *sx, const int *incx,
               const float *sy, const int *incy);
/* Takes single-precision vectors but keeps the sum in double and, unlike sdsdot_, doesn't round it
   at the end. The product of two floats is exact in double (24 + 24 significant bits fit in 53),
   so rounding comes from the additions. */
double dsdot_(const int *n, const float *sx, const int *incx, const float *sy,
              const int *incy);
/* The result goes to *dot, real part first. */
void cdotu_(void *dot, const int *n, const void *x, const int *incx, const void *y,
            const int *incy);
/* The c form conjugates x, not y, so swapping the vectors conjugates the result. With n = 1 and x
   = y = i, cdotu_ stores -1 and cdotc_ stores 1. */
void cdotc_(void *dot, const int *n, const void *x, const int *incx, const void *y,
            const int *incy);
/* Here dot must have room for two doubles. A pointer to a single-precision pair is accepted by the
   void parameter but would be overrun. */
void zdotu_(void *dot, const int *n, const void *x, const int *incx, const void *y,
            const int *incy);
void zdotc_(void *dot, const int *n, const void *x, const int *incx, const void *y,
            const int *incy);

double snrm2_(const int *n, const float *x, const int *incx);
double dnrm2_(const int *n, const double *x, const int *incx);
/* The norm of a complex vector is real, so this is a REAL function that returns its value; there
   is no leading result argument as in cdotu_. */
double scnrm2_(const int *n, const void *x, const int *incx);
double dznrm2_(const int *n, const void *x, const int *incx);

double sasum_(const int *n, const float *x, const int *incx);
double dasum_(const int *n, const double *x, const int *incx);
/* Adds |Re| + |Im| per element, the measure of dcabs1_, and not the modulus: 3+4i contributes 7,
   not 5. It therefore differs from a sum of the values scnrm2_ would give for the single elements. */
double scasum_(const int *n, const void *x, const int *incx);
double dzasum_(const int *n, const void *x, const int *incx);

/* 1-based index of the first element of largest magnitude; 0 when n < 1 or
 * incx < 1. */
int isamax_(const int *n, const float *x, const int *incx);
/* A C caller must test for 0 before subtracting one to index the array, or an empty vector leads
   to element -1. For {1, -3, 3} the result is 2: signs are ignored and the earlier of two equals
   wins. */
int idamax_(const int *n, const double *x, const int *incx);
/* Complex elements are compared by |Re| + |Im|, so 3+3i (6) beats 5 (5) although its modulus is
   only about 4.24. */
int icamax_(const int *n, const void *x, const int *incx);
int izamax_(const int *n, const void *x, const int *incx);

/* Applies the plane rotation to each pair: x becomes c*x + s*y and y becomes c*y - s*x, both from
   the old values. With c = 0 and s = 1, x takes y and y takes -x. */
int srot_(const int *n, float *x, const int *incx, float *y, const int *incy, const float *c,
          const float *s);
int drot_(const int *n, double *x, const int *incx, double *y, const int *incy,
          const double *c, const double *s);
/* Both c and s are real here although the vectors are complex. The s that crotg_ produces is
   complex, so it fits this routine only when its imaginary part is zero. */
int csrot_(const int *n, void *x, const int *incx, void *y, const int *incy, const float *c,
           const float *s);
int zdrot_(const int *n, void *x, const int *incx, void *y, const int *incy, const double *c,
           const double *s);

/* Both a and b are outputs as well as inputs: a receives r and b receives a value from which c and
   s can be rebuilt. For a = 3, b = 4 the results are r = 5, c = 0.6, s = 0.8, and b ends as 1/c,
   about 1.667. Save the inputs if they are needed later. */
int srotg_(float *a, float *b, float *c, float *s);
int drotg_(double *a, double *b, double *c, double *s);
/* The cosine stays real, so c points to one float, while s needs room for a complex number. */
int crotg_(void *a, void *b, float *c, void *s);
int zrotg_(void *a, void *b, double *c, void *s);

/* param holds five values: a flag, then h11, h21, h12, h22, column by column. The flag says which
   entries count: -1 all four, 0 the off-diagonal two (the diagonal is 1), 1 the diagonal two (h12
   is 1, h21 is -1), and -2 means the identity. With flag 0, x becomes x + param[3]*y and y becomes
   param[2]*x + y. */
int srotm_(const int *n, float *x, const int *incx, float *y, const int *incy,
           const float *param);
int drotm_(const int *n, double *x, const int *incx, double *y, const int *incy,
           const double *param);
/* Builds the five-element param that srotm_ takes, and updates d1, d2 and x1 in place. y1 is an
   input, passed by address like the rest, whereas the CBLAS form takes it by value. */
int srotmg_(float *d1, float *d2, float *x1, const float *y1, float *param);
int drotmg_(double *d1, double *d2, double *x1, const double *y1, double *param);

/* ---- Level 2 -------------------------------------------------------------- */

/* dgemv_ returns at once when *n is 0, leaving y as it is; the other GEMV
 * routines hand that call to their CBLAS routine. */
int sgemv_(const char *trans, const int *m, const int *n, const float *alpha, const float *a,
           const int *lda, const float *x, const int *incx, const float *beta, float *y,
           const int *incy);
/* m and n describe A as stored, not after transposition: with m = 2, n = 3, 'N' reads three
   elements of x and updates two of y, and 'T' does the reverse. Element (i, j), counted from zero,
   is a[i + j*lda], so lda must be at least m. The early return at n = 0 means that even beta = 0
   doesn't clear y. */
int dgemv_(const char *trans, const int *m, const int *n, const double *alpha, const double *a,
           const int *lda, const double *x, const int *incx, const double *beta, double *y,
           const int *incy);
/* For complex matrices 'T' and 'C' differ: 'C' also conjugates A. alpha and beta are complex too,
   so each pointer must lead to two floats. */
int cgemv_(const char *trans, const int *m, const int *n, const void *alpha, const void *a,
           const int *lda, const void *x, const int *incx, const void *beta, void *y,
           const int *incy);
int zgemv_(const char *trans, const int *m, const int *n, const void *alpha, const void *a,
           const int *lda, const void *x, const int *incx, const void *beta, void *y,
           const int *incy);

/* The band is stored by columns with its diagonals as rows: element (i, j), from zero, is a[ku + i
   - j + j*lda], and lda must be at least kl + ku + 1. With kl = 1, ku = 2, lda = 4, the diagonal
   starts at a[2] and element (0, 2) is a[8]. */
int sgbmv_(const char *trans, const int *m, const int *n, const int *kl, const int *ku,
           const float *alpha, const float *a, const int *lda, const float *x, const int *incx,
           const float *beta, float *y, const int *incy);
int dgbmv_(const char *trans, const int *m, const int *n, const int *kl, const int *ku,
           const double *alpha, const double *a, const int *lda, const double *x,
           const int *incx, const double *beta, double *y, const int *incy);
int cgbmv_(const char *trans, const int *m, const int *n, const int *kl, const int *ku,
           const void *alpha, const void *a, const int *lda, const void *x, const int *incx,
           const void *beta, void *y, const int *incy);
int zgbmv_(const char *trans, const int *m, const int *n, const int *kl, const int *ku,
           const void *alpha, const void *a, const int *lda, const void *x, const int *incx,
           const void *beta, void *y, const int *incy);

/* Just the triangle named by uplo is read and the other is inferred by symmetry, so the unused
   half may hold anything. uplo refers to column-major storage: a row-major C array must pass the
   opposite letter. */
int ssymv_(const char *uplo, const int *n, const float *alpha, const float *a, const int *lda,
           const float *x, const int *incx, const float *beta, float *y, const int *incy);
int dsymv_(const char *uplo, const int *n, const double *alpha, const double *a, const int *lda,
           const double *x, const int *incx, const double *beta, double *y, const int *incy);

/* The missing triangle is the conjugate of the stored one, and the imaginary parts of the diagonal
   are taken as zero whatever the array holds. */
int chemv_(const char *uplo, const int *n, const void *alpha, const void *a, const int *lda,
           const void *x, const int *incx, const void *beta, void *y, const int *incy);
int zhemv_(const char *uplo, const int *n, const void *alpha, const void *a, const int *lda,
           const void *x, const int *incx, const void *beta, void *y, const int *incy);

/* One band width k serves both sides, since one triangle is stored. From zero, element (i, j) is
   a[k + i - j + j*lda] for the upper triangle and a[i - j + j*lda] for the lower, with lda at
   least k + 1. */
int ssbmv_(const char *uplo, const int *n, const int *k, const float *alpha, const float *a,
           const int *lda, const float *x, const int *incx, const float *beta, float *y,
           const int *incy);
int dsbmv_(const char *uplo, const int *n, const int *k, const double *alpha, const double *a,
           const int *lda, const double *x, const int *incx, const double *beta, double *y,
           const int *incy);

int chbmv_(const char *uplo, const int *n, const int *k, const void *alpha, const void *a,
           const int *lda, const void *x, const int *incx, const void *beta, void *y,
           const int *incy);
int zhbmv_(const char *uplo, const int *n, const int *k, const void *alpha, const void *a,
           const int *lda, const void *x, const int *incx, const void *beta, void *y,
           const int *incy);

/* Packed storage puts the triangle's columns end to end in n*(n+1)/2 elements, which is why there
   is no lda. Upper element (i, j) is ap[i + j*(j+1)/2], lower ap[i + j*(2n-j-1)/2]. For n = 3,
   upper (1, 2) and lower (2, 1) both land on ap[4], yet the two layouts differ elsewhere, so uplo
   must match how ap was filled. */
int sspmv_(const char *uplo, const int *n, const float *alpha, const float *ap, const float *x,
           const int *incx, const float *beta, float *y, const int *incy);
int dspmv_(const char *uplo, const int *n, const double *alpha, const double *ap,
           const double *x, const int *incx, const double *beta, double *y, const int *incy);

int chpmv_(const char *uplo, const int *n, const void *alpha, const void *ap, const void *x,
           const int *incx, const void *beta, void *y, const int *incy);
int zhpmv_(const char *uplo, const int *n, const void *alpha, const void *ap, const void *x,
           const int *incx, const void *beta, void *y, const int *incy);

/* The product replaces x, so keep a copy if the input is needed again. With diag 'U' the diagonal
   is taken as ones and the stored entries there aren't read. */
int strmv_(const char *uplo, const char *trans, const char *diag, const int *n, const float *a,
           const int *lda, float *x, const int *incx);
int dtrmv_(const char *uplo, const char *trans, const char *diag, const int *n, const double *a,
           const int *lda, double *x, const int *incx);
int ctrmv_(const char *uplo, const char *trans, const char *diag, const int *n, const void *a,
           const int *lda, void *x, const int *incx);
int ztrmv_(const char *uplo, const char *trans, const char *diag, const int *n, const void *a,
           const int *lda, void *x, const int *incx);

/* Uses the triangular band layout of ssbmv_: k counts the diagonals beside the main one, above it
   for 'U' and below it for 'L'. */
int stbmv_(const char *uplo, const char *trans, const char *diag, const int *n, const int *k,
           const float *a, const int *lda, float *x, const int *incx);
int dtbmv_(const char *uplo, const char *trans, const char *diag, const int *n, const int *k,
           const double *a, const int *lda, double *x, const int *incx);

/* ap is laid out as for sspmv_. With diag 'U' the diagonal still occupies its places in ap, though
   its values aren't used. */
int stpmv_(const char *uplo, const char *trans, const char *diag, const int *n, const float *ap,
           float *x, const int *incx);
int dtpmv_(const char *uplo, const char *trans, const char *diag, const int *n,
           const double *ap, double *x, const int *incx);

/* On entry x holds the right-hand side and on return the solution, so a second call solves with
   the first answer as its right-hand side. BLAS makes no test for a singular matrix; the caller
   has to rule out a zero on the diagonal beforehand. */
int strsv_(const char *uplo, const char *trans, const char *diag, const int *n, const float *a,
           const int *lda, float *x, const int *incx);
int dtrsv_(const char *uplo, const char *trans, const char *diag, const int *n, const double *a,
           const int *lda, double *x, const int *incx);

/* Solves with the same storage that stbmv_ multiplies with, so the two undo each other up to
   rounding when given the same a, k and options. */
int stbsv_(const char *uplo, const char *trans, const char *diag, const int *n, const int *k,
           const float *a, const int *lda, float *x, const int *incx);
int dtbsv_(const char *uplo, const char *trans, const char *diag, const int *n, const int *k,
           const double *a, const int *lda, double *x, const int *incx);

int stpsv_(const char *uplo, const char *trans, const char *diag, const int *n, const float *ap,
           float *x, const int *incx);
int dtpsv_(const char *uplo, const char *trans, const char *diag, const int *n,
           const double *ap, double *x, const int *incx);

/* Adds alpha times the outer product of x and y to A: element (i, j) gains alpha*x[i]*y[j] at unit
   increments. x has m elements and y has n, and lda must be at least m. */
int sger_(const int *m, const int *n, const float *alpha, const float *x, const int *incx,
          const float *y, const int *incy, float *a, const int *lda);
int dger_(const int *m, const int *n, const double *alpha, const double *x, const int *incx,
          const double *y, const int *incy, double *a, const int *lda);
int cgeru_(const int *m, const int *n, const void *alpha, const void *x, const int *incx,
           const void *y, const int *incy, void *a, const int *lda);
int zgeru_(const int *m, const int *n, const void *alpha, const void *x, const int *incx,
           const void *y, const int *incy, void *a, const int *lda);
/* Conjugates y, which cgeru_ leaves as it is. For x = y = i and alpha = 1, cgeru_ adds -1 and
   cgerc_ adds 1. */
int cgerc_(const int *m, const int *n, const void *alpha, const void *x, const int *incx,
           const void *y, const int *incy, void *a, const int *lda);
int zgerc_(const int *m, const int *n, const void *alpha, const void *x, const int *incx,
           const void *y, const int *incy, void *a, const int *lda);

/* Updates the triangle named by uplo and leaves the other untouched, so a caller who wants the
   full matrix has to mirror it afterwards. */
int ssyr_(const char *uplo, const int *n, const float *alpha, const float *x, const int *incx,
          float *a, const int *lda);
int dsyr_(const char *uplo, const int *n, const double *alpha, const double *x, const int *incx,
          double *a, const int *lda);

/* alpha is real, unlike in the other complex rank updates on full storage: a complex factor would
   make the diagonal complex and A no longer Hermitian. */
int cher_(const char *uplo, const int *n, const float *alpha, const void *x, const int *incx,
          void *a, const int *lda);
int zher_(const char *uplo, const int *n, const double *alpha, const void *x, const int *incx,
          void *a, const int *lda);

int sspr_(const char *uplo, const int *n, const float *alpha, const float *x, const int *incx,
          float *ap);
int dspr_(const char *uplo, const int *n, const double *alpha, const double *x, const int *incx,
          double *ap);

/* As in cher_, alpha points to one real value even though x and ap are complex. */
int chpr_(const char *uplo, const int *n, const float *alpha, const void *x, const int *incx,
          void *ap);
int zhpr_(const char *uplo, const int *n, const double *alpha, const void *x, const int *incx,
          void *ap);

/* Adds alpha times both x*y' and y*x', so the diagonal gets the product twice: for n = 1, x = 2, y
   = 3, alpha = 1 the element grows by 12. */
int ssyr2_(const char *uplo, const int *n, const float *alpha, const float *x, const int *incx,
           const float *y, const int *incy, float *a, const int *lda);
int dsyr2_(const char *uplo, const int *n, const double *alpha, const double *x,
           const int *incx, const double *y, const int *incy, double *a, const int *lda);

/* alpha may be complex here, in contrast to cher_, because the second term uses its conjugate and
   the sum of the two stays Hermitian. */
int cher2_(const char *uplo, const int *n, const void *alpha, const void *x, const int *incx,
           const void *y, const int *incy, void *a, const int *lda);
int zher2_(const char *uplo, const int *n, const void *alpha, const void *x, const int *incx,
           const void *y, const int *incy, void *a, const int *lda);

int sspr2_(const char *uplo, const int *n, const float *alpha, const float *x, const int *incx,
           const float *y, const int *incy, float *ap);
int dspr2_(const char *uplo, const int *n, const double *alpha, const double *x,
           const int *incx, const double *y, const int *incy, double *ap);

int chpr2_(const char *uplo, const int *n, const void *alpha, const void *x, const int *incx,
           const void *y, const int *incy, void *ap);
int zhpr2_(const char *uplo, const int *n, const void *alpha, const void *x, const int *incx,
           const void *y, const int *incy, void *ap);

/* ---- Level 3 -------------------------------------------------------------- */

int sgemm_(const char *transa, const char *transb, const int *m, const int *n, const int *k,
           const float *alpha, const float *a, const int *lda, const float *b, const int *ldb,
           const float *beta, float *c, const int *ldc);
/* C is m by n and k is the inner dimension; lda must be at least m when A isn't transposed and at
   least k when it is. With beta = 0, C needn't be set beforehand. A C caller with row-major arrays
   can swap A with B (and their options) and m with n, since the transpose of A*B is B'*A'. */
int dgemm_(const char *transa, const char *transb, const int *m, const int *n, const int *k,
           const double *alpha, const double *a, const int *lda, const double *b,
           const int *ldb, const double *beta, double *c, const int *ldc);
int cgemm_(const char *transa, const char *transb, const int *m, const int *n, const int *k,
           const void *alpha, const void *a, const int *lda, const void *b, const int *ldb,
           const void *beta, void *c, const int *ldc);
int zgemm_(const char *transa, const char *transb, const int *m, const int *n, const int *k,
           const void *alpha, const void *a, const int *lda, const void *b, const int *ldb,
           const void *beta, void *c, const int *ldc);

/* side places the symmetric matrix: 'L' computes A*B with A of order m, 'R' computes B*A with A of
   order n. B and C are m by n either way, so side also sets the least lda. */
int ssymm_(const char *side, const char *uplo, const int *m, const int *n, const float *alpha,
           const float *a, const int *lda, const float *b, const int *ldb, const float *beta,
           float *c, const int *ldc);
int dsymm_(const char *side, const char *uplo, const int *m, const int *n, const double *alpha,
           const double *a, const int *lda, const double *b, const int *ldb, const double *beta,
           double *c, const int *ldc);
int csymm_(const char *side, const char *uplo, const int *m, const int *n, const void *alpha,
           const void *a, const int *lda, const void *b, const int *ldb, const void *beta,
           void *c, const int *ldc);
int zsymm_(const char *side, const char *uplo, const int *m, const int *n, const void *alpha,
           const void *a, const int *lda, const void *b, const int *ldb, const void *beta,
           void *c, const int *ldc);
/* Differs from csymm_ in how the unstored triangle is rebuilt: here it is conjugated, there it is
   merely mirrored. The prototypes are identical, so the compiler won't catch a mix-up. */
int chemm_(const char *side, const char *uplo, const int *m, const int *n, const void *alpha,
           const void *a, const int *lda, const void *b, const int *ldb, const void *beta,
           void *c, const int *ldc);
int zhemm_(const char *side, const char *uplo, const int *m, const int *n, const void *alpha,
           const void *a, const int *lda, const void *b, const int *ldb, const void *beta,
           void *c, const int *ldc);

/* n is the order of C and k the other dimension of A: 'N' forms A*A' from an n by k matrix, 'T'
   forms A'*A from a k by n one. One triangle of C is written. */
int ssyrk_(const char *uplo, const char *trans, const int *n, const int *k, const float *alpha,
           const float *a, const int *lda, const float *beta, float *c, const int *ldc);
int dsyrk_(const char *uplo, const char *trans, const int *n, const int *k, const double *alpha,
           const double *a, const int *lda, const double *beta, double *c, const int *ldc);
int csyrk_(const char *uplo, const char *trans, const int *n, const int *k, const void *alpha,
           const void *a, const int *lda, const void *beta, void *c, const int *ldc);
int zsyrk_(const char *uplo, const char *trans, const int *n, const int *k, const void *alpha,
           const void *a, const int *lda, const void *beta, void *c, const int *ldc);
/* Both alpha and beta are real, which keeps C Hermitian; csyrk_ takes complex ones and transposes
   without conjugating. */
int cherk_(const char *uplo, const char *trans, const int *n, const int *k, const float *alpha,
           const void *a, const int *lda, const float *beta, void *c, const int *ldc);
int zherk_(const char *uplo, const char *trans, const int *n, const int *k, const double *alpha,
           const void *a, const int *lda, const double *beta, void *c, const int *ldc);

int ssyr2k_(const char *uplo, const char *trans, const int *n, const int *k, const float *alpha,
            const float *a, const int *lda, const float *b, const int *ldb, const float *beta,
            float *c, const int *ldc);
int dsyr2k_(const char *uplo, const char *trans, const int *n, const int *k,
            const double *alpha, const double *a, const int *lda, const double *b,
            const int *ldb, const double *beta, double *c, const int *ldc);
int csyr2k_(const char *uplo, const char *trans, const int *n, const int *k, const void *alpha,
            const void *a, const int *lda, const void *b, const int *ldb, const void *beta,
            void *c, const int *ldc);
int zsyr2k_(const char *uplo, const char *trans, const int *n, const int *k, const void *alpha,
            const void *a, const int *lda, const void *b, const int *ldb, const void *beta,
            void *c, const int *ldc);
/* The scalars differ in kind: alpha is complex, as its conjugate scales the second product, while
   beta is one real value. Copying a csyr2k_ call with a complex beta would lose its imaginary
   part. */
int cher2k_(const char *uplo, const char *trans, const int *n, const int *k, const void *alpha,
            const void *a, const int *lda, const void *b, const int *ldb, const float *beta,
            void *c, const int *ldc);
int zher2k_(const char *uplo, const char *trans, const int *n, const int *k, const void *alpha,
            const void *a, const int *lda, const void *b, const int *ldb, const double *beta,
            void *c, const int *ldc);

/* The product overwrites B, so there is no C and no beta. transa applies to A alone, whose order
   is m for side 'L' and n for 'R'. */
int strmm_(const char *side, const char *uplo, const char *transa, const char *diag,
           const int *m, const int *n, const float *alpha, const float *a, const int *lda,
           float *b, const int *ldb);
int dtrmm_(const char *side, const char *uplo, const char *transa, const char *diag,
           const int *m, const int *n, const double *alpha, const double *a, const int *lda,
           double *b, const int *ldb);

/* Solves op(A)*X = alpha*B, or X*op(A) = alpha*B for side 'R', and leaves X in B. In the 1 by 1
   case with A = 4, B = 2, alpha = 2 it stores 1, where strmm_ would store 16. As with strsv_, a
   zero on the diagonal is the caller's to exclude. */
int strsm_(const char *side, const char *uplo, const char *transa, const char *diag,
           const int *m, const int *n, const float *alpha, const float *a, const int *lda,
           float *b, const int *ldb);
int dtrsm_(const char *side, const char *uplo, const char *transa, const char *diag,
           const int *m, const int *n, const double *alpha, const double *a, const int *lda,
           double *b, const int *ldb);

#ifdef __cplusplus
}
#endif

#endif
