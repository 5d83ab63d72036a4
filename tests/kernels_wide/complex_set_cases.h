// The wide complex kernel sets the typed tests run: each precision on
// AVX-512 and AVX2, and a fixture that finds the set or skips where the
// processor lacks it (and drops any test selection afterwards).
#pragma once

#include <gtest/gtest.h>

#include "kernels/complex_contract.h"

namespace qmtest {

template <class T, const char *Name>
struct ComplexSetCase {
  using type = T;
  static constexpr const char *name = Name;
};
inline constexpr char kAvx2Name[] = "avx2", kAvx512Name[] = "avx512";
using WideComplexSets =
    ::testing::Types<ComplexSetCase<qm::zcomplex, kAvx512Name>, ComplexSetCase<qm::ccomplex, kAvx512Name>,
                     ComplexSetCase<qm::zcomplex, kAvx2Name>, ComplexSetCase<qm::ccomplex, kAvx2Name>>;

template <class C>
class OnWideComplexSet : public ::testing::Test {
 protected:
  using T = typename C::type;
  const qm::kernels::ComplexKernelSet<T> *set = nullptr;
  void SetUp() override {
    set = qm::kernels::complex_set_named<T>(C::name);
    if (!set) GTEST_SKIP() << C::name << " does not run here";
  }
  void TearDown() override { qm::kernels::select_complex_set_for_testing<T>(nullptr); }
};

}  // namespace qmtest
