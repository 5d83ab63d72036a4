// Captures what the library prints on standard error within a scope.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace qmtest {

class StderrCapture {
 public:
  StderrCapture() { ::testing::internal::CaptureStderr(); }
  ~StderrCapture() {
    if (!done_) ::testing::internal::GetCapturedStderr();
  }
  // Ends the capture and returns the text.
  std::string text() {
    done_ = true;
    return ::testing::internal::GetCapturedStderr();
  }

 private:
  bool done_ = false;
};

}  // namespace qmtest
