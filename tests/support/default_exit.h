// The default error handler's exit, seen from the parent: the scenario's
// process ends with status 255 having printed exactly `err`.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/child.h"

namespace qmtest {

inline ChildResult expect_default_exit(const std::string &scenario, const std::string &err) {
  ChildResult r = run_child(scenario);
  EXPECT_EQ(r.exit_code, 255) << scenario;
  EXPECT_EQ(r.err, err) << scenario;
  return r;
}

}  // namespace qmtest
