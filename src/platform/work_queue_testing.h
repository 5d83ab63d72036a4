// Test hooks of the work queue; not for library code.
#pragma once

namespace qm::platform {

// Sets the number of workers the pool starts with, when called before the
// pool's first use in this process (or in a forked child, before its first
// use there). n <= 0 restores the processor count.
void set_pool_size_for_testing(int n);

// Workers the current pool started; 0 before its first use.
int pool_workers_for_testing();

// While on, allocating a group or a task record fails as if memory ran out.
void fail_queue_records_for_testing(bool on);

}  // namespace qm::platform
