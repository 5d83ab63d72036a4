/*
 * Sends argument errors to one process-wide handler that can be replaced at run time. The default
 * handler prints to stderr and exits, so code after a report runs only when an installed handler
 * returns. cblas_errprn stands apart: it prints and tracks a position but leaves calling the
 * handler to a later cblas_xerbla.
 */
#include "frame/error.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "common/defs.h"

namespace {

[[noreturn]] void defaultHandler(const char *routine, const char *paramName,
                                 const int *position, const int *value) {
  if (paramName[0] == '\0')
    std::fprintf(stderr, "BLAS error: Parameter number %d", *position);
  else
    std::fprintf(stderr, "BLAS error: Parameter %s", paramName);
  if (value == nullptr)
    std::fprintf(stderr, " passed to %s had an invalid value\n", routine);
  else
    std::fprintf(stderr, " passed to %s was %d, which is invalid.\n", routine, *value);
  std::exit(-1);
}

// Constant-initialised: nothing runs when the library is loaded. Atomic
// because a report may race with an install on another thread.
std::atomic<BLASParamErrorProc> errorHandler{&defaultHandler};

void call_handler(const char *routine, const char *paramName, int position,
                  const int *value) {
  // The callback sees copies: nothing it writes reaches our caller.
  const int pos = position;
  errorHandler.load(std::memory_order_relaxed)(routine, paramName, &pos, value);
}

}  // namespace

QM_API void SetBLASParamErrorProc(BLASParamErrorProc proc) {
  // Null puts the default handler back, so call_handler needs no null check.
  errorHandler.store(proc ? proc : &defaultHandler, std::memory_order_relaxed);
}

QM_API int cblas_errprn(int position, int info, const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  // Keeps the smallest position: from info 7, failures at 3 and then 5 both give 3.
  return position < info ? position : info;
}

QM_API void cblas_xerbla(int position, const char *routine, const char *, ...) {
  call_handler(routine, "", position, nullptr);
}

QM_API void TVXU_DestroyThreadMemory(void) {}

void TVX_xerbla(int position, const char *routine, const char *, ...) {
  call_handler(routine, "", position, nullptr);
}

void MRV_reportError(const char *routine, const char *paramName, int position,
                     int value, int *info) {
  const int val = value;
  call_handler(routine, paramName, position, &val);
  // The caller must set *info beforehand, above any valid position, because it is compared before
  // it is written.
  if (position < *info) *info = position;
}

namespace qm {

// Can return when the installed handler does, so callers such as ctrsmk still need a path onward.
void report_internal(const FailureSite &site) {
  TVX_xerbla(0, site.path, "assertion %s failed, line %d of file %s\n", site.condition, site.line,
             site.path);
}

}  // namespace qm
