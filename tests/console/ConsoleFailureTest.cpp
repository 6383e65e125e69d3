// The console when things go wrong: the step numbers of its error lines, a database that
// cannot be reached or is lost on the way, settings that must be asked for, a configuration
// without its time keys, and errors that no handler of the console catches.

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>

#include "tests/console/ConsoleFixture.h"

#include "calendar/Holidays.h"
#include "platform/datetime/DateTime.h"
#include "platform/text/Text.h"

namespace {

using CConsoleFailureTest = CConsoleTest;

// "dd.mm.yyyy hh:nn:ss " in front of every error line.
const char* const TIME_STAMP = R"(\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d )";

TEST_F(CConsoleFailureTest, ErrorLinesNameTheLastCompletedStep) {
  for (int iStep = 1; iStep <= 17; ++iStep) {
    SCOPED_TRACE("failing step " + std::to_string(iStep));
    const TRunResult run = RunConsole("f", {{"VELQOR_FAIL_AT_STEP", std::to_string(iStep)}});
    EXPECT_EQ(run.iExitCode, 1) << run.sStderr;
    const std::string sLeading =
        iStep == 17 ? "DeduDor: Exeption " : "DeduDor Initialisierung: Exeption ";
    const std::string sLine = sLeading + "Exception, Testfehler in Schritt " +
                              std::to_string(iStep) + " in Bereich " + std::to_string(iStep - 1);
    const std::string sBefore = iStep == 1 ? "" : iStep == 17 ? std::string(BANNER) + MENU : BANNER;
    EXPECT_TRUE(std::regex_match(run.sStdout, std::regex(sBefore + TIME_STAMP + sLine + "<br")))
        << run.sStdout;
    // The same line, without "<br", in the handlers' log below the start directory (or the
    // current directory while that is not known yet: the same here).
    EXPECT_NE(ReadFile("Logs/Trosskal.error").find(sLine + "\r\n"), std::string::npos);
  }
}

TEST_F(CConsoleFailureTest, LibraryFailuresAreReportedWithTheirStep) {
  struct TCase {
    const char* pszTable;  // dropped before the run
    const char* pszLine;   // the end of standard output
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
    CreateDemoDatabase();
    Sql(std::string("drop table ") + c.pszTable);
    const TRunResult run = RunConsole("f");
    EXPECT_EQ(run.iExitCode, 1);
    EXPECT_TRUE(std::regex_search(run.sStdout, std::regex(c.pszLine))) << run.sStdout;
    EXPECT_EQ(run.sStdout.find("Eingabe:") != std::string::npos, c.bMenuShown);
    EXPECT_EQ(run.sStdout.find(PRESS_KEY), std::string::npos);
    EXPECT_NE(ReadFile("Logs/DeduDorMessages.log").find(c.pszTable), std::string::npos);
  }
}

TEST_F(CConsoleFailureTest, ErrorsOfAnotherKindEndWithTheUnhandledCode) {
  for (const char* pszStep : {"5:other", "15:other"}) {
    const TRunResult run = RunConsole("f", {{"VELQOR_FAIL_AT_STEP", pszStep}});
    EXPECT_EQ(run.iExitCode, 2) << pszStep;
    EXPECT_EQ(run.sStdout.find("<br"), std::string::npos) << pszStep;
    EXPECT_NE(run.sStderr.find("Ungehandelte Exception, das Programm wird beendet!"),
              std::string::npos)
        << pszStep << run.sStderr;
  }
}

TEST_F(CConsoleFailureTest, AnUnreachableDatabasePrintsTheUserAndEndsWithTwo) {
  WriteFile("qalmo.ini",
            "[db]\r\nclient=sqlite\r\ntype=MSSQL\r\nmssqldatabase=missing.db\r\nuser=velqor\r\n");
  const TRunResult run = RunConsole("f");
  EXPECT_EQ(run.iExitCode, 2);
  EXPECT_EQ(run.sStdout, std::string(BANNER) + "velqor ");
  EXPECT_NE(ReadFile("Logs/DeduDorMessages.log").find("in GDbConnect, DB-Connect fehlgeschlagen"),
            std::string::npos);
}

TEST_F(CConsoleFailureTest, ALostDatabaseEndsTheRunAndTheNextRunCompletesIt) {
  const int iYear = YearOf(Date());
  // Somewhere among the inserts of the first year.
  const TRunResult lost = RunConsole("f", {{"VELQOR_SQL_FAIL_AFTER", "200"}});
  EXPECT_EQ(lost.iExitCode, 2) << lost.sStdout;
  EXPECT_EQ(lost.sStdout.find("Ueberpruefung fertig"), std::string::npos);
  EXPECT_NE(ReadFile("Terminate.log").find("DB-Connect fehlgeschlagen. Das Programm wird beendet!"),
            std::string::npos);
  const std::string sStored = Scalar("select count(*) from PZKALEND");
  EXPECT_NE(sStored, "0");

  // Each region-year arrived whole or not at all, so the next run completes every year.
  {
    auto pDb = Db();
    auto pResult = pDb->Open("select BUNDESLAND from PZBUNDES where KALENDER = '1'");
    while (pResult->Next()) {
      const std::string sCode = pResult->Value(0).AsString();
      const int iRows = Rows(sCode, iYear - 1, pDb.get());
      EXPECT_TRUE(iRows == 0 || iRows == static_cast<int>(GHolidayList(iYear - 1, sCode).size()))
          << sCode << ": " << iRows;
    }
  }

  const TRunResult next = RunConsole("f");
  EXPECT_EQ(next.iExitCode, 0) << next.sStderr;
  ExpectCompleteCalendar(iYear);
}

TEST_F(CConsoleFailureTest, MissingSettingsAreAskedAndWithoutInputTheDefaultsHold) {
  struct TCase {
    const char* pszName;
    std::string sIni;         // empty: no qalmo.ini
    std::string sLegacyFile;  // written as qalmo.ini when not empty
    const char* pszPrompt;
    const char* pszWritten;  // in the new qalmo.ini
  };
  const TCase aCases[] = {
      {"no file", "", "", "Bitte den Datenbanktyp eingeben", "type=MSSQL"},
      {"legacy file", "", "x\r\nx\r\nLEGACYUSER\r\nlegacyuser\r\n",
       "Bitte den Datenbanktyp eingeben", "user=legacyuser"},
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

TEST_F(CConsoleFailureTest, AnUnknownTypeTypedAtThePromptIsReported) {
  std::remove(Path("qalmo.ini").c_str());
  CPtyChild console = AtTerminal(BinPath("dedudor"), m_pDir->Path());
  ASSERT_TRUE(console.WaitFor("Bitte den Datenbanktyp eingeben")) << console.Output();
  console.Send("informix\r");
  EXPECT_TRUE(console.WaitFor("Unbekannter Datenbanktyp, Programm kann nicht gestartet werden!"))
      << console.Output();
  EXPECT_EQ(console.Wait(), 2);
  EXPECT_NE(ReadFile("qalmo.ini").find("type=INFORMIX"), std::string::npos);
}

TEST_F(CConsoleFailureTest, AConfigurationWithoutTimeKeysFallsBackAndGoesOn) {
  Sql("delete from CONFIG where NAME like '%TIME%' or NAME in ('DBDOWNVON', 'DBDOWNBIS', 'TAGWECHSEL')");
  // From a pipe the Oracle question is answered as closed: SQL Server it is.
  const TRunResult piped = RunConsole("f");
  EXPECT_EQ(piped.iExitCode, 0) << piped.sStdout;
  EXPECT_NE(piped.sStderr.find("Fehler beim Öffnen der Konfiguration"), std::string::npos)
      << piped.sStderr;
  EXPECT_NE(piped.sStderr.find("Soll eine Oracledatenbank benutzt werden?"), std::string::npos);
  EXPECT_NE(piped.sStderr.find("Es wird eine MS-SQL-Datenbank benutzt."), std::string::npos);
  ExpectCompleteCalendar(YearOf(Date()));

  // At a terminal the question waits for its key.
  CPtyChild console = AtTerminal(BinPath("dedudor"), m_pDir->Path());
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

namespace {

// Mounts a file system for the life of the object (root only); Mounted() tells whether it
// could.
class CMount {
public:
  CMount(const std::string& sArgs, const std::string& sDir) : m_sDir(sDir) {
    m_bMounted = geteuid() == 0 &&
                 std::system(("mount " + sArgs + " " + sDir + " 2>/dev/null").c_str()) == 0;
  }
  ~CMount() {
    if (m_bMounted) std::system(("umount " + m_sDir).c_str());
  }
  bool Mounted() const { return m_bMounted; }

private:
  std::string m_sDir;
  bool m_bMounted = false;
};

const char* const UNWRITTEN = "Feiertage konnten nicht gespeichert werden";

// A database that takes no rows: the run must neither claim success nor end with 0, and the
// next run on a writable database completes the calendar.
TEST_F(CConsoleFailureTest, RowsThatCannotBeWrittenAreCountedAndEndWithOne) {
  const int iYear = YearOf(Date());
  int iRuleRows = 0;
  {
    auto pDb = Db();
    auto pResult = pDb->Open("select BUNDESLAND from PZBUNDES where KALENDER = '1'");
    while (pResult->Next())
      for (int i = -1; i <= 1; ++i)
        iRuleRows += static_cast<int>(GHolidayList(iYear + i, pResult->Value(0).AsString()).size());
  }
  const std::string sIncomplete =
      "Feiertagskalender Ueberpruefung nicht vollstaendig: " + IntToStr(iRuleRows) +
      " Feiertage nicht gespeichert.\r\n";

  // Read-only through an SQLite URI (no root needed).
  WriteFile("qalmo.ini",
            "[db]\r\nclient=sqlite\r\ntype=MSSQL\r\nmssqldatabase=file:demo.db?mode=ro\r\n"
            "user=velqor\r\n");
  const TRunResult readOnly = RunConsole("f");
  EXPECT_EQ(readOnly.iExitCode, 1) << readOnly.sStdout;
  EXPECT_EQ(readOnly.sStdout, std::string(BANNER) + MENU +
                                  "Feiertagskalender wird ueberprueft und ggf. generiert...\r\n" +
                                  sIncomplete + PRESS_KEY);
  EXPECT_NE(readOnly.sStderr.find(UNWRITTEN), std::string::npos) << readOnly.sStderr;
  const std::string sLog = ReadFile("Logs/DeduDorMessages.log");
  EXPECT_NE(sLog.find(IntToStr(iRuleRows) + " " + UNWRITTEN), std::string::npos) << sLog;
  EXPECT_NE(sLog.find("attempt to write a readonly database"), std::string::npos) << sLog;
  EXPECT_EQ(Scalar("select count(*) from PZKALEND"), "0");

  // A disk that fills up during the check, an immutable file and a read-only directory, for
  // real (mounts and chattr need root). A WAL database in a read-only directory cannot even be
  // opened (no room for its shared-memory file): that is an unreachable database (2).
  const std::string sMount = Path("mnt");
  std::filesystem::create_directory(sMount);
  struct TCase {
    const char* pszName;
    const char* pszMount;      // mount arguments before the directory
    const char* pszAfterCopy;  // shell command run in the directory once the database is there
    int iExitCode;
  };
  const TCase aCases[] = {
      {"disk full after 64 KiB", "-t tmpfs -o size=1m tmpfs",
       "dd if=/dev/zero of=filler bs=1k count=$(($(df -k . | tail -1 | awk '{print $4}') - 64)) "
       "2>/dev/null",
       1},
      {"immutable file", "-t tmpfs -o size=2m tmpfs", "chattr +i demo.db", 1},
      {"read-only directory", "-t tmpfs -o size=2m tmpfs", "mount -o remount,ro .", 2},
  };
  for (const TCase& c : aCases) {
    CMount mount(c.pszMount, sMount);
    if (!mount.Mounted()) {
      std::printf("[  SKIPPED ] %s: cannot mount here\n", c.pszName);
      continue;
    }
    std::filesystem::copy_file(Path("demo.db"), sMount + "/demo.db");
    if (std::system(("cd " + sMount + " && " + c.pszAfterCopy).c_str()) != 0) {
      std::printf("[  SKIPPED ] %s: cannot be set up here\n", c.pszName);
      continue;
    }
    WriteFile("qalmo.ini",
              "[db]\r\nclient=sqlite\r\ntype=MSSQL\r\nmssqldatabase=mnt/demo.db\r\n"
              "user=velqor\r\n");
    const TRunResult run = RunConsole("f");
    EXPECT_EQ(run.iExitCode, c.iExitCode) << c.pszName << "\n" << run.sStdout << run.sStderr;
    EXPECT_EQ(run.sStdout.find("Ueberpruefung fertig"), std::string::npos) << c.pszName;
    if (c.iExitCode == 1) {
      // Exactly the rows that are not in the database are counted.
      TSqlConnectParams params;
      params.sClient = "sqlite";
      params.sDatabaseFile = "file:" + sMount + "/demo.db?mode=ro";
      auto pMounted = CreateSqlConnection(params);
      auto pResult = pMounted->Open("select count(*) from PZKALEND");
      const int iStored = pResult->Next() ? static_cast<int>(pResult->Value(0).AsInt64()) : -1;
      EXPECT_NE(run.sStdout.find("Ueberpruefung nicht vollstaendig: " +
                                 IntToStr(iRuleRows - iStored) + " Feiertage nicht gespeichert."),
                std::string::npos)
          << c.pszName << ", " << iStored << " stored\n"
          << run.sStdout;
    }
    std::system(("chattr -i " + sMount + "/demo.db 2>/dev/null; mount -o remount,rw " + sMount +
                 " 2>/dev/null")
                    .c_str());
  }

  WriteQalmoIni();
  const TRunResult next = RunConsole("f");
  EXPECT_EQ(next.iExitCode, 0) << next.sStderr;
  ExpectCompleteCalendar(iYear);
}

// An empty file is no database: reported and ended like a missing one, and left empty.
TEST_F(CConsoleFailureTest, AnEmptyDatabaseFileEndsWithTwoAndStaysEmpty) {
  WriteFile("empty.db", "");
  WriteFile("qalmo.ini",
            "[db]\r\nclient=sqlite\r\ntype=MSSQL\r\nmssqldatabase=empty.db\r\nuser=velqor\r\n");
  const TRunResult run = RunConsole("f");
  EXPECT_EQ(run.iExitCode, 2);
  EXPECT_EQ(run.sStdout, std::string(BANNER) + "velqor ");
  EXPECT_NE(run.sStderr.find("empty (0 bytes) and holds no database"), std::string::npos)
      << run.sStderr;
  EXPECT_EQ(std::filesystem::file_size(Path("empty.db")), 0u);
  EXPECT_FALSE(std::filesystem::exists(Path("empty.db-wal")));
}

// A settings file that exists but cannot be read is never replaced: reported with its name,
// start-up ends with 1. Root reads every file, so there the run drops to another user.
TEST_F(CConsoleFailureTest, AnUnreadableSettingsFileIsReportedAndLeftAlone) {
  const std::string sIni =
      "[db]\r\nclient=sqlite\r\ntype=MSSQL\r\nmssqldatabase=demo.db\r\n"
      "user=velqor\r\nkeepme=1\r\n";
  WriteFile("qalmo.ini", sIni);
  std::filesystem::permissions(
      Path("qalmo.ini"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  TRunResult run;
  if (geteuid() == 0) {
    // another owner: the test's directory open to everyone, the file not
    std::filesystem::permissions(m_pDir->Path(), std::filesystem::perms::all);
    run = RunProgram("/usr/bin/setpriv",
                     {"--reuid=65534", "--regid=65534", "--clear-groups", BinPath("dedudor")},
                     m_pDir->Path(), "f");
  } else {
    std::filesystem::permissions(Path("qalmo.ini"), std::filesystem::perms::none);
    run = RunConsole("f");
  }
  EXPECT_EQ(run.iExitCode, 1) << run.sStdout << run.sStderr;
  EXPECT_NE(run.sStdout.find("DeduDor Initialisierung: Exeption EInOutError"), std::string::npos)
      << run.sStdout;
  EXPECT_NE(run.sStdout.find(m_pDir->Path() + "/qalmo.ini' kann nicht gelesen werden"),
            std::string::npos)
      << run.sStdout;
  EXPECT_EQ(run.sStdout.find("Eingabe:"), std::string::npos);
  std::filesystem::permissions(
      Path("qalmo.ini"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(ReadFile("qalmo.ini"), sIni);
}

// demoshow compares every region-year with the rules and names what is missing.
TEST_F(CConsoleFailureTest, DemoShowNamesMissingHolidays) {
  const int iYear = YearOf(Date());
  ASSERT_EQ(RunConsole("f").iExitCode, 0);
  Sql("delete from PZKALEND where BUNDESLAND = 'BA' and DATUM = '" + IntToStr(iYear) +
      "-12-25T00:00:00.000'");
  const TRunResult show =
      RunProgram(BinPath("demoshow"), {"demo.db", "BA", IntToStr(iYear)}, m_pDir->Path(), "");
  EXPECT_EQ(show.iExitCode, 0) << show.sStderr;
  EXPECT_NE(
      show.sStdout.find("25 von 26 Regionen mit Kalenderwunsch haben alle drei Jahre vollständig."),
      std::string::npos)
      << show.sStdout;
  EXPECT_NE(show.sStdout.find("  BA " + IntToStr(iYear) + " fehlt:\n    25.12." + IntToStr(iYear) +
                              "  1. Weihnachtsfeiertag\n"),
            std::string::npos)
      << show.sStdout;
}

}  // namespace
