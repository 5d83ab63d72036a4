// Where an internal failure is reported from: the source path the callback
// receives, the condition that failed and its line, as the texts give them.
#pragma once

namespace qm {

struct FailureSite {
  const char *path;
  const char *condition;
  int line;
};

}  // namespace qm
