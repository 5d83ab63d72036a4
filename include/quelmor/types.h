/* Shared types of the Quelmor BLAS C interface. */
#ifndef QUELMOR_TYPES_H
#define QUELMOR_TYPES_H

#ifdef __cplusplus
extern "C" {
#endif

enum CBLAS_ORDER { CblasRowMajor = 101, CblasColMajor = 102 };
enum CBLAS_TRANSPOSE { CblasNoTrans = 111, CblasTrans = 112, CblasConjTrans = 113 };
enum CBLAS_UPLO { CblasUpper = 121, CblasLower = 122 };
enum CBLAS_DIAG { CblasNonUnit = 131, CblasUnit = 132 };
enum CBLAS_SIDE { CblasLeft = 141, CblasRight = 142 };

/* The names other CBLAS headers use for the same enumerations. */
typedef enum CBLAS_ORDER CBLAS_ORDER;
typedef enum CBLAS_ORDER CBLAS_LAYOUT;
typedef enum CBLAS_TRANSPOSE CBLAS_TRANSPOSE;
typedef enum CBLAS_UPLO CBLAS_UPLO;
typedef enum CBLAS_DIAG CBLAS_DIAG;
typedef enum CBLAS_SIDE CBLAS_SIDE;

/* Complex elements: real part first, aligned no more strictly than their
 * parts, so a complex vector may start at any float (or double) boundary. */
typedef struct { float real; float imag; } TVX_ccomplex_t;
typedef struct { double real; double imag; } TVX_zcomplex_t;

/* The error callback: routine (or source path), parameter name (possibly
 * empty, never null), 1-based position (0 for an internal failure) and the
 * bad value or null. */
typedef void (*BLASParamErrorProc)(const char *routine, const char *paramName,
                                   const int *position, const int *value);

#ifdef __cplusplus
}
#endif

#endif
