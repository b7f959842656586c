#pragma once
// Runs a test body without the privileges of root, which passes every
// permission check, so denied access can be tried also when the tests run as
// root.

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace dv::test {

// Runs body in a child process as user and group 65534 when the tests run as
// root, and in this process otherwise. Gives body's result (0..254), or -1 when
// the child could not drop the privileges or did not end normally.
inline int RunUnprivileged(const std::function<int()>& body) {
  if (geteuid() != 0) return body();
  const pid_t pid = fork();
  if (pid == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(255);
    _exit(body());
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status) == 255 ? -1 : WEXITSTATUS(status);
}

}  // namespace dv::test
