// The vector kernel records (Level 1 and 2) under test control. Tests of the
// baseline's own order of operations hold a BaselineVectors while they run,
// whatever set this processor would choose; ForVectorSet runs a body once on
// every set that is built in and runs here.
#pragma once

#include <gtest/gtest.h>

#include "kernels/vector_contract.h"

namespace qmtest {

template <class... Ts>
void select_vector_sets(const char *isa) {
  (qm::kernels::select_vector_set_for_testing<Ts>(isa ? qm::kernels::vector_set_named<Ts>(isa) : nullptr), ...);
}

// While alive, every precision runs the baseline's routines.
struct BaselineVectors {
  BaselineVectors() { select_vector_sets<float, double, qm::ccomplex, qm::zcomplex>("sse3"); }
  ~BaselineVectors() { select_vector_sets<float, double, qm::ccomplex, qm::zcomplex>(nullptr); }
  BaselineVectors(const BaselineVectors &) = delete;
  BaselineVectors &operator=(const BaselineVectors &) = delete;
};

// A fixture base for suites of the baseline's order.
class OnBaselineVectors : public ::testing::Test {
  BaselineVectors pinned_;
};

inline constexpr const char *kVectorSets[] = {"sse3", "avx2", "avx512"};

}  // namespace qmtest
