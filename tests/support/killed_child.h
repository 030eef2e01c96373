#pragma once
// A crash in the middle of work: `body` runs in a forked child that then kills itself with
// SIGKILL, so nothing is flushed, closed or destroyed on its way out. The test fails when the
// child ended any other way.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

template <class F>
void InKilledChild(F body) {
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    body();
    raise(SIGKILL);
    _exit(1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
}

}  // namespace testing_support
