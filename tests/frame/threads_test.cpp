/*
 * The thread count is read from the environment once per process and then kept, so one process
 * cannot try several values. Each case therefore starts a child with its own
 * QUELMOR_MAXIMUM_THREADS, and the child prints the count for the parent to compare. The hardware
 * and clamping tests need no child and call the functions directly.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "frame/threads.h"
#include "platform/cpu_count.h"
#include "support/child.h"

namespace {

QM_CHILD_SCENARIO(print_threads) {
  std::printf("%d", MORVA_NTHREADS());
  return 0;
}

QM_CHILD_SCENARIO(threads_cached) {
  int first = MORVA_NTHREADS();
  setenv("QUELMOR_MAXIMUM_THREADS", "77", 1);
  std::printf("%d %d", first, MORVA_NTHREADS());
  return 0;
}

// Expected count when the variable gives no usable number; an unknown processor count, reported as
// 0, becomes 2.
int processors() {
  unsigned n = qm::platform::processor_count();
  return n == 0 ? 2 : static_cast<int>(n);
}

struct EnvCase {
  const char *value;  // nullptr: unset
  int expect;         // 0: the processor count
};

class ThreadCount : public ::testing::TestWithParam<EnvCase> {};

TEST_P(ThreadCount, ParsesTheVariableOnce) {
  const EnvCase c = GetParam();
  // Unset and empty are separate cases: a null value becomes nullopt, while "" stays a set
  // variable.
  qmtest::EnvChanges env{{"QUELMOR_MAXIMUM_THREADS",
                          c.value ? std::optional<std::string>(c.value) : std::nullopt}};
  auto r = qmtest::run_child("print_threads", env);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, std::to_string(c.expect ? c.expect : processors()));
}

INSTANTIATE_TEST_SUITE_P(
    Values, ThreadCount,
    ::testing::Values(EnvCase{"4", 4}, EnvCase{"0x10", 16}, EnvCase{"010", 8}, EnvCase{"3abc", 3},
                      EnvCase{"  +5", 5}, EnvCase{"0", 0}, EnvCase{"-1", 0}, EnvCase{"", 0},
                      EnvCase{"abc", 0}, EnvCase{nullptr, 0}, EnvCase{"99999999999", 2147483647},
                      EnvCase{"-99999999999", 0}, EnvCase{"100000", 100000}),
    [](const auto &info) { return "case" + std::to_string(info.index); });

TEST(ThreadCount, ChangingTheVariableLaterHasNoEffect) {
  auto r = qmtest::run_child("threads_cached", {{"QUELMOR_MAXIMUM_THREADS", "3"}});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "3 3");
}

TEST(HardwareInfo, ProcessorCountIsPositiveAndCached) {
  TVX_hardware_info_t *a = getHardwareInfo();
  EXPECT_GE(a->processors.load(), 1u);
  EXPECT_EQ(getHardwareInfo(), a);
}

TEST(UsableThreads, ClampsToOneAndTheCap) {
  EXPECT_EQ(qm::usable_threads(-3), 1);
  EXPECT_EQ(qm::usable_threads(0), 1);
  EXPECT_EQ(qm::usable_threads(7), 7);
  // The cap applies here and not when the variable is parsed, where 100000 comes back unchanged.
  EXPECT_EQ(qm::usable_threads(100000), qm::kMaxThreadsPerCall);
}

}  // namespace
