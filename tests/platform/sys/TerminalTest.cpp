// Keys and lines from a pipe and from a real pseudo terminal.

#include "platform/sys/Terminal.h"

#include "platform/text/Text.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#include <csignal>

#include "tests/support/ChildProcess.h"
#include "tests/support/PtyChild.h"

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
  const int iFd = PipeWith(
      "f\r\nx\x1b[A\x1b[3~\x1b"
      "ä\x7f\n\x1b[Z"
      "\xFC");
  const int expected[] = {'f',        KEY_ENTER, 'x',           KEY_UP,    KEY_DELETE,
                          KEY_ESCAPE, 0xE4,      KEY_BACKSPACE, KEY_ENTER, KEY_UNKNOWN,
                          0xFC,       KEY_EOF,   KEY_EOF};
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

// Passes one line from the child back to the test, apart from what the terminal shows.
void Report(const std::string& s) { WriteChildResult(s + "\n"); }

TEST(TerminalPty, SingleKeysWithoutEnterOrEchoAndALineWithoutEcho) {
  CPtyChild child([] {
    Report(StdinIsTerminal() ? "tty" : "no tty");
    for (int i = 0; i < 4; ++i) Report(std::to_string(ReadKey()));
    std::string sLine;
    const bool bOk = ReadTerminalLine(sLine, false);
    Report((bOk ? "ok:" : "eof:") + ToUtf8(sLine));
    termios t{};
    ::tcgetattr(0, &t);
    Report((t.c_lflag & ECHO) && (t.c_lflag & ICANON) ? "restored" : "raw");
    ::signal(SIGHUP, SIG_IGN);  // the hang-up below is to end the input, not the process
    Report(std::to_string(ReadKey()));
    return 0;
  });
  EXPECT_EQ("tty", child.ResultLine());
  const char* keys[] = {"f", "\r", "\x1b[B", "ä"};
  const int expected[] = {'f', KEY_ENTER, KEY_DOWN, 0xE4};
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(child.WaitForMode(false));
    child.Send(keys[i]);
    EXPECT_EQ(std::to_string(expected[i]), child.ResultLine()) << i;
  }
  ASSERT_TRUE(child.WaitForMode(true));
  child.Send("geheim\r");
  EXPECT_EQ("ok:geheim", child.ResultLine());
  EXPECT_EQ("restored", child.ResultLine());
  const std::string sScreen = child.Screen();
  EXPECT_EQ(std::string::npos, sScreen.find('f')) << sScreen;
  EXPECT_EQ(std::string::npos, sScreen.find("geheim")) << sScreen;
  EXPECT_NE(std::string::npos, sScreen.find('\n'));  // the line end shown for the hidden line
  ASSERT_TRUE(child.WaitForMode(false));
  child.CloseTerminal();  // the terminal hangs up: end of input
  EXPECT_EQ(std::to_string(KEY_EOF), child.ResultLine());
}

TEST(TerminalPty, CtrlCRestoresTheTerminalBeforeTheProcessEnds) {
  CPtyChild child([] {
    Report("reading");
    Report(std::to_string(ReadKey()));
    return 0;
  });
  EXPECT_EQ("reading", child.ResultLine());
  ASSERT_TRUE(child.WaitForMode(false));
  child.Send("\x03");
  EXPECT_EQ(128 + SIGINT, child.Wait()) << "ended by the signal";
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
