#pragma once
// A child process at a terminal, as a user meets the program: its standard input, output and
// error are the slave side of a pty (40 rows, iColumns wide); the test types into the master
// side and reads what the terminal shows. What the child's body passes back with
// WriteChildResult comes through a pipe of its own, so the screen holds only what a user sees.

#include <termios.h>

#include <functional>
#include <string>

class CPtyChild {
public:
  // fnBody runs in the child; its return value (0..255) is the exit code.
  explicit CPtyChild(const std::function<int()>& fnBody, int iColumns = 80);
  ~CPtyChild();  // kills a child that still runs
  CPtyChild(const CPtyChild&) = delete;
  CPtyChild& operator=(const CPtyChild&) = delete;

  // Waits until everything shown so far contains sText; false when the terminal closed or
  // the time limit passed first.
  bool WaitFor(const std::string& sText, int iTimeLimitSeconds = 60);
  // Reads until what was shown since the last ReadUntil contains sText (or the terminal
  // closed, or the time limit passed, so a broken test ends instead of hanging); returns that.
  std::string ReadUntil(const std::string& sText, int iTimeLimitSeconds = 20);
  // Everything shown since the last ReadUntil.
  std::string Rest() const { return m_sOutput.substr(m_iMark); }
  // Everything shown so far, after reading what is waiting.
  const std::string& Screen();
  // Everything the terminal showed until now.
  const std::string& Output() const { return m_sOutput; }

  // Types bytes as keys.
  void Send(const std::string& sKeys);
  // The terminal's current mode, and waiting until it has echo off and the canonical mode
  // as asked (the child is reading then).
  termios Mode() const;
  bool WaitForMode(bool bCanonical) const;
  // The terminal hangs up: the child's input ends.
  void CloseTerminal();

  // The next line that the body passed back (waits for it).
  std::string ResultLine() const;
  // Everything the body passed back; after Wait.
  std::string Result() const;

  // Waits for the end of the child, reading what it shows meanwhile: its exit code, 128 + the
  // signal that ended it, -1 when it was killed at the time limit.
  int Wait(int iTimeLimitSeconds = 120);
  // Ends the child at once with SIGKILL, as `kill -9` or a power cut would, and reaps it;
  // false when it had ended by itself before.
  bool Kill();

private:
  bool ReadSome(int iTimeoutMs);

  int m_iPid = -1;
  int m_iMaster = -1;
  int m_iResult = -1;
  bool m_bEnded = false;
  bool m_bClosed = false;
  std::string m_sOutput;
  size_t m_iMark = 0;
};
