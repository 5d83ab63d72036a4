/* Error reporting and the worker-thread count. */
#ifndef QUELMOR_FRAME_H
#define QUELMOR_FRAME_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Installs the error callback; null restores the default, which prints one
 * line on standard error and ends the process with status -1. */
void SetBLASParamErrorProc(BLASParamErrorProc proc);

/* Prints one argument-check message on standard error, exactly as
 * formatted; returns the smaller of position and info. */
int cblas_errprn(int position, int info, const char *format, ...);

/* Passes position and routine to the error callback; format and the
 * arguments after it are neither read nor printed. */
void cblas_xerbla(int position, const char *routine, const char *format, ...);

/* Kept for programs that call it; holds no state and does nothing. */
void TVXU_DestroyThreadMemory(void);

/* Threads a parallel routine may use: QUELMOR_MAXIMUM_THREADS when it
 * holds a positive number, else the processor count. Read once. */
int MORVA_NTHREADS(void);

#ifdef __cplusplus
}
#endif

#endif
