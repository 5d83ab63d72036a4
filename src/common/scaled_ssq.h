// The scaled sum of squares behind the double and double-complex norms:
// one pass with power-of-two scaling. Every scaled element stays at most
// 2^256 (so every square at most 2^512), the limit climbing by 2^256
// whenever an element exceeds it; tiny vectors are scaled up by 2^768 so
// they do not underflow. Only exact power-of-two rescaling: the bits depend
// on the order of the elements alone.
#pragma once

#include <cmath>

namespace qm {

struct ScaledSsq {
  double sum = 0, in_scale = 0x1p768, out_scale = 0x1p-768, limit = 0x1p-512;
  // a = |element|.
  void add(double a) {
    while (a > limit) {  // ordered: a NaN never climbs
      out_scale = limit;
      limit = limit * 0x1p256;
      sum = sum * 0x1p-512;
      in_scale = in_scale * 0x1p-256;
    }
    const double t = a * in_scale;
    sum = sum + t * t;
  }
  double norm() const { return std::sqrt(sum) * out_scale; }
};

}  // namespace qm
