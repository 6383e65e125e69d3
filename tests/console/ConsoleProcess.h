#pragma once
// Runs a built program of the project as a child process in a given directory, the way a user
// or a scheduler would: with standard input from a pipe (or /dev/null), or at a terminal
// (a pty, for single keys). A child that does not end within its time limit is killed, so a
// hanging program fails its test instead of blocking the suite.

#include <string>
#include <utility>
#include <vector>

using TEnvironment = std::vector<std::pair<std::string, std::string>>;

struct TRunResult {
  int iExitCode = -1;   // the exit status; 128 + signal after a signal; -1 when it was killed
  std::string sStdout;
  std::string sStderr;
};

// The path of a program in the build's bin folder.
std::string BinPath(const std::string& sProgram);

// Runs with sInput as standard input (a pipe closed after it, so the end of input follows);
// with bNoInput standard input is /dev/null instead. Extra variables are set in the child;
// VELQOR_FAIL_AT_STEP and VELQOR_SQL_FAIL_AFTER are removed unless given.
TRunResult RunPiped(const std::string& sProgram, const std::vector<std::string>& aArgs,
                    const std::string& sDir, const std::string& sInput, const TEnvironment& env = {},
                    bool bNoInput = false, int iTimeLimitSeconds = 120);

// A child at a terminal: its standard input, output and error are the slave side of a pty.
class CPtyProcess {
public:
  CPtyProcess(const std::string& sProgram, const std::string& sDir, const TEnvironment& env = {});
  ~CPtyProcess();
  CPtyProcess(const CPtyProcess&) = delete;
  CPtyProcess& operator=(const CPtyProcess&) = delete;

  // Waits until the output so far contains sText; false when the child ended or the time
  // limit passed first.
  bool WaitFor(const std::string& sText, int iTimeLimitSeconds = 60);
  // Types bytes as keys.
  void Send(const std::string& sKeys);
  // Waits for the end of the child (reading its output meanwhile) and returns its exit code.
  int Wait(int iTimeLimitSeconds = 120);
  // Ends the child at once with SIGKILL, as `kill -9` or a power cut would, and reaps it;
  // false when it had ended by itself before.
  bool Kill();
  // Everything the terminal showed (standard output and error together, as typed through).
  const std::string& Output() const { return m_sOutput; }

private:
  bool ReadSome(int iTimeoutMs);

  int m_iMaster = -1;
  int m_iPid = -1;
  int m_iExitCode = -1;
  bool m_bEnded = false;
  bool m_bClosed = false;
  std::string m_sOutput;
};
