// Keys and lines from a pipe and from a real pseudo terminal.

#include "platform/sys/Terminal.h"

#include "platform/text/Text.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

// A pipe whose write end has delivered sInput and is closed, so the reader sees the end.
int PipeWith(const std::string& sInput) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  (void)!::write(fds[1], sInput.data(), sInput.size());
  ::close(fds[1]);
  return fds[0];
}

TEST(TerminalPipe, KeysOneByteAtATime) {
  const int iFd = PipeWith("f\r\nx\x1b[A\x1b[3~\x1b" "ä\x7f\n\x1b[Z" "\xFC");
  const int expected[] = {'f', KEY_ENTER, 'x', KEY_UP, KEY_DELETE, KEY_ESCAPE, 0xE4,
                          KEY_BACKSPACE, KEY_ENTER, KEY_UNKNOWN, 0xFC, KEY_EOF, KEY_EOF};
  for (int iKey : expected) EXPECT_EQ(iKey, ReadKeyFrom(iFd));
  ::close(iFd);
}

TEST(TerminalPipe, LinesWithoutTheirLineEnds) {
  const int iFd = PipeWith("erste Zeile\r\nzweite \xC3\xBC\n\nletzte");
  std::string sLine;
  const char* expected[] = {"erste Zeile", "zweite ü", "", "letzte"};
  for (const char* s : expected) {
    ASSERT_TRUE(ReadLineFrom(iFd, sLine, false));
    EXPECT_EQ(Cp1252(s), sLine);
  }
  EXPECT_FALSE(ReadLineFrom(iFd, sLine, true));
  EXPECT_EQ("", sLine);
  ::close(iFd);
}

TEST(TerminalPipe, AKeyThenALineShareTheInput) {
  const int iFd = PipeWith("jHost\n");
  std::string sLine;
  EXPECT_EQ('j', ReadKeyFrom(iFd));
  ASSERT_TRUE(ReadLineFrom(iFd, sLine, true));
  EXPECT_EQ("Host", sLine);
  ::close(iFd);
}

// --- through a pseudo terminal -----------------------------------------------------------

// The child side of a pty: stdin, stdout and stderr are the terminal; results go back
// through a pipe so that the terminal's output contains only what the terminal echoed.
class CPtyChild {
public:
  template <typename F>
  explicit CPtyChild(F fnChild) {
    int fds[2];
    if (::pipe(fds) != 0) std::abort();
    m_iPid = ::forkpty(&m_iMaster, nullptr, nullptr, nullptr);
    if (m_iPid == 0) {
      ::close(fds[0]);
      fnChild(fds[1]);
      ::_exit(0);
    }
    ::close(fds[1]);
    m_iResults = fds[0];
  }
  ~CPtyChild() {
    if (m_iMaster >= 0) ::close(m_iMaster);
    ::close(m_iResults);
    if (m_iPid > 0) Wait();
  }

