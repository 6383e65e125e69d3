#pragma once
// Shared by the log tests: a fresh temporary working directory per test (also the start
// directory), settings reset to their defaults, a fixed clock, and a message view that records
// what would have been shown instead of writing to the terminal.

#include <gtest/gtest.h>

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
