// The walk under each record's for_each_slot: a slot that is an array is
// visited element by element, so a visitor sees only single values.
#pragma once

#include <cstddef>
#include <type_traits>

namespace qm::kernels {

template <class A, class B, class F>
void visit_slot(const char *name, A &dst, const B &src, F &f) {
  if constexpr (std::is_array_v<A>) {
    for (std::size_t i = 0; i < std::extent_v<A>; ++i) visit_slot(name, dst[i], src[i], f);
  } else {
    f(name, dst, src);
  }
}

// A copy of `base` with every slot that `wide` fills (non-null, non-zero)
// replaced, for any record with a for_each_slot.
template <class Rec>
Rec overlay_record(const Rec &base, const Rec &wide) {
  Rec s = base;
  for_each_slot(s, wide, [](const char *, auto &dst, const auto &src) {
    if (src) dst = src;
  });
  return s;
}

}  // namespace qm::kernels