  // Waits until the terminal's mode has ECHO off and ICANON as asked: the child is reading.
  bool WaitForMode(bool bCanonical) const {
    for (int i = 0; i < 5000; ++i) {
      termios t{};
      if (::tcgetattr(m_iMaster, &t) == 0 && !(t.c_lflag & ECHO) &&
          static_cast<bool>(t.c_lflag & ICANON) == bCanonical)
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  termios Mode() const {
    termios t{};
    ::tcgetattr(m_iMaster, &t);
    return t;
  }
  void Type(const std::string& s) const { (void)!::write(m_iMaster, s.data(), s.size()); }
  std::string Result() const {
    std::string s;
    char c;
    while (::read(m_iResults, &c, 1) == 1 && c != '\n') s += c;
    return s;
  }
  // Everything the terminal has shown so far.
  std::string Screen() const {
    std::string s;
    char buf[256];
    pollfd pfd{m_iMaster, POLLIN, 0};
    while (::poll(&pfd, 1, 50) > 0) {
      const ssize_t n = ::read(m_iMaster, buf, sizeof buf);
      if (n <= 0) break;
      s.append(buf, static_cast<size_t>(n));
    }
    return s;
  }
  void CloseMaster() {
    ::close(m_iMaster);
    m_iMaster = -1;
  }
  int Wait() {
    int iStatus = 0;
    ::waitpid(m_iPid, &iStatus, 0);
    m_iPid = -1;
    return iStatus;
  }

private:
  pid_t m_iPid = -1;
  int m_iMaster = -1;
  int m_iResults = -1;
};

void Report(int iFd, const std::string& s) {
  const std::string sLine = s + "\n";
  (void)!::write(iFd, sLine.data(), sLine.size());
}

TEST(TerminalPty, SingleKeysWithoutEnterOrEchoAndALineWithoutEcho) {
  CPtyChild child([](int iResults) {
    Report(iResults, StdinIsTerminal() ? "tty" : "no tty");
    for (int i = 0; i < 4; ++i) Report(iResults, std::to_string(ReadKey()));
    std::string sLine;
    const bool bOk = ReadTerminalLine(sLine, false);
    Report(iResults, (bOk ? "ok:" : "eof:") + ToUtf8(sLine));
    termios t{};
    ::tcgetattr(0, &t);
    Report(iResults, (t.c_lflag & ECHO) && (t.c_lflag & ICANON) ? "restored" : "raw");
    ::signal(SIGHUP, SIG_IGN);   // the hang-up below is to end the input, not the process
    Report(iResults, std::to_string(ReadKey()));
  });
  EXPECT_EQ("tty", child.Result());
  const char* keys[] = {"f", "\r", "\x1b[B", "ä"};
  const int expected[] = {'f', KEY_ENTER, KEY_DOWN, 0xE4};
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(child.WaitForMode(false));
    child.Type(keys[i]);
    EXPECT_EQ(std::to_string(expected[i]), child.Result()) << i;
  }
  ASSERT_TRUE(child.WaitForMode(true));
  child.Type("geheim\r");
  EXPECT_EQ("ok:geheim", child.Result());
  EXPECT_EQ("restored", child.Result());
  const std::string sScreen = child.Screen();
  EXPECT_EQ(std::string::npos, sScreen.find('f')) << sScreen;
  EXPECT_EQ(std::string::npos, sScreen.find("geheim")) << sScreen;
  EXPECT_NE(std::string::npos, sScreen.find('\n'));   // the line end shown for the hidden line
  ASSERT_TRUE(child.WaitForMode(false));
  child.CloseMaster();   // the terminal hangs up: end of input
  EXPECT_EQ(std::to_string(KEY_EOF), child.Result());
}

TEST(TerminalPty, CtrlCRestoresTheTerminalBeforeTheProcessEnds) {
  CPtyChild child([](int iResults) {
    Report(iResults, "reading");
    Report(iResults, std::to_string(ReadKey()));
  });
  EXPECT_EQ("reading", child.Result());
  ASSERT_TRUE(child.WaitForMode(false));
  child.Type("\x03");
  const int iStatus = child.Wait();
  EXPECT_TRUE(WIFSIGNALED(iStatus));
  EXPECT_EQ(SIGINT, WTERMSIG(iStatus));
  const termios t = child.Mode();
  EXPECT_TRUE(t.c_lflag & ECHO);
  EXPECT_TRUE(t.c_lflag & ICANON);
}

TEST(Terminal, StreamsAndWidth) {
  EXPECT_GT(TerminalWidth(), 0);
  // the test runner's streams are whatever ctest gives; the answer must match isatty
  EXPECT_EQ(::isatty(0) == 1, StdinIsTerminal());
  EXPECT_EQ(::isatty(1) == 1, StdoutIsTerminal());
  EXPECT_EQ(::isatty(2) == 1, StderrIsTerminal());
}

}  // namespace
