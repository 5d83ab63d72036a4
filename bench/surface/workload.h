// The operands of one surface case and its call through a routine looked up
// by name, the same for either library.
#pragma once

#include <memory>

#include "surface/cases.h"

namespace qmsurface {

struct Sizes {
  int n3 = 600;     // Level 3 order
  int n2 = 2000;    // Level 2 order
  int n1 = 100000;  // Level 1 length (a form's increment spreads it)
  int band = 16;    // sub- and super-diagonals of the band routines
};

class Workload {
 public:
  Workload(const Case &c, const Sizes &s);
  ~Workload();
  // Puts the output back as it was filled, so that every call sees the same
  // values (repeated solves would otherwise sink into subnormals).
  void reset();
  // One call of the case's routine; fn has the routine's CBLAS prototype.
  void call(void *fn);

  struct Body;

 private:
  std::unique_ptr<Body> body_;
};

}  // namespace qmsurface
