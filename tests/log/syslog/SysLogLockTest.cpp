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
// A holder that appends while it holds stands for other writers passing the lock on among
// themselves: the lock is busy, not held, and waiting for it costs no attempt.
TEST_F(CSysLogLockTest, RetryWindowAgainstHeldLock) {
  constexpr int ALWAYS = 1 << 30;
  struct TCase {
    bool bDiagnose;
    int iGrowWaits;          // the holder appends a line in each of the first waits
    int iReleaseAfterWaits;  // 0: never released
    bool bWritten;
    int iFailureTexts;
    size_t iReports;  // OS error texts shown through the message box
    int iWaits;
  };
  const int iBusy = SYSLOG_BUSY_ATTEMPTS;
  for (const TCase& c : std::vector<TCase>{
           {false, 0, 0, false, 1, 1, 9},    // lost; one text at the end
           {true, 0, 0, false, 11, 11, 9},   // once per attempt and once at the end
           {false, 0, 3, true, 0, 0, 3},     // got the file on the 4th attempt
           {true, 0, 3, true, 3, 3, 3},      //
           {false, 50, 50, true, 0, 0, 50},  // busy for 50 waits: no line lost
           // Only the first attempt, before anything moved, failed; its text says so.
           {true, 50, 50, true, 1, 1, 50},
           // Busy for 20 waits, then held: 10 attempts in a row that find it held.
           {false, 20, 0, false, 1, 1, 30},
           {true, 20, 0, false, 12, 12, 30},
           // Busy without end: the writer still ends, after the bound and 10 attempts more.
           {false, ALWAYS, 0, false, 1, 1, iBusy + 10}}) {
    const std::string sCase = "grow " + std::to_string(c.iGrowWaits) + " release " +
                              std::to_string(c.iReleaseAfterWaits) + " diagnose " +
                              std::to_string(c.bDiagnose);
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
      ++iWaits;
      if (iWaits <= c.iGrowWaits) holder.Append("andere Zeile\r\n");
      if (iWaits == c.iReleaseAfterWaits) holder.Close();
    });
    const std::string sLine = log.Write("eins");
    SetSleep(nullptr);
    holder.Close();
    EXPECT_EQ(iWaits, c.iWaits) << sCase;
    const std::string sLog = ReadAll(log.FileName());
    EXPECT_EQ(Count(sLog, sLine + "\r\n"), c.bWritten ? 1 : 0) << sCase;
    const std::string sError = ReadAll(log.FileName() + ".error");
    EXPECT_EQ(Count(sError, OpenFailure(log.FileName(), sLine)), c.iFailureTexts)
        << sCase << sError;
    ASSERT_EQ(m_Shown.BoxTexts().size(), c.iReports) << sCase;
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
