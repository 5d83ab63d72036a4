// The list of built sets that the benchmarks walk: every entry of the
// registry once, the baseline last, each name reaching its own records.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "kernels/complex_contract.h"
#include "kernels/contract.h"
#include "kernels/vector_contract.h"
#include "sets/names.h"

namespace {

TEST(BuiltSets, EachNameOnceBaselineLastEachReachingItsRecords) {
  const auto names = qm::sets::built_names();
  ASSERT_FALSE(names.empty());
  EXPECT_STREQ(names.back(), "sse3");
  std::set<std::string> seen;
  for (const char *name : names) {
    EXPECT_TRUE(seen.insert(name).second) << name << " listed twice";
    // A set this processor lacks has no records here; one it runs has all.
    const auto *real = qm::kernels::set_named<double>(name);
    const auto *cplx = qm::kernels::complex_set_named<qm::zcomplex>(name);
    const auto *vec = qm::kernels::vector_set_named<float>(name);
    EXPECT_EQ(real != nullptr, cplx != nullptr) << name;
    EXPECT_EQ(real != nullptr, vec != nullptr) << name;
    if (real) EXPECT_STREQ(real->isa, name);
    if (cplx) EXPECT_STREQ(cplx->isa, name);
  }
  EXPECT_NE(qm::kernels::set_named<double>("sse3"), nullptr);
}

}  // namespace
