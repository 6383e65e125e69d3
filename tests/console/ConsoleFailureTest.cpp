// The console when things go wrong: the step numbers of its error lines, a database that
// cannot be reached or is lost on the way, settings that must be asked for, a configuration
// without its time keys, and errors that no handler of the console catches.

#include <cstdio>
#include <regex>

#include "tests/console/ConsoleFixture.h"

#include "calendar/Holidays.h"
#include "platform/datetime/DateTime.h"
#include "platform/text/Text.h"

namespace {

using ConsoleFailureTest = CConsoleTest;

// "dd.mm.yyyy hh:nn:ss " in front of every error line.
const char* const kTimeStamp = R"(\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d )";

TEST_F(ConsoleFailureTest, ErrorLinesNameTheLastCompletedStep) {
  for (int iStep = 1; iStep <= 17; ++iStep) {
    SCOPED_TRACE("failing step " + std::to_string(iStep));
    const TRunResult run = RunConsole("f", {{"VELQOR_FAIL_AT_STEP", std::to_string(iStep)}});
    EXPECT_EQ(run.iExitCode, 1) << run.sStderr;
    const std::string sLeading = iStep == 17 ? "DeduDor: Exeption " : "DeduDor Initialisierung: Exeption ";
    const std::string sLine = sLeading + "Exception, Testfehler in Schritt " + std::to_string(iStep) +
                              " in Bereich " + std::to_string(iStep - 1);
    const std::string sBefore = iStep == 1 ? "" : iStep == 17 ? std::string(BANNER) + MENU : BANNER;
    EXPECT_TRUE(std::regex_match(run.sStdout, std::regex(sBefore + kTimeStamp + sLine + "<br")))
        << run.sStdout;
    // The same line, without "<br", in the handlers' log below the start directory (or the
    // current directory while that is not known yet: the same here).
    EXPECT_NE(ReadFile("Logs/Trosskal.error").find(sLine + "\r\n"), std::string::npos);
  }
}

TEST_F(ConsoleFailureTest, LibraryFailuresAreReportedWithTheirStep) {
  struct TCase {
    const char* pszTable;   // dropped before the run
    const char* pszLine;    // the end of standard output
    bool bMenuShown;
  };
  const TCase aCases[] = {
      // The account types of the system configuration (step 15).
      {"PZKONTO", "DeduDor Initialisierung: Exeption E\\w+, .* in Bereich 14<br$", false},
      // The region list of the holiday check, after the query layer has shown its message.
      {"PZBUNDES", "DeduDor: Exeption EAbort, .* in Bereich 16<br$", true},
  };
  for (const TCase& c : aCases) {
    SCOPED_TRACE(c.pszTable);
    ASSERT_EQ(RunPiped(BinPath("dbinit"), {"--demo", "--force", "demo.db"}, m_pDir->Path(), "").iExitCode, 0);
    Sql(std::string("drop table ") + c.pszTable);
    const TRunResult run = RunConsole("f");
    EXPECT_EQ(run.iExitCode, 1);
    EXPECT_TRUE(std::regex_search(run.sStdout, std::regex(c.pszLine))) << run.sStdout;
    EXPECT_EQ(run.sStdout.find("Eingabe:") != std::string::npos, c.bMenuShown);
    EXPECT_EQ(run.sStdout.find(PRESS_KEY), std::string::npos);
    EXPECT_NE(ReadFile("Logs/DeduDorMessages.log").find(c.pszTable), std::string::npos);
  }
}

TEST_F(ConsoleFailureTest, ErrorsOfAnotherKindEndWithTheUnhandledCode) {
  for (const char* pszStep : {"5:other", "15:other"}) {
    const TRunResult run = RunConsole("f", {{"VELQOR_FAIL_AT_STEP", pszStep}});
    EXPECT_EQ(run.iExitCode, 2) << pszStep;
    EXPECT_EQ(run.sStdout.find("<br"), std::string::npos) << pszStep;
    EXPECT_NE(run.sStderr.find("Ungehandelte Exception, das Programm wird beendet!"), std::string::npos)
        << pszStep << run.sStderr;
  }
}

TEST_F(ConsoleFailureTest, AnUnreachableDatabasePrintsTheUserAndEndsWithTwo) {
  WriteFile("qalmo.ini", "[db]\r\nclient=sqlite\r\ntype=MSSQL\r\nmssqldatabase=missing.db\r\nuser=velqor\r\n");
  const TRunResult run = RunConsole("f");
  EXPECT_EQ(run.iExitCode, 2);
  EXPECT_EQ(run.sStdout, std::string(BANNER) + "velqor ");
  EXPECT_NE(ReadFile("Logs/DeduDorMessages.log").find("in GDbConnect, DB-Connect fehlgeschlagen"),
            std::string::npos);
}

TEST_F(ConsoleFailureTest, ALostDatabaseEndsTheRunAndTheNextRunCompletesIt) {
  const int iYear = YearOf(Date());
  // Somewhere among the inserts of the first year.
  const TRunResult lost = RunConsole("f", {{"VELQOR_SQL_FAIL_AFTER", "200"}});
  EXPECT_EQ(lost.iExitCode, 2) << lost.sStdout;
  EXPECT_EQ(lost.sStdout.find("Ueberpruefung fertig"), std::string::npos);
  EXPECT_NE(ReadFile("Terminate.log").find("DB-Connect fehlgeschlagen. Das Programm wird beendet!"),
            std::string::npos);
  const std::string sStored = Scalar("select count(*) from PZKALEND");
  EXPECT_NE(sStored, "0");

  // Rows arrived whole, one transaction each: at most the region being filled at the loss
  // is partial. Below five rows the next run fills it up.
  std::string sPartial;
  int iPartialRows = 0;
  {
    auto pDb = Db();
    auto pResult = pDb->Open("select BUNDESLAND from PZBUNDES where KALENDER = '1'");
    while (pResult->Next()) {
      const std::string sCode = pResult->Value(0).AsString();
      const int iRows = Rows(sCode, iYear - 1);
      if (iRows > 0 && iRows < static_cast<int>(GHolidayList(iYear - 1, sCode).size())) {
        EXPECT_TRUE(sPartial.empty()) << sPartial << " and " << sCode;
        sPartial = sCode;
        iPartialRows = iRows;
      }
    }
  }

  const TRunResult next = RunConsole("f");
  EXPECT_EQ(next.iExitCode, 0) << next.sStderr;
  if (iPartialRows >= 5) {
    // The threshold leaves such a year as it is; everything else must be complete.
    Sql("delete from PZKALEND where BUNDESLAND = '" + sPartial + "'");
    ASSERT_EQ(RunConsole("f").iExitCode, 0);
  }
  ExpectCompleteCalendar(iYear);
}

TEST_F(ConsoleFailureTest, MissingSettingsAreAskedAndWithoutInputTheDefaultsHold) {
  struct TCase {
    const char* pszName;
    std::string sIni;           // empty: no qalmo.ini
    std::string sLegacyFile;    // written as qalmo.ini when not empty
    const char* pszPrompt;
    const char* pszWritten;     // in the new qalmo.ini
  };
  const TCase aCases[] = {
      {"no file", "", "", "Bitte den Datenbanktyp eingeben", "type=MSSQL"},
      {"legacy file", "", "x\r\nx\r\nLEGACYUSER\r\nlegacyuser\r\n", "Bitte den Datenbanktyp eingeben",
       "user=legacyuser"},
      {"oracle without host", "[db]\r\ntype=oracle\r\nuser=velqor\r\n", "",
       "Bitte den Datenbankhost bzw. die Oracle-SID eingeben:", "host=Servername:C:\\Programme"},
  };
  for (const TCase& c : aCases) {
    SCOPED_TRACE(c.pszName);
    std::remove(Path("qalmo.ini").c_str());
    if (!c.sIni.empty()) WriteFile("qalmo.ini", c.sIni);
    if (!c.sLegacyFile.empty()) WriteFile("qalmo.ini", c.sLegacyFile);
    const TRunResult run = RunConsole("", {}, true);
    // No database is reachable with these settings: the run ends after the connection.
    EXPECT_EQ(run.iExitCode, 2);
    EXPECT_NE(run.sStderr.find(c.pszPrompt), std::string::npos) << run.sStderr;
    const std::string sIni = ReadFile("qalmo.ini");
    EXPECT_NE(sIni.find("[db]"), std::string::npos) << sIni;
    EXPECT_NE(sIni.find(c.pszWritten), std::string::npos) << sIni;
  }
}

TEST_F(ConsoleFailureTest, AnUnknownTypeTypedAtThePromptIsReported) {
  std::remove(Path("qalmo.ini").c_str());
  CPtyProcess console(BinPath("dedudor"), m_pDir->Path());
  ASSERT_TRUE(console.WaitFor("Bitte den Datenbanktyp eingeben")) << console.Output();
  console.Send("informix\r");
  EXPECT_TRUE(console.WaitFor("Unbekannter Datenbanktyp, Programm kann nicht gestartet werden!"))
      << console.Output();
  EXPECT_EQ(console.Wait(), 2);
  EXPECT_NE(ReadFile("qalmo.ini").find("type=INFORMIX"), std::string::npos);
}

TEST_F(ConsoleFailureTest, AConfigurationWithoutTimeKeysFallsBackAndGoesOn) {
  Sql("delete from CONFIG where NAME like '%TIME%' or NAME in ('DBDOWNVON', 'DBDOWNBIS', 'TAGWECHSEL')");
  // From a pipe the Oracle question is answered as closed: SQL Server it is.
  const TRunResult piped = RunConsole("f");
  EXPECT_EQ(piped.iExitCode, 0) << piped.sStdout;
  EXPECT_NE(piped.sStderr.find("Fehler beim Öffnen der Konfiguration"), std::string::npos) << piped.sStderr;
  EXPECT_NE(piped.sStderr.find("Soll eine Oracledatenbank benutzt werden?"), std::string::npos);
  EXPECT_NE(piped.sStderr.find("Es wird eine MS-SQL-Datenbank benutzt."), std::string::npos);
  ExpectCompleteCalendar(YearOf(Date()));

  // At a terminal the question waits for its key.
  CPtyProcess console(BinPath("dedudor"), m_pDir->Path());
  ASSERT_TRUE(console.WaitFor("Soll eine Oracledatenbank benutzt werden?")) << console.Output();
  console.Send("n");
  ASSERT_TRUE(console.WaitFor("alle anderen = Abbruch")) << console.Output();
  console.Send("x");
  ASSERT_TRUE(console.WaitFor("Bitte druecken")) << console.Output();
  console.Send("x");
  EXPECT_EQ(console.Wait(), 0) << console.Output();
  EXPECT_NE(console.Output().find("Es wird eine MS-SQL-Datenbank benutzt."), std::string::npos);
}

}  // namespace
