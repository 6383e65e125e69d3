// Exclusive access: the 10 attempts against a lock held elsewhere, and several real processes
// writing one file at once.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <set>
#include <sstream>

#include "common/Globals.h"
#include "log/GlobalMessageBox.h"
#include "log/SysLog.h"
#include "platform/sys/Files.h"
#include "platform/text/Text.h"
#include "tests/log/syslog/SysLogTestSupport.h"

extern char** environ;

namespace {

class SysLogLock : public TLogDirTest {};

std::string OpenFailure(const std::string& sFile, const std::string& sLine) {
  return "Die Logdatei " + sFile + " konnte mit der Mitteilung " + sLine +
         Cp1252(" nicht göffnet werden, wiederhole...") + "\r\n";
}

}  // namespace

// The lock is held by another open file description, exactly as another process would hold it.
TEST_F(SysLogLock, RetryWindowAgainstHeldLock) {
  struct TCase {
    bool bDiagnose;
    int iReleaseAfterWaits;   // 0: never released
    bool bWritten;
    int iFailureTexts;
    size_t iReports;          // OS error texts shown through the message box
  };
  for (const TCase& c : std::vector<TCase>{
           {false, 0, false, 1, 1},    // lost; one text at the end
           {true, 0, false, 11, 11},   // once per attempt and once at the end
           {false, 3, true, 0, 0},     // got the file on the 4th attempt
           {true, 3, true, 3, 3}}) {
    fs::remove_all(m_Dir / "Logs");
    m_pShown->vsBox.clear();
    g_Qalmo.diagnosemodus = c.bDiagnose;
    CSysLog log("a.log", "P");
    TRetryPolicy once;
    once.iAttempts = 1;
    TExclusiveFile holder = OpenExclusive(log.FileName(), once);
    ASSERT_TRUE(holder.IsOpen());
    int iWaits = 0;
    log.SetRetryWait([&](int iMilliseconds) {
      EXPECT_EQ(iMilliseconds, 10);
      if (++iWaits == c.iReleaseAfterWaits) holder.Close();
    });
    const std::string sLine = log.Write("eins");
    holder.Close();
    EXPECT_EQ(iWaits, c.bWritten ? c.iReleaseAfterWaits : 9) << "10 attempts, a wait between two";
    EXPECT_EQ(ReadAll(log.FileName()), c.bWritten ? sLine + "\r\n" : "");
    const std::string sError = ReadAll(log.FileName() + ".error");
    EXPECT_EQ(Count(sError, OpenFailure(log.FileName(), sLine)), c.iFailureTexts) << sError;
    ASSERT_EQ(m_pShown->vsBox.size(), c.iReports);
    for (const std::string& sShown : m_pShown->vsBox)
      EXPECT_THAT(sShown, ::testing::HasSubstr("Windows-Fehlermeldung: "));
  }
}

// The messages log itself cannot be opened, in diagnostic mode: each failed attempt reports
// through the message box, which writes the messages log, which fails again. That nested
// failure goes to the error file only, so the write ends.
TEST_F(SysLogLock, FailingMessagesLogDoesNotReportItselfForEver) {
  g_Qalmo.diagnosemodus = true;
  CSysLog log("DeduDorMessages.log", "");
  GCreateGlobalMessageBox().m_pMessageLog = &log;
  TRetryPolicy once;
  once.iAttempts = 1;
  TExclusiveFile holder = OpenExclusive(log.FileName(), once);
  ASSERT_TRUE(holder.IsOpen());
  log.SetRetryWait([](int) {});
  log.Write("eins");
  holder.Close();
  EXPECT_EQ(m_pShown->vsBox.size(), 11u);
  const std::string sError = ReadAll(log.FileName() + ".error");
  // 11 for the line itself, 11 for each of the 11 reports that the messages log could not take.
  EXPECT_EQ(Count(sError, "\r\n"), 11 + 11 * 11);
}

// Each child writes its lines through its own CSysLog with the real 10 ms waits.
static int RunWriterChild(const std::string& sStartDir, int iId, int iLines) {
  g_sStartDir = sStartDir;
  CSysLog log("shared.log", "W" + std::to_string(iId));
  for (int i = 0; i < iLines; ++i) log.Write("Zeile " + std::to_string(i) + " " + std::string(80, 'a' + iId));
  return 0;
}

int SysLogChildMain(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--syslog-writer")
    return RunWriterChild(argv[2], std::stoi(argv[3]), std::stoi(argv[4]));
  return -1;
}

TEST_F(SysLogLock, ProcessesShareOneFileWithoutLosingOrTearingLines) {
  constexpr int kChildren = 4;
  constexpr int kLines = 250;
  // Created first, so that no child moves anything.
  fs::create_directories(m_Dir / "Logs");
  std::vector<pid_t> vPids;
  for (int iId = 0; iId < kChildren; ++iId) {
    std::vector<std::string> vsArgs = {"/proc/self/exe", "--syslog-writer", m_Dir.string(),
                                       std::to_string(iId), std::to_string(kLines)};
    std::vector<char*> vpArgs;
    for (std::string& s : vsArgs) vpArgs.push_back(s.data());
    vpArgs.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, vpArgs.data(), environ), 0);
    vPids.push_back(pid);
  }
  for (pid_t pid : vPids) {
    int iStatus = 0;
    ASSERT_EQ(waitpid(pid, &iStatus, 0), pid);
    ASSERT_TRUE(WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0);
  }

  const std::string sLog = ReadAll(m_Dir / "Logs/shared.log");
  const std::string sError = ReadAll(m_Dir / "Logs/shared.log.error");
  EXPECT_EQ(sError, "") << "a line was lost";
  const std::regex line(R"(W(\d) \d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d:\d{3} Zeile (\d+) ([a-z]{80}))");
  std::set<std::pair<int, int>> seen;
  std::istringstream in(sLog);
  std::string sRow;
  int iRows = 0;
  while (std::getline(in, sRow)) {
    ++iRows;
    std::smatch m;
    ASSERT_FALSE(sRow.empty() || sRow.back() != '\r') << "line end missing in row " << iRows;
    sRow.pop_back();
    ASSERT_TRUE(std::regex_match(sRow, m, line)) << "torn row: " << sRow;
    const int iId = std::stoi(m[1]);
    EXPECT_EQ(m[3].str(), std::string(80, 'a' + iId));
    EXPECT_TRUE(seen.insert({iId, std::stoi(m[2])}).second) << "twice: " << sRow;
  }
  EXPECT_EQ(iRows, kChildren * kLines);
  EXPECT_EQ(seen.size(), size_t(kChildren * kLines));
}
