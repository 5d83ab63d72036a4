/*
 * Runs a test scenario in a re-executed copy of the test binary. The parent forks, the child
 * applies its environment changes and execs itself with --qm-child, and the new process looks the
 * scenario up by name in the registry that its static initializers filled. Exit status or signal
 * and the printed text come back in a ChildResult.
 */
#include "support/child.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace qmtest {

namespace {

// A function-local static, so the map exists whichever source file's static initializers register
// first.
std::map<std::string, ChildFn> &registry() {
  static std::map<std::string, ChildFn> r;
  return r;
}

std::string slurp(int fd) {
  std::string s;
  char buf[4096];
  // The child wrote through the same open file description, which left the shared offset at the
  // end of its output.
  lseek(fd, 0, SEEK_SET);
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) s.append(buf, static_cast<size_t>(n));
  return s;
}

int temp_file() {
  char name[] = "/tmp/qm-child-XXXXXX";
  int fd = mkstemp(name);
  if (fd >= 0) unlink(name);
  return fd;
}

}  // namespace

bool register_child(const char *name, ChildFn fn) {
  registry()[name] = fn;
  return true;
}

int run_registered_child(const char *name) {
  auto it = registry().find(name);
  if (it == registry().end()) {
    std::fprintf(stderr, "no child scenario named %s\n", name);
    return 97;
  }
  int code = it->second();
  std::fflush(stdout);
  std::fflush(stderr);
  return code;
}

ChildResult run_child(const std::string &scenario, const EnvChanges &env) {
  ChildResult r;
  // Files rather than pipes: no chance of a full pipe blocking the child.
  int out = temp_file(), err = temp_file();
  std::fflush(stdout);
  std::fflush(stderr);
  pid_t pid = fork();
  if (pid == 0) {
    for (const auto &[k, v] : env) {
      if (v) setenv(k.c_str(), v->c_str(), 1);
      else unsetenv(k.c_str());
    }
    dup2(out, 1);
    dup2(err, 2);
    const char *argv[] = {"qm-child", "--qm-child", scenario.c_str(), nullptr};
    execv("/proc/self/exe", const_cast<char **>(argv));
    // Reached only when execv fails.
    _exit(98);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) r.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
  r.out = slurp(out);
  r.err = slurp(err);
  close(out);
  close(err);
  return r;
}

}  // namespace qmtest
