// Test main: either GoogleTest, or one child scenario when re-executed by
// run_child.
#include <gtest/gtest.h>

#include <cstring>

#include "support/child.h"

int main(int argc, char **argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--qm-child") == 0)
    return qmtest::run_registered_child(argv[2]);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
