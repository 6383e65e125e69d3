#include "tests/console/ConsoleProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

using TClock = std::chrono::steady_clock;

[[noreturn]] void ExecChild(const std::string& sProgram, const std::vector<std::string>& aArgs,
                            const std::string& sDir, const TEnvironment& env) {
  if (chdir(sDir.c_str()) != 0) _exit(126);
  unsetenv("VELQOR_FAIL_AT_STEP");
  unsetenv("VELQOR_SQL_FAIL_AFTER");
  for (const auto& [sName, sValue] : env) setenv(sName.c_str(), sValue.c_str(), 1);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(sProgram.c_str()));
  for (const std::string& s : aArgs) argv.push_back(const_cast<char*>(s.c_str()));
  argv.push_back(nullptr);
  execv(sProgram.c_str(), argv.data());
  _exit(127);
}

int ExitCodeOf(int iStatus) {
  if (WIFEXITED(iStatus)) return WEXITSTATUS(iStatus);
  if (WIFSIGNALED(iStatus)) return 128 + WTERMSIG(iStatus);
  return -1;
}

// Waits for the child; kills it when it is still running at the deadline.
int Reap(int iPid, TClock::time_point deadline) {
  int iStatus = 0;
  while (waitpid(iPid, &iStatus, WNOHANG) == 0) {
    if (TClock::now() > deadline) {
      kill(iPid, SIGKILL);
      waitpid(iPid, &iStatus, 0);
      return -1;
    }
    usleep(10000);
  }
  return ExitCodeOf(iStatus);
}

}  // namespace

std::string BinPath(const std::string& sProgram) { return std::string(VELQOR_BIN_DIR) + "/" + sProgram; }

TRunResult RunPiped(const std::string& sProgram, const std::vector<std::string>& aArgs,
                    const std::string& sDir, const std::string& sInput, const TEnvironment& env,
                    bool bNoInput, int iTimeLimitSeconds) {
  int aIn[2], aOut[2], aErr[2];
  if (pipe(aIn) != 0 || pipe(aOut) != 0 || pipe(aErr) != 0) throw std::runtime_error("pipe failed");
  const int iPid = fork();
  if (iPid < 0) throw std::runtime_error("fork failed");
  if (iPid == 0) {
    if (bNoInput) {
      const int iNull = open("/dev/null", O_RDONLY);
      dup2(iNull, 0);
    } else {
      dup2(aIn[0], 0);
    }
    dup2(aOut[1], 1);
    dup2(aErr[1], 2);
    for (int fd : {aIn[0], aIn[1], aOut[0], aOut[1], aErr[0], aErr[1]}) close(fd);
    ExecChild(sProgram, aArgs, sDir, env);
  }
  close(aIn[0]);
  close(aOut[1]);
  close(aErr[1]);
  signal(SIGPIPE, SIG_IGN);
  if (!bNoInput && !sInput.empty()) {
    // Small inputs fit the pipe's buffer: the child reads them when it wants to.
    if (write(aIn[1], sInput.data(), sInput.size()) < 0) {
    }
  }
  close(aIn[1]);

  const auto deadline = TClock::now() + std::chrono::seconds(iTimeLimitSeconds);
  TRunResult result;
  pollfd aFds[2] = {{aOut[0], POLLIN, 0}, {aErr[0], POLLIN, 0}};
  int iOpen = 2;
  while (iOpen > 0 && TClock::now() < deadline) {
    if (poll(aFds, 2, 200) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (aFds[i].fd < 0 || aFds[i].revents == 0) continue;
      char aBuffer[4096];
      const ssize_t n = read(aFds[i].fd, aBuffer, sizeof aBuffer);
      if (n <= 0) {
        close(aFds[i].fd);
        aFds[i].fd = -1;
        --iOpen;
      } else {
        (i == 0 ? result.sStdout : result.sStderr).append(aBuffer, static_cast<size_t>(n));
      }
    }
  }
  for (const pollfd& fd : aFds)
    if (fd.fd >= 0) close(fd.fd);
  result.iExitCode = Reap(iPid, deadline);
  return result;
}

CPtyProcess::CPtyProcess(const std::string& sProgram, const std::string& sDir, const TEnvironment& env) {
  winsize size{};
  size.ws_row = 40;
  size.ws_col = 100;
  m_iPid = forkpty(&m_iMaster, nullptr, nullptr, &size);
  if (m_iPid < 0) throw std::runtime_error("forkpty failed");
  if (m_iPid == 0) ExecChild(sProgram, {}, sDir, env);
}

CPtyProcess::~CPtyProcess() {
  if (!m_bEnded && m_iPid > 0) {
    kill(m_iPid, SIGKILL);
    waitpid(m_iPid, nullptr, 0);
  }
  if (m_iMaster >= 0) close(m_iMaster);
}

bool CPtyProcess::Kill() {
  if (m_bEnded) return false;
  int iStatus = 0;
  const bool bRunning = waitpid(m_iPid, &iStatus, WNOHANG) == 0;
  if (bRunning) {
    kill(m_iPid, SIGKILL);
    waitpid(m_iPid, &iStatus, 0);
  }
  m_bEnded = true;
  m_iExitCode = ExitCodeOf(iStatus);
  return bRunning;
}

bool CPtyProcess::ReadSome(int iTimeoutMs) {
  pollfd fd{m_iMaster, POLLIN, 0};
  if (poll(&fd, 1, iTimeoutMs) <= 0) return false;
  char aBuffer[4096];
  const ssize_t n = read(m_iMaster, aBuffer, sizeof aBuffer);
  if (n <= 0) {
    m_bClosed = true;   // EIO once the child has closed the terminal
    return false;
  }
  m_sOutput.append(aBuffer, static_cast<size_t>(n));
  return true;
}

bool CPtyProcess::WaitFor(const std::string& sText, int iTimeLimitSeconds) {
  const auto deadline = TClock::now() + std::chrono::seconds(iTimeLimitSeconds);
  while (m_sOutput.find(sText) == std::string::npos) {
    if (TClock::now() > deadline || m_bClosed) return false;
    ReadSome(100);
  }
  return true;
}

void CPtyProcess::Send(const std::string& sKeys) {
  if (write(m_iMaster, sKeys.data(), sKeys.size()) < 0) throw std::runtime_error("pty write failed");
}

int CPtyProcess::Wait(int iTimeLimitSeconds) {
  const auto deadline = TClock::now() + std::chrono::seconds(iTimeLimitSeconds);
  int iStatus = 0;
  while (true) {
    if (!m_bClosed) ReadSome(50);
    else usleep(10000);
    const int iDone = waitpid(m_iPid, &iStatus, WNOHANG);
    if (iDone == m_iPid) break;
    if (TClock::now() > deadline) {
      kill(m_iPid, SIGKILL);
      waitpid(m_iPid, &iStatus, 0);
      m_bEnded = true;
      return -1;
    }
  }
  while (!m_bClosed && ReadSome(50)) {
  }
  m_bEnded = true;
  m_iExitCode = ExitCodeOf(iStatus);
  return m_iExitCode;
}
