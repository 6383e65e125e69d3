// Exclusive access: the 10 attempts against a lock held elsewhere.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>

#include "common/Globals.h"
#include "log/GlobalMessageBox.h"
#include "log/SysLog.h"
#include "platform/datetime/DateTime.h"
#include "platform/sys/Files.h"
#include "platform/sys/OsError.h"
#include "platform/text/Text.h"
#include "tests/log/syslog/SysLogTestSupport.h"

namespace {

class CSysLogLockTest : public TLogDirTest {};

std::string OpenFailure(const std::string& sFile, const std::string& sLine) {
  return "Die Logdatei " + sFile + " konnte mit der Mitteilung " + sLine +
         Cp1252(" nicht göffnet werden, wiederhole...") + "\r\n";
}

}  // namespace

// The lock is held by another open file description, exactly as another process would hold it.
TEST_F(CSysLogLockTest, RetryWindowAgainstHeldLock) {
  struct TCase {
    bool bDiagnose;
    int iReleaseAfterWaits;  // 0: never released
    bool bWritten;
    int iFailureTexts;
    size_t iReports;  // OS error texts shown through the message box
  };
  for (const TCase& c :
       std::vector<TCase>{{false, 0, false, 1, 1},   // lost; one text at the end
                          {true, 0, false, 11, 11},  // once per attempt and once at the end
                          {false, 3, true, 0, 0},    // got the file on the 4th attempt
                          {true, 3, true, 3, 3}}) {
    fs::remove_all(m_Dir / "Logs");
    m_Shown.aShown.clear();
    g_Qalmo.diagnosemodus = c.bDiagnose;
    CSysLog log("a.log", "P");
    TRetryPolicy once;
    once.iAttempts = 1;
    TExclusiveFile holder = OpenExclusive(log.FileName(), once);
    ASSERT_TRUE(holder.IsOpen());
    int iWaits = 0;
    SetSleep([&](int iMilliseconds) {
      EXPECT_EQ(iMilliseconds, 10);
      if (++iWaits == c.iReleaseAfterWaits) holder.Close();
    });
    const std::string sLine = log.Write("eins");
    SetSleep(nullptr);
    holder.Close();
    EXPECT_EQ(iWaits, c.bWritten ? c.iReleaseAfterWaits : 9) << "10 attempts, a wait between two";
    EXPECT_EQ(ReadAll(log.FileName()), c.bWritten ? sLine + "\r\n" : "");
    const std::string sError = ReadAll(log.FileName() + ".error");
    EXPECT_EQ(Count(sError, OpenFailure(log.FileName(), sLine)), c.iFailureTexts) << sError;
    ASSERT_EQ(m_Shown.BoxTexts().size(), c.iReports);
    for (const std::string& sShown : m_Shown.BoxTexts())  // the system's text and which file
      EXPECT_EQ(sShown, "Windows-Fehlermeldung: " + OsErrorText(EWOULDBLOCK) +
                            ", Datei: " + log.FileName());
  }
}

// The messages log itself cannot be opened, in diagnostic mode: each failed attempt reports
// through the message box, which writes the messages log, which fails again. That nested
// failure goes to the error file only, so the write ends.
TEST_F(CSysLogLockTest, FailingMessagesLogDoesNotReportItselfForEver) {
  g_Qalmo.diagnosemodus = true;
  CSysLog log("DeduDorMessages.log", "");
  GCreateGlobalMessageBox().m_pMessageLog = &log;
  TRetryPolicy once;
  once.iAttempts = 1;
  TExclusiveFile holder = OpenExclusive(log.FileName(), once);
  ASSERT_TRUE(holder.IsOpen());
  SetSleep([](int) {});
  log.Write("eins");
  holder.Close();
  EXPECT_EQ(m_Shown.BoxTexts().size(), 11u);
  const std::string sError = ReadAll(log.FileName() + ".error");
  // 11 for the line itself, 11 for each of the 11 reports that the messages log could not take.
  EXPECT_EQ(Count(sError, "\r\n"), 11 + 11 * 11);
}
