// Tables of refused allocations: a call is run once per allocation it
// makes with that allocation refused alone, and once with every allocation
// from it on refused, under a recording error callback that returns. The
// test then sees what the call left and which reports it made.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/alloc_fail.h"
#include "support/recorder.h"

namespace qmtest {

struct Refusal {
  long k;     // the first refused allocation (0: the call's first)
  bool only;  // true: that one alone; false: every one from it on
};

// Runs setup() and then call() with no refusal to count the allocations,
// then setup(), call() and check(refusal, reports) for every refusal of the
// table. Returns the count (a table of no allocations checks nothing).
template <class Setup, class Call, class Check>
long for_each_refusal(Setup setup, Call call, Check check) {
  setup();
  const long count = count_allocations(call);
  for (long k = 0; k < count; ++k)
    for (bool only : {true, false}) {
      setup();
      ErrorRecorder rec;
      if (only) {
        FailOneAllocation fail(k);
        call();
      } else {
        FailAllocations fail(k);
        call();
      }
      SCOPED_TRACE(::testing::Message() << "allocation " << k << (only ? " alone" : " and after"));
      check(Refusal{k, only}, rec.calls());
    }
  return count;
}

// Every report is an internal failure (position 0, a source path, nothing
// else), one refusal brings at most one, and each path is one of `paths`;
// the paths seen are added to `seen`.
inline void expect_internal_reports(const Refusal &r, const std::vector<ErrorCall> &calls,
                                    const std::set<std::string> &paths,
                                    std::set<std::string> *seen = nullptr) {
  if (r.only) EXPECT_LE(calls.size(), 1u);
  for (const ErrorCall &c : calls) {
    EXPECT_EQ(c.position, 0);
    EXPECT_EQ(c.param, "");
    EXPECT_FALSE(c.has_value);
    EXPECT_TRUE(paths.count(c.routine)) << c.routine;
    if (seen) seen->insert(c.routine);
  }
}

// The source path of a real packed Level 3 routine: its family with the
// precision's letter, e.g. packed_path<double>("gemm_repack").
template <class T>
std::string packed_path(const std::string &family) {
  return std::string("BLAS/Tuned/Packed Level 3/") + (sizeof(T) == sizeof(double) ? "d" : "s") +
         family;
}

// What the threaded matrix scales and zeros report (the records and nodes
// of their trees); they still finish the work.
inline std::set<std::string> matrix_tree_paths() {
  const std::string dir = "BLAS/Tuned/Auxiliary Routines/Intel/";
  return {dir + "TVX_Sgezero", dir + "TVX_Sgescal", dir + "TVX_init_node"};
}

}  // namespace qmtest
