#include "tests/support/PipedChild.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "tests/support/ChildProcess.h"
#include "tests/support/ReadToEnd.h"

namespace {

// The pipes between the test and one child. Every end closes on exec: a child that another
// thread starts at the same moment must not take this child's ends along, or the end of its
// input never comes while that child runs. dup2 hands the child its own three without the flag.
struct TChildPipes {
  int aIn[2], aOut[2], aErr[2], aResult[2];

  TChildPipes() {
    if (pipe2(aIn, O_CLOEXEC) != 0 || pipe2(aOut, O_CLOEXEC) != 0 || pipe2(aErr, O_CLOEXEC) != 0 ||
        pipe2(aResult, O_CLOEXEC) != 0)
      throw std::runtime_error("pipe failed");
  }
};

// The test's side once the child runs: hands over the input, reads both outputs until they end
// or the time is up, waits for the child and reads what its body passed back.
TRunResult Collect(pid_t iPid, TChildPipes& pipes, const std::string& sInput, bool bNoInput,
                   int iTimeLimitSeconds) {
  close(pipes.aIn[0]);
  close(pipes.aOut[1]);
  close(pipes.aErr[1]);
  close(pipes.aResult[1]);
  signal(SIGPIPE, SIG_IGN);
  if (!bNoInput && !sInput.empty()) {
    // Small inputs fit the pipe's buffer: the child reads them when it wants to.
    if (write(pipes.aIn[1], sInput.data(), sInput.size()) < 0) {}
  }
  close(pipes.aIn[1]);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(iTimeLimitSeconds);
  TRunResult result;
  pollfd aFds[2] = {{pipes.aOut[0], POLLIN, 0}, {pipes.aErr[0], POLLIN, 0}};
  int iOpen = 2;
  while (iOpen > 0 && std::chrono::steady_clock::now() < deadline) {
    if (poll(aFds, 2, 200) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (aFds[i].fd < 0 || aFds[i].revents == 0) continue;
      char acBuffer[4096];
      const ssize_t n = read(aFds[i].fd, acBuffer, sizeof acBuffer);
      if (n <= 0) {
        close(aFds[i].fd);
        aFds[i].fd = -1;
        --iOpen;
      } else {
        (i == 0 ? result.sStdout : result.sStderr).append(acBuffer, static_cast<size_t>(n));
      }
    }
  }
  for (const pollfd& fd : aFds)
    if (fd.fd >= 0) close(fd.fd);
  const auto iLeft =
      std::chrono::duration_cast<std::chrono::seconds>(deadline - std::chrono::steady_clock::now());
  result.iExitCode = WaitExitCode(iPid, static_cast<int>(std::max<long long>(iLeft.count(), 1)));
  result.sResult = ReadToEnd(pipes.aResult[0]);
  return result;
}

}  // namespace

TRunResult RunPiped(const std::function<int()>& fnBody, const std::string& sInput, bool bNoInput,
                    int iTimeLimitSeconds) {
  TChildPipes pipes;
  std::fflush(nullptr);
  const pid_t iPid = fork();
  if (iPid < 0) throw std::runtime_error("fork failed");
  if (iPid == 0) {
    if (bNoInput) {
      const int iNull = open("/dev/null", O_RDONLY);
      dup2(iNull, 0);
      close(iNull);
    } else {
      dup2(pipes.aIn[0], 0);
    }
    dup2(pipes.aOut[1], 1);
    dup2(pipes.aErr[1], 2);
    for (int fd : {pipes.aIn[0], pipes.aIn[1], pipes.aOut[0], pipes.aOut[1], pipes.aErr[0],
                   pipes.aErr[1], pipes.aResult[0]})
      close(fd);
    RunChildBody(fnBody, pipes.aResult[1]);
  }
  return Collect(iPid, pipes, sInput, bNoInput, iTimeLimitSeconds);
}

TRunResult RunPipedProgram(const std::vector<std::string>& aArgv, const std::string& sDir,
                           const std::vector<std::string>& aEnvironment, const std::string& sInput,
                           bool bNoInput, int iTimeLimitSeconds) {
  TChildPipes pipes;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (bNoInput)
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  else
    posix_spawn_file_actions_adddup2(&actions, pipes.aIn[0], 0);
  posix_spawn_file_actions_adddup2(&actions, pipes.aOut[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipes.aErr[1], 2);
  posix_spawn_file_actions_addchdir_np(&actions, sDir.c_str());
  // The program gets the default reaction to a closed pipe, whatever the test ignores.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  const std::vector<char*> argv = CStringArray(aArgv), envp = CStringArray(aEnvironment);
  pid_t iPid = -1;
  const int iError = posix_spawn(&iPid, argv[0], &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (iError != 0) {
    // As a shell reports a program it cannot start.
    TRunResult result = Collect(-1, pipes, "", true, 1);
    result.iExitCode = 127;
    result.sStderr = aArgv[0] + " (in " + sDir + "): " + std::strerror(iError) + "\n";
    return result;
  }
  return Collect(iPid, pipes, sInput, bNoInput, iTimeLimitSeconds);
}
