#include "tests/support/PipedChild.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "tests/support/ChildProcess.h"
#include "tests/support/ReadToEnd.h"

TRunResult RunPiped(const std::function<int()>& fnBody, const std::string& sInput, bool bNoInput,
                    int iTimeLimitSeconds) {
  // Every end closes on exec: a child that another thread starts at the same moment must not
  // take this child's ends along, or the end of its input never comes while that child runs.
  // dup2 hands the child its own three without the flag.
  int aIn[2], aOut[2], aErr[2], aResult[2];
  if (pipe2(aIn, O_CLOEXEC) != 0 || pipe2(aOut, O_CLOEXEC) != 0 || pipe2(aErr, O_CLOEXEC) != 0 ||
      pipe2(aResult, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
  std::fflush(nullptr);
  const pid_t iPid = fork();
  if (iPid < 0) throw std::runtime_error("fork failed");
  if (iPid == 0) {
    if (bNoInput) {
      const int iNull = open("/dev/null", O_RDONLY);
      dup2(iNull, 0);
      close(iNull);
    } else {
      dup2(aIn[0], 0);
    }
    dup2(aOut[1], 1);
    dup2(aErr[1], 2);
    for (int fd : {aIn[0], aIn[1], aOut[0], aOut[1], aErr[0], aErr[1], aResult[0]}) close(fd);
    RunChildBody(fnBody, aResult[1]);
  }
  close(aIn[0]);
  close(aOut[1]);
  close(aErr[1]);
  close(aResult[1]);
  signal(SIGPIPE, SIG_IGN);
  if (!bNoInput && !sInput.empty()) {
    // Small inputs fit the pipe's buffer: the child reads them when it wants to.
    if (write(aIn[1], sInput.data(), sInput.size()) < 0) {}
  }
  close(aIn[1]);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(iTimeLimitSeconds);
  TRunResult result;
  pollfd aFds[2] = {{aOut[0], POLLIN, 0}, {aErr[0], POLLIN, 0}};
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
  result.sResult = ReadToEnd(aResult[0]);
  return result;
}
