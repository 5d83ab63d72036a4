/*
 * Collects error reports in one mutex-guarded list, shared by every ErrorRecorder because the
 * callback is a plain function; constructing a recorder empties it.
 */
#include "support/recorder.h"

#include <quelmor/frame.h>

namespace qmtest {

namespace {
std::mutex mu;
std::vector<ErrorCall> recorded;

void record(const char *routine, const char *param, const int *position, const int *value) {
  std::lock_guard<std::mutex> lock(mu);
  // A null value is stored as 0, and has_value tells it from a reported 0.
  recorded.push_back({routine, param, *position, value != nullptr, value ? *value : 0});
}
}  // namespace

ErrorRecorder::ErrorRecorder() {
  clear();
  SetBLASParamErrorProc(&record);
}

ErrorRecorder::~ErrorRecorder() { SetBLASParamErrorProc(nullptr); }

std::vector<ErrorCall> ErrorRecorder::calls() const {
  std::lock_guard<std::mutex> lock(mu);
  return recorded;
}

void ErrorRecorder::clear() {
  std::lock_guard<std::mutex> lock(mu);
  recorded.clear();
}

}  // namespace qmtest
