/*
 * Gives each log test a fresh working directory that is also the start directory, with the clock
 * fixed at TestNow. TearDown returns to the old directory. The static helpers read and write whole
 * files in binary, list entry names sorted, and count occurrences of a text.
 */
#include "tests/log/syslog/SysLogTestSupport.h"

#include <fstream>
#include <iterator>

#include "common/Globals.h"

TDateTime TestNow() { return EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 45); }

void TLogDirTest::SetUp() {
  m_OldCwd = fs::current_path();
  fs::current_path(m_Dir);
  g_sStartDir = m_Dir.string();
  SetClock(TestNow);
}

void TLogDirTest::TearDown() { fs::current_path(m_OldCwd); }

std::string TLogDirTest::ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void TLogDirTest::WriteAll(const fs::path& path, const std::string& sContent) {
  std::ofstream(path, std::ios::binary) << sContent;
}

std::vector<std::string> TLogDirTest::Names(const fs::path& dir) {
  std::vector<std::string> vsNames;
  for (const auto& entry : fs::directory_iterator(dir)) vsNames.push_back(entry.path().filename());
  std::sort(vsNames.begin(), vsNames.end());
  return vsNames;
}

int TLogDirTest::Count(const std::string& sText, const std::string& sNeedle) {
  int iCount = 0;
  // Searching again from i + 1 counts overlapping matches: "aa" occurs twice in "aaa".
  for (size_t i = sText.find(sNeedle); i != std::string::npos; i = sText.find(sNeedle, i + 1))
    ++iCount;
  return iCount;
}
