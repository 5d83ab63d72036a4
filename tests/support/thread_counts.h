// Runs a child scenario once for each of several QUELMOR_MAXIMUM_THREADS
// values (each in a fresh process, where the thread count is read once)
// and expects a clean exit and the same printed output every time.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "support/child.h"

namespace qmtest {

inline void same_output_for_thread_counts(const char *scenario, std::initializer_list<const char *> counts) {
  std::string first;
  for (const char *threads : counts) {
    SCOPED_TRACE(threads);
    auto r = run_child(scenario, {{"QUELMOR_MAXIMUM_THREADS", threads}});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.signal, 0);
    EXPECT_FALSE(r.out.empty());
    if (first.empty()) first = r.out;
    EXPECT_EQ(r.out, first);
  }
}

}  // namespace qmtest
