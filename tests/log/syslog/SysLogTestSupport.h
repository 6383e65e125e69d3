#pragma once
// Shared by the log tests: a fresh temporary working directory per test (also the start
// directory), settings reset to their defaults, a fixed clock, and a message view that records
// what would have been shown instead of writing to the terminal.

#include <gtest/gtest.h>

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/datetime/DateTime.h"

namespace fs = std::filesystem;

// What the recording view saw, in order.
struct TShownMessages {
  std::vector<std::string> vsBox;     // texts of the message box
  std::vector<std::string> vsPlain;   // texts of the plain dialog
};

class TLogDirTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // The whole content of a file; empty when it does not exist.
  static std::string ReadAll(const fs::path& path);
  static void WriteAll(const fs::path& path, const std::string& sContent);
  // Names of the entries of a directory, sorted.
  static std::vector<std::string> Names(const fs::path& dir);
  // How often sNeedle occurs in sText.
  static int Count(const std::string& sText, const std::string& sNeedle);

  fs::path m_Dir;
  fs::path m_OldCwd;
  TShownMessages* m_pShown = nullptr;   // owned by the installed view
};

// The fixed "now" of the tests: 05.03.2024 14:07:09.045.
TDateTime TestNow();

// Shows every message through a view that only records it in shown, and gives the message box
// no messages log. For the tests and for the writer processes they start.
void InstallRecordingView(TShownMessages& shown);

// Starts this test program again with vsArgs after its name ("--syslog-..." selects what the
// copy does, SysLogChildMain). iStdin / iStdout, when not -1, become its standard input and
// output. Returns the process id; the test fails when it cannot start.
pid_t SpawnSelf(const std::vector<std::string>& vsArgs, int iStdin = -1, int iStdout = -1);
// Waits for the process; its exit code, -1 when it did not end normally.
int WaitExitCode(pid_t pid);
// Everything up to the end of the stream, then closes it.
std::string ReadToEnd(int iFd);
