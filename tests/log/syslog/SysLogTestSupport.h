#pragma once
// Shared by the log tests: a fresh temporary working directory per test (also the start
// directory), a fixed clock, and the messages recorded instead of
// written to the terminal.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/datetime/DateTime.h"
#include "tests/support/RecordedMessages.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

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

  CTempDir m_TempDir;
  fs::path m_Dir{m_TempDir.Path()};
  fs::path m_OldCwd;
  CRecordedMessages m_Shown;
};

// The fixed "now" of the tests: 05.03.2024 14:07:09.045.
TDateTime TestNow();
