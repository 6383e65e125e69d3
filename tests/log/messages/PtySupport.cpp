/*
 * Runs a test body in a forked child, either on a pseudo-terminal or with stdin at its end and
 * stderr on a pipe, and passes back its exit code, its output and a result string through a
 * separate pipe. A caller starts a child, reads and sends through fdIo, then calls FinishChild,
 * which drains the output, reaps the child and closes both descriptors.
 */
#include "tests/log/messages/PtySupport.h"

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace {

// Set only in the child; it stays -1 in the parent, where WriteChildResult then does nothing.
int g_fdChildResult = -1;

// An escaping exception exits with 124; _exit skips atexit handlers and static destructors, so
// stderr is flushed by hand, and only the low 8 bits of the code reach the parent.
[[noreturn]] void RunChild(const std::function<int()>& fnBody, int fdResultWrite) {
  g_fdChildResult = fdResultWrite;
  int iCode = 125;
  try {
    iCode = fnBody();
  } catch (...) {
    iCode = 124;
  }
  std::fflush(stderr);
  _exit(iCode & 0xFF);
}

std::string ReadAvailable(int fd, int iTimeoutMs, bool& bClosed) {
  std::string sOut;
  pollfd pfd{fd, POLLIN, 0};
  // A timeout or poll error yields an empty string without marking the side closed.
  if (poll(&pfd, 1, iTimeoutMs) <= 0) return sOut;
  char buf[4096];
  const ssize_t n = read(fd, buf, sizeof buf);
  if (n <= 0) {
    bClosed = true;   // EIO on a pty whose slave side is gone, 0 on a pipe
    return sOut;
  }
  sOut.assign(buf, static_cast<size_t>(n));
  return sOut;
}

}  // namespace

TChild StartInPty(const std::function<int()>& fnBody, int iColumns) {
  int fdResult[2];
  if (pipe(fdResult) != 0) throw std::runtime_error("pipe failed");
  // Flushed before forking so that buffered output is not written twice, once by each process.
  std::fflush(nullptr);
  winsize ws{};
  ws.ws_row = 40;
  ws.ws_col = static_cast<unsigned short>(iColumns);
  int fdMaster = -1;
  const pid_t pid = forkpty(&fdMaster, nullptr, nullptr, &ws);
  if (pid < 0) throw std::runtime_error("forkpty failed");
  if (pid == 0) {
    close(fdResult[0]);
    RunChild(fnBody, fdResult[1]);
  }
  // The parent keeps only the read end, so the pipe reaches end of file once the child exits.
  close(fdResult[1]);
  return {pid, fdMaster, fdResult[0]};
}

TChild StartWithClosedStdin(const std::function<int()>& fnBody) {
  int fdIn[2], fdErr[2], fdResult[2];
  if (pipe(fdIn) != 0 || pipe(fdErr) != 0 || pipe(fdResult) != 0)
    throw std::runtime_error("pipe failed");
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // No process keeps a write end of stdin's pipe, so the child's first read sees end of file.
    close(fdIn[1]);
    dup2(fdIn[0], 0);
    dup2(fdErr[1], 2);
    close(fdErr[0]);
    close(fdResult[0]);
    RunChild(fnBody, fdResult[1]);
  }
  close(fdIn[0]);
  close(fdIn[1]);
  close(fdErr[1]);
  close(fdResult[1]);
  return {pid, fdErr[0], fdResult[0]};
}

void WriteChildResult(const std::string& sResult) {
  if (g_fdChildResult >= 0 && write(g_fdChildResult, sResult.data(), sResult.size()) < 0) {
    // The parent reads what arrives; a failed write shows up as a wrong result there.
  }
}

std::string ReadUntil(TChild& child, const std::string& sNeedle) {
  std::string sOut;
  bool bClosed = false;
  // At most 200 waits of 100 ms each, about 20 s.
  for (int i = 0; i < 200 && !bClosed && sOut.find(sNeedle) == std::string::npos; ++i)
    sOut += ReadAvailable(child.fdIo, 100, bClosed);
  return sOut;
}

void SendKeys(const TChild& child, const std::string& sKeys) {
  if (write(child.fdIo, sKeys.data(), sKeys.size()) != static_cast<ssize_t>(sKeys.size()))
    throw std::runtime_error("write to the child failed");
}

int FinishChild(TChild& child, std::string* psRest, std::string* psResult) {
  std::string sRest;
  bool bClosed = false;
  // Output is drained before waitpid so that a child blocked on a full terminal buffer can finish.
  for (int i = 0; i < 200 && !bClosed; ++i) sRest += ReadAvailable(child.fdIo, 100, bClosed);
  int iStatus = 0;
  waitpid(child.iPid, &iStatus, 0);
  std::string sResult;
  char buf[512];
  ssize_t n;
  while ((n = read(child.fdResult, buf, sizeof buf)) > 0) sResult.append(buf, n);
  close(child.fdIo);
  close(child.fdResult);
  if (psRest) *psRest = sRest;
  if (psResult) *psResult = sResult;
  return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
}
