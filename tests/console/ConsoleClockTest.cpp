// The console under a system clock set wrong, moved for real with faketime (which shifts the
// clock that the program reads from the system): before 1970 and after 11.04.2262 it says so
// and starts nothing; a clock inside the span works as any other day.

#include "tests/console/ConsoleFixture.h"

#include <cstdlib>
#include <filesystem>

namespace {

using CConsoleClockTest = CConsoleTest;

const char* const FAKETIME = "/usr/bin/faketime";

// faketime runs the program with its clock starting at sClock (UTC); the sanitizers' runtime
// does not insist on being loaded before faketime's library.
TRunResult RunAt(const std::string& sClock, const std::string& sDir) {
  const char* pszAsan = std::getenv("ASAN_OPTIONS");
  const std::string sAsan = std::string(pszAsan ? pszAsan : "") + ":verify_asan_link_order=0";
  return RunProgram(FAKETIME, {sClock, BinPath("dedudor"), "--run", "f"}, sDir, "",
                    {{"TZ", "UTC"}, {"DONT_FAKE_MONOTONIC", "1"}, {"ASAN_OPTIONS", sAsan}});
}

TEST_F(CConsoleClockTest, AClockOutsideTheSpanIsSaidAndNothingStarts) {
  if (!std::filesystem::exists(FAKETIME))
    GTEST_SKIP() << "faketime is missing (scripts/install-deps installs it)";
  struct TCase {
    const char* pszClock;
    const char* pszShown;
  };
  const std::vector<TCase> aCases = {{"1965-06-01 12:00:00", "01.06.1965 12:00:"},
                                     {"1969-12-31 23:59:00", "31.12.1969 23:59:"},
                                     {"2262-04-12 00:00:00", "12.04.2262 00:00:"},
                                     {"2300-06-01 12:00:00", "01.06.2300 12:00:"}};
  for (const TCase& c : aCases) {
    std::filesystem::remove_all(Path("Logs"));
    const TRunResult run = RunAt(c.pszClock, m_pDir->Path());
    EXPECT_EQ(run.iExitCode, 1) << c.pszClock << run.sStderr;
    const std::string sText = std::string("DeduDor: Die Uhr des Systems steht auf ") + c.pszShown;
    const std::string sSpan =
        "ausserhalb der Zeit, mit der das Programm rechnen kann "
        "(01.01.1970 bis 11.04.2262)";
    EXPECT_EQ(run.sStderr.rfind(sText, 0), 0u) << c.pszClock << ": " << run.sStderr;
    EXPECT_NE(run.sStderr.find(sSpan), std::string::npos) << c.pszClock << ": " << run.sStderr;
    const std::string sLog = ReadFile("Logs/Trosskal.error");
    EXPECT_NE(sLog.find(" " + std::string(c.pszShown)), std::string::npos)
        << "stamped with the clock's reading: " << sLog;
    EXPECT_NE(sLog.find(sText), std::string::npos) << c.pszClock << ": " << sLog;
    EXPECT_EQ(run.sStdout, "") << "nothing started";
    EXPECT_EQ(Scalar("select count(*) from PZKALEND"), "0") << c.pszClock;
  }
}

// The same way to move the clock, inside the span: the check runs for the years around it.
TEST_F(CConsoleClockTest, AClockInsideTheSpanWorksAsAnyOtherDay) {
  if (!std::filesystem::exists(FAKETIME))
    GTEST_SKIP() << "faketime is missing (scripts/install-deps installs it)";
  const TRunResult run = RunAt("2049-06-01 12:00:00", m_pDir->Path());
  EXPECT_EQ(run.iExitCode, 0) << run.sStderr;
  EXPECT_EQ(run.sStdout, std::string(BANNER) + MENU + CHECK_DONE);
  ExpectCompleteCalendar(2049);
}

}  // namespace
