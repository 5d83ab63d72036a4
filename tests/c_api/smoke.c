/* Uses the library as a C program would: only the public header. */
#include <quelmor/quelmor.h>
#include <stdio.h>

static int calls;
static int last_position;

/* Counts reports and keeps the position, so main can require exactly one call, with position 3. */
static void on_error(const char *routine, const char *param, const int *position,
                     const int *value) {
  (void)routine; (void)param; (void)value;
  ++calls;
  last_position = *position;
}

int main(void) {
  int n = MORVA_NTHREADS();
  if (n < 1) { fprintf(stderr, "thread count %d\n", n); return 1; }
  SetBLASParamErrorProc(on_error);
  cblas_xerbla(3, "cblas_smoke", "");
  SetBLASParamErrorProc(0);
  if (calls != 1 || last_position != 3) { fprintf(stderr, "callback not called\n"); return 1; }
  /* If CblasRowMajor were not 101, 0 would be passed instead of 2000; the call must return 5, its
     first argument. */
  if (cblas_errprn(5, CblasRowMajor == 101 ? 2000 : 0, "%s", "") != 5) return 1;
  TVXU_DestroyThreadMemory();
  return 0;
}
