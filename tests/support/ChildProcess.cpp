#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

extern char** environ;

namespace {

int g_fdChildResult = -1;

}  // namespace

pid_t SpawnSelf(const std::vector<std::string>& vsArgs, int iStdin, int iStdout) {
  std::vector<std::string> vsAll = {"/proc/self/exe"};
  vsAll.insert(vsAll.end(), vsArgs.begin(), vsArgs.end());
  std::vector<char*> vpArgs = CStringArray(vsAll);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (iStdin >= 0) posix_spawn_file_actions_adddup2(&actions, iStdin, 0);
  if (iStdout >= 0) posix_spawn_file_actions_adddup2(&actions, iStdout, 1);
  pid_t pid = 0;
  const int iErr = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, vpArgs.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  EXPECT_EQ(iErr, 0) << "cannot start a copy of the test program";
  return iErr == 0 ? pid : -1;
}

std::vector<char*> CStringArray(const std::vector<std::string>& aTexts) {
  std::vector<char*> aPointers;
  for (const std::string& s : aTexts) aPointers.push_back(const_cast<char*>(s.c_str()));
  aPointers.push_back(nullptr);
  return aPointers;
}

int WaitExitCode(pid_t pid, int iTimeLimitSeconds) {
  if (pid <= 0) return -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(iTimeLimitSeconds);
  int iStatus = 0;
  for (;;) {
    const pid_t iDone = waitpid(pid, &iStatus, WNOHANG);
    if (iDone == pid) break;
    if (iDone < 0) return -1;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &iStatus, 0);
      return -1;
    }
    usleep(10000);
  }
  if (WIFEXITED(iStatus)) return WEXITSTATUS(iStatus);
  if (WIFSIGNALED(iStatus)) return 128 + WTERMSIG(iStatus);
  return -1;
}

void RunChildBody(const std::function<int()>& fnBody, int fdResult) {
  g_fdChildResult = fdResult;
  int iCode = 125;
  try {
    iCode = fnBody();
  } catch (...) {
    iCode = 124;
  }
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(iCode & 0xFF);
}

void WriteChildResult(const std::string& sResult) {
  if (g_fdChildResult >= 0 && write(g_fdChildResult, sResult.data(), sResult.size()) < 0) {
    // The test reads what arrives; a failed write shows up as a wrong result there.
  }
}
