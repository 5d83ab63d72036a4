// Runs a named scenario in a fresh process (this test binary, re-executed),
// with environment variables of its own, capturing what it prints.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qmtest {

struct ChildResult {
  int exit_code = -1;  // the status passed to exit, as the parent sees it
  int signal = 0;      // nonzero when the child was killed by a signal
  std::string out;
  std::string err;
};

// Each pair sets (or, with nullopt, unsets) one variable in the child only.
using EnvChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;

ChildResult run_child(const std::string &scenario, const EnvChanges &env = {});

using ChildFn = int (*)();
bool register_child(const char *name, ChildFn fn);
// Called by the test main: runs `name` and returns its exit code.
int run_registered_child(const char *name);

}  // namespace qmtest

// Defines a scenario: its body returns the child's exit code.
#define QM_CHILD_SCENARIO(name)                                                   \
  static int qm_child_##name();                                                   \
  [[maybe_unused]] static const bool qm_child_reg_##name =                        \
      ::qmtest::register_child(#name, &qm_child_##name);                          \
  static int qm_child_##name()
