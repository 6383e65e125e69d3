// The console's main road, run for real: the holiday check from a pipe and at a terminal,
// a second run, two consoles at once, in diagnostic mode, and the other keys of the menu.

#include <future>

#include "tests/console/ConsoleFixture.h"

#include "calendar/Holidays.h"
#include "platform/datetime/DateTime.h"

namespace {

using CConsoleRunTest = CConsoleTest;

TEST_F(CConsoleRunTest, KeyFFromAPipeGeneratesThreeYearsAndASecondRunAddsNothing) {
  const int iYear = YearOf(Date());
  const TRunResult first = RunConsole("f");
  EXPECT_EQ(first.iExitCode, 0) << first.sStderr;
  EXPECT_EQ(first.sStdout, std::string(BANNER) + MENU + CHECK_DONE + PRESS_KEY);
  ExpectCompleteCalendar(iYear);
  const std::string sRows = Scalar("select count(*) from PZKALEND");
  EXPECT_NE(sRows, "0");

  const TRunResult second = RunConsole("F");
  EXPECT_EQ(second.iExitCode, 0) << second.sStderr;
  EXPECT_EQ(second.sStdout, first.sStdout);
  EXPECT_EQ(Scalar("select count(*) from PZKALEND"), sRows);
  ExpectCompleteCalendar(iYear);
}

TEST_F(CConsoleRunTest, OtherKeysEndWithoutAFunction) {
  struct TCase {
    const char* pszName;
    std::string sInput;
  };
  const TCase aCases[] = {{"letter", "x"}, {"enter", "\n"}, {"no input at all", ""}};
  for (const TCase& c : aCases) {
    const TRunResult run = RunConsole(c.sInput);
    EXPECT_EQ(run.iExitCode, 0) << c.pszName;
    EXPECT_EQ(run.sStdout,
              std::string(BANNER) + MENU + "Keine Funktion ausgewaehlt, Ende.\r\n" + PRESS_KEY)
        << c.pszName;
  }
  EXPECT_EQ(Scalar("select count(*) from PZKALEND"), "0");
}

TEST_F(CConsoleRunTest, AtATerminalSingleKeysNeedNoEnter) {
  CPtyChild console = AtTerminal(BinPath("dedudor"), m_pDir->Path());
  ASSERT_TRUE(console.WaitFor("alle anderen = Abbruch")) << console.Output();
  console.Send("f");
  ASSERT_TRUE(console.WaitFor("Bitte druecken Sie eine beliebige Taste")) << console.Output();
  console.Send("q");
  EXPECT_EQ(console.Wait(), 0) << console.Output();
  EXPECT_NE(console.Output().find("Feiertagskalender Ueberpruefung fertig."), std::string::npos);
  ExpectCompleteCalendar(YearOf(Date()));
}

TEST_F(CConsoleRunTest, AnArrowKeyAlsoAnswersTheFinalKeyRead) {
  CPtyChild console = AtTerminal(BinPath("dedudor"), m_pDir->Path());
  ASSERT_TRUE(console.WaitFor("alle anderen = Abbruch")) << console.Output();
  console.Send("\x1b[A");
  // No further key is sent: the program must end by itself.
  EXPECT_EQ(console.Wait(), 0) << console.Output();
  EXPECT_NE(console.Output().find("Keine Funktion ausgewaehlt, Ende."), std::string::npos);
}

TEST_F(CConsoleRunTest, TwoConsolesAtOnceStoreEveryHolidayOnce) {
  auto fnRun = [this] { return RunConsole("f"); };
  auto first = std::async(std::launch::async, fnRun);
  auto second = std::async(std::launch::async, fnRun);
  const TRunResult a = first.get();
  const TRunResult b = second.get();
  EXPECT_EQ(a.iExitCode, 0) << a.sStdout << a.sStderr;
  EXPECT_EQ(b.iExitCode, 0) << b.sStdout << b.sStderr;
  ExpectCompleteCalendar(YearOf(Date()));
  EXPECT_EQ(Scalar("select count(*) from (select DATUM, BUNDESLAND from PZKALEND "
                   "group by DATUM, BUNDESLAND having count(*) > 1)"),
            "0");
}

TEST_F(CConsoleRunTest, RegionCodeWithAQuoteAndNoFeiertage) {
  Sql("insert into PZBUNDES (BUNDESLAND, BEZ, KALENDER) values ('O''B', 'O''Brien', '1')");
  const int iYear = YearOf(Date());
  ASSERT_EQ(RunConsole("f").iExitCode, 0);
  EXPECT_EQ(Rows("O'B", iYear), static_cast<int>(GHolidayList(iYear, "O'B").size()));

  Sql("delete from PZKALEND");
  Sql("insert into CONFIG (NAME, WERT, BNR, DATUM) values ('NOFEIERTAGE', '1', 0, '2001-01-01T00:00:00.000')");
  const TRunResult off = RunConsole("f");
  EXPECT_EQ(off.iExitCode, 0);
  EXPECT_NE(off.sStdout.find(CHECK_DONE), std::string::npos);
  EXPECT_EQ(Scalar("select count(*) from PZKALEND"), "0");
}

TEST_F(CConsoleRunTest, DiagnosticModeOnTheEmbeddedDatabase) {
  // The embedded database has no owners to qualify names with: the run is the same.
  WriteQalmoIni("[qalmo]\r\ndiagnosemodus=1\r\n");
  const TRunResult run = RunConsole("f");
  EXPECT_EQ(run.iExitCode, 0) << run.sStderr;
  EXPECT_EQ(run.sStdout, std::string(BANNER) + MENU + CHECK_DONE + PRESS_KEY);
  EXPECT_EQ(run.sStderr, "");
  ExpectCompleteCalendar(YearOf(Date()));
}

}  // namespace
