/* A short tour of the library through its public header. */
#include <quelmor/quelmor.h>
#include <stdio.h>

static void report(const char *routine, const char *param, const int *position,
                   const int *value) {
  printf("  callback: routine=%s param=\"%s\" position=%d value=%s\n", routine, param, *position,
         value ? "given" : "none");
}

int main(void) {
  printf("Quelmor demo\n");
  printf("  worker threads: %d\n", MORVA_NTHREADS());
  SetBLASParamErrorProc(report);
  printf("  reporting a bad argument through an installed callback:\n");
  cblas_xerbla(2, "cblas_demo", "");
  SetBLASParamErrorProc(0);
  return 0;
}
