// Block addresses of the type-generic recursion: element offsets (64-bit)
// turned into byte offsets with the record's element size.
#pragma once

#include "common/defs.h"

namespace qm::core {

struct Blocks {
  idx e;  // bytes per element
  const void *at(const void *p, idx elems) const { return static_cast<const char *>(p) + elems * e; }
  void *at(void *p, idx elems) const { return static_cast<char *>(p) + elems * e; }
};

}  // namespace qm::core
