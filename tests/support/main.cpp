// Test main: either GoogleTest, or one child scenario when re-executed by
// run_child. QM_TEST_KERNEL_SET (read here, never by the library) forces a
// real kernel set before every test, so a whole program runs on one set.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kernels/contract.h"
#include "support/child.h"

namespace {

class ForceKernelSet : public ::testing::EmptyTestEventListener {
 public:
  ForceKernelSet(const qm::kernels::KernelSet<float> *s, const qm::kernels::KernelSet<double> *d)
      : s_(s), d_(d) {}
  void OnTestStart(const ::testing::TestInfo &) override {
    qm::kernels::select_set_for_testing<float>(s_);
    qm::kernels::select_set_for_testing<double>(d_);
  }

 private:
  const qm::kernels::KernelSet<float> *s_;
  const qm::kernels::KernelSet<double> *d_;
};

}  // namespace

int main(int argc, char **argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--qm-child") == 0)
    return qmtest::run_registered_child(argv[2]);
  ::testing::InitGoogleTest(&argc, argv);
  if (const char *isa = std::getenv("QM_TEST_KERNEL_SET"); isa && *isa) {
    const auto *s = qm::kernels::set_named<float>(isa);
    const auto *d = qm::kernels::set_named<double>(isa);
    if (!s || !d) {
      std::printf("kernel set %s is not built in or does not run here: nothing to test\n", isa);
      return 0;
    }
    ::testing::UnitTest::GetInstance()->listeners().Append(new ForceKernelSet(s, d));
  }
  return RUN_ALL_TESTS();
}
