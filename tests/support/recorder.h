// An error callback that records its arguments and returns.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace qmtest {

struct ErrorCall {
  std::string routine;
  std::string param;
  int position = 0;
  bool has_value = false;
  int value = 0;
  bool operator==(const ErrorCall &) const = default;
};

// Installs the recording callback for its lifetime; restores the default
// when it goes. Safe for reports from several threads.
class ErrorRecorder {
 public:
  ErrorRecorder();
  ~ErrorRecorder();
  ErrorRecorder(const ErrorRecorder &) = delete;
  ErrorRecorder &operator=(const ErrorRecorder &) = delete;

  std::vector<ErrorCall> calls() const;
  void clear();
};

// A call with only a position (the cblas_xerbla / TVX_xerbla form).
inline ErrorCall positional(const std::string &routine, int position) {
  return {routine, "", position, false, 0};
}
// A call with a name and a value (the MRV_reportError form).
inline ErrorCall named(const std::string &routine, const std::string &param, int position,
                       int value) {
  return {routine, param, position, true, value};
}

}  // namespace qmtest
