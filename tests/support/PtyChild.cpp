/*
 * Forks a child on the slave side of a pty and lets the parent read and type on the master side,
 * while the body reports back through a close-on-exec pipe that only the child writes to. Every
 * screen read goes through ReadSome, which appends to m_sOutput and marks the terminal closed on
 * end or error. Wait and Kill both set m_bEnded, so the child is reaped once and the destructor's
 * Kill does nothing after Wait.
 */
#include "tests/support/PtyChild.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>

#include "tests/support/ChildProcess.h"

namespace {

using TClock = std::chrono::steady_clock;

}  // namespace

CPtyChild::CPtyChild(const std::function<int()>& fnBody, int iColumns) {
  int fdResult[2];
  if (pipe2(fdResult, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  // Flushes every stdio stream before forking, so output buffered in the parent is not written a
  // second time by the child's copy.
  std::fflush(nullptr);
  winsize size{};
  size.ws_row = 40;
  size.ws_col = static_cast<unsigned short>(iColumns);
  m_iPid = forkpty(&m_iMaster, nullptr, nullptr, &size);
  if (m_iPid < 0) {
    close(fdResult[0]);
    close(fdResult[1]);
    throw std::runtime_error("forkpty failed");
  }
  if (m_iPid == 0) {
    close(fdResult[0]);
    RunChildBody(fnBody, fdResult[1]);
  }
  // The parent drops its write end, so reads on m_iResult reach end of file once the child's copy
  // is closed.
  close(fdResult[1]);
  m_iResult = fdResult[0];
}

CPtyChild::~CPtyChild() {
  Kill();
  if (m_iMaster >= 0) close(m_iMaster);
  close(m_iResult);
}

bool CPtyChild::ReadSome(int iTimeoutMs) {
  if (m_bClosed) return false;
  pollfd fd{m_iMaster, POLLIN, 0};
  if (poll(&fd, 1, iTimeoutMs) <= 0) return false;
  char acBuffer[4096];
  const ssize_t n = read(m_iMaster, acBuffer, sizeof acBuffer);
  if (n <= 0) {
    m_bClosed = true;  // EIO once the child has closed the terminal
    return false;
  }
  m_sOutput.append(acBuffer, static_cast<size_t>(n));
  return true;
}

bool CPtyChild::WaitFor(const std::string& sText, int iTimeLimitSeconds) {
  const auto deadline = TClock::now() + std::chrono::seconds(iTimeLimitSeconds);
  // Searches all output, not just since m_iMark, and looks before checking the closed flag, so
  // text read before a hang-up is still found.
  while (m_sOutput.find(sText) == std::string::npos) {
    if (TClock::now() > deadline || m_bClosed) return false;
    ReadSome(100);
  }
  return true;
}

std::string CPtyChild::ReadUntil(const std::string& sText, int iTimeLimitSeconds) {
  const auto deadline = TClock::now() + std::chrono::seconds(iTimeLimitSeconds);
  const size_t iFrom = m_iMark;
  while (m_sOutput.find(sText, iFrom) == std::string::npos && !m_bClosed &&
         TClock::now() <= deadline)
    ReadSome(100);
  // The mark moves to the end of everything read, even past sText or when it was not found; if
  // "abXcd" arrives in one read, ReadUntil("X") returns all five bytes.
  m_iMark = m_sOutput.size();
  return m_sOutput.substr(iFrom);
}

const std::string& CPtyChild::Screen() {
  while (ReadSome(50)) {}
  return m_sOutput;
}

void CPtyChild::Send(const std::string& sKeys) {
  if (write(m_iMaster, sKeys.data(), sKeys.size()) != static_cast<ssize_t>(sKeys.size()))
    throw std::runtime_error("typing into the pty failed");
}

termios CPtyChild::Mode() const {
  termios t{};
  tcgetattr(m_iMaster, &t);
  return t;
}

bool CPtyChild::WaitForMode(bool bCanonical) const {
  for (int i = 0; i < 5000; ++i) {
    const termios t = Mode();
    if (!(t.c_lflag & ECHO) && static_cast<bool>(t.c_lflag & ICANON) == bCanonical) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

void CPtyChild::CloseTerminal() {
  close(m_iMaster);
  m_iMaster = -1;
  m_bClosed = true;
}

std::string CPtyChild::ResultLine() const {
  std::string s;
  // Reads one byte at a time so nothing past the newline is taken from the pipe; the newline
  // itself is dropped.
  char c;
  while (read(m_iResult, &c, 1) == 1 && c != '\n') s += c;
  return s;
}

std::string CPtyChild::Result() const {
  std::string s;
  char acBuffer[512];
  ssize_t n;
  while ((n = read(m_iResult, acBuffer, sizeof acBuffer)) > 0)
    s.append(acBuffer, static_cast<size_t>(n));
  return s;
}

int CPtyChild::Wait(int iTimeLimitSeconds) {
  const auto deadline = TClock::now() + std::chrono::seconds(iTimeLimitSeconds);
  // Reading keeps the child from blocking on a full terminal; it ends once the child has
  // closed its side, or with the time limit.
  while (!m_bClosed && TClock::now() < deadline) ReadSome(50);
  // Whole seconds left, truncated and at least 1, so a spent deadline still gives WaitExitCode one
  // second.
  const auto iLeft =
      std::chrono::duration_cast<std::chrono::seconds>(deadline - TClock::now()).count();
  m_bEnded = true;
  return WaitExitCode(m_iPid, static_cast<int>(std::max<long long>(iLeft, 1)));
}

bool CPtyChild::Kill() {
  if (m_bEnded || m_iPid <= 0) return false;
  m_bEnded = true;
  int iStatus = 0;
  // 0 means still running; a child that had already exited is reaped by this call.
  const bool bRunning = waitpid(m_iPid, &iStatus, WNOHANG) == 0;
  if (bRunning) {
    kill(m_iPid, SIGKILL);
    waitpid(m_iPid, &iStatus, 0);
  }
  return bRunning;
}
