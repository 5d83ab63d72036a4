// What the wide vector record tests share: the (precision, set) cases, the
// stride pairs and the geometry of a CBLAS-form vector.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>

#include "common/defs.h"
#include "kernels/vector_contract.h"
#include "support/reference.h"

namespace qmtest::vectors {

template <class T, const char *Name>
struct Case {
  using type = T;
  static constexpr const char *name = Name;
};
inline constexpr char kAvx2[] = "avx2", kAvx512[] = "avx512";
template <class... Ts>
using OnWideSets = ::testing::Types<Case<Ts, kAvx2>..., Case<Ts, kAvx512>...>;

// A suite on one wide set's vector record (C a Case), skipped where the
// set does not run; the set the routines use is the chosen one again after
// each test.
template <class C>
class OnWideSet : public ::testing::Test {
 protected:
  using T = typename C::type;
  using R = qmtest::real_t<T>;
  const qm::kernels::VectorSet<T> *set = nullptr;
  void SetUp() override {
    set = qm::kernels::vector_set_named<T>(C::name);
    if (!set) GTEST_SKIP() << C::name << " does not run here";
  }
  void TearDown() override { qm::kernels::select_vector_set_for_testing<T>(nullptr); }
};

struct Strides {
  int x, y;
};
// Every sign, unit and not, one side unit beside a strided one, stride 2
// on both sides (whole vectors read across the gaps) in one direction and
// in two, and the zero strides.
inline constexpr Strides kPairs[] = {{1, 1}, {-1, -1}, {1, -1}, {-1, 1}, {2, 3}, {-3, 2},
                                     {3, 1}, {-1, -2}, {2, 2}, {-2, -2}, {-2, 2},
                                     {0, 1}, {1, 0}, {0, 0}};

// Offset of element i, and the elements a vector spans.
inline qm::idx offset(int n, int inc, int i) {
  return inc >= 0 ? qm::idx{i} * inc : qm::idx{n - 1 - i} * -inc;
}
inline std::size_t span(int n, int inc) {
  return n < 1 ? 1 : static_cast<std::size_t>(qm::idx{n - 1} * (inc < 0 ? -inc : inc) + 1);
}

}  // namespace qmtest::vectors
