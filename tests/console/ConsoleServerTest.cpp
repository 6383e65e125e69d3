// The console on server databases through ODBC, run for real: dbinit --odbc makes the demo
// database in a PostgreSQL database of the throwaway server and in a file of Debian's SQLite
// ODBC driver, each reached through a data source of type MSSQLODBC, and dedudor --run f must
// write there exactly what it writes into the embedded database. Then eight consoles at once
// on one PostgreSQL database, where row locks and deadlocks are real.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "calendar/Holidays.h"
#include "common/Host.h"
#include "platform/datetime/DateTime.h"
#include "platform/text/Text.h"
#include "tests/console/ConsoleFixture.h"
#include "tests/platform/sqlclient/PgTestServer.h"
#include "tests/platform/sqlclient/TestBackends.h"

extern char** environ;

namespace {

const char* const CHECK_COMPLETE = "Feiertagskalender Ueberpruefung fertig.";

// The rows of a select, each as its values joined by '|' (date-times as yyyy-mm-dd hh:nn:ss),
// sorted here: the servers sort NULLs and collate texts each their own way.
std::vector<std::string> RowTexts(ISqlConnection& db, const std::string& sSql) {
  std::vector<std::string> aRows;
  auto pResult = db.Open(sSql);
  const std::vector<TSqlColumn>& aColumns = pResult->Columns();
  while (pResult->Next()) {
    std::string sRow;
    for (size_t i = 0; i < aColumns.size(); ++i) {
      const TVariant& v = pResult->Value(static_cast<int>(i));
      if (i > 0) sRow += '|';
      if (v.IsNull())
        sRow += "<null>";
      else if (aColumns[i].eType == ftDateTime || aColumns[i].eType == ftDate)
        sRow += FormatDateTime("yyyy-mm-dd hh:nn:ss", v.AsDateTime());
      else
        sRow += v.AsString();
    }
    aRows.push_back(sRow);
  }
  std::sort(aRows.begin(), aRows.end());
  return aRows;
}

// What the holiday check writes, and the audit rows.
const char* const CALENDAR_ROWS = "select DATUM, BUNDESLAND, TAGESART, BEZ from PZKALEND";
const char* const AUDIT_ROWS = "select BNR, FUNKTION, INFO, NR, TABELLE, FELD from GLLOG";

class CConsoleServerTest : public CConsoleTest {
protected:
  void SetUp() override {
    CConsoleTest::SetUp();
    EnsureOdbcTestEnvironment();
  }

  // A new PostgreSQL database with a data source of the same name in the test's odbc.ini.
  std::string NewPostgresDataSource() {
    static int s_iNext = 0;
    const std::string sName =
        "velqor_" + std::to_string(getpid()) + "_" + std::to_string(++s_iNext);
    CPgTestServer& server = CPgTestServer::Shared();
    server.CreateDatabase(sName);
    AddDataSource(sName, server.OdbcDataSourceLines(sName));
    return sName;
  }
  // A data source of the SQLite ODBC driver on a new file of the test's folder.
  std::string NewSqliteDataSource() {
    const std::string sName = "velqorsqlite";
    AddDataSource(sName, "Driver=SQLite3\nDatabase=" + Path("odbc.db") + "\nTimeout=10000\n");
    return sName;
  }
  static void AddDataSource(const std::string& sName, const std::string& sLines) {
    std::ofstream(std::getenv("ODBCINI"), std::ios::app) << "[" << sName << "]\n" << sLines << "\n";
  }

  // A working folder of its own for a console on the data source: qalmo.ini of type
  // MSSQLODBC naming it as host; the user and password come from the data source (an empty
  // password in qalmo.ini leaves the data source's).
  std::string ConsoleFolder(const std::string& sDataSource, const std::string& sName) const {
    const std::string sDir = Path(sName);
    std::filesystem::create_directory(sDir);
    std::ofstream(sDir + "/qalmo.ini", std::ios::binary)
        << "[db]\r\nclient=odbc\r\ntype=MSSQLODBC\r\nhost=" << sDataSource
        << "\r\nuser=\r\npw=\r\n";
    return sDir;
  }

  static std::unique_ptr<ISqlConnection> Connect(const std::string& sDataSource) {
    TSqlConnectParams params;
    params.sClient = "odbc";
    params.sConnectionString = "DSN=" + sDataSource;
    return CreateSqlConnection(params);
  }

  static TRunResult DbInit(const std::vector<std::string>& aArgs, const std::string& sDir) {
    return RunProgram(BinPath("dbinit"), aArgs, sDir, "");
  }
  static TRunResult RunF(const std::string& sDir, const TEnvironment& env = {}) {
    return RunProgram(BinPath("dedudor"), {"--run", "f"}, sDir, "", env, true, 600);
  }

  // Every region that wants a calendar has each of the three years around iYear exactly as
  // the rules give it, every other region none, and no day of a region is stored twice.
  static void ExpectCompleteCalendar(ISqlConnection& db, int iYear, const std::string& sWhen) {
    std::map<std::string, size_t> mapExpected;
    size_t iTotal = 0;
    for (const std::string& sRow : RowTexts(db, "select BUNDESLAND, KALENDER from PZBUNDES")) {
      const size_t iBar = sRow.find('|');
      if (sRow.substr(iBar + 1) != "1") continue;
      const std::string sRegion = sRow.substr(0, iBar);
      for (int i = -1; i <= 1; ++i) {
        const size_t n = GHolidayList(iYear + i, sRegion).size();
        mapExpected[sRegion] += n;
        iTotal += n;
      }
    }
    std::map<std::string, size_t> mapStored;
    for (const std::string& sRow : RowTexts(db, "select BUNDESLAND from PZKALEND"))
      ++mapStored[sRow];
    EXPECT_EQ(mapStored, mapExpected) << sWhen;
    EXPECT_EQ(RowTexts(db,
                       "select DATUM, BUNDESLAND from PZKALEND group by DATUM, BUNDESLAND "
                       "having count(*) > 1"),
              std::vector<std::string>{})
        << sWhen << ": duplicates";
    EXPECT_EQ(RowTexts(db, "select count(*) from PZKALEND"),
              std::vector<std::string>{std::to_string(iTotal)})
        << sWhen;
  }
};

TEST_F(CConsoleServerTest, DbInitThroughOdbcRefusesExistingTablesUnlessForced) {
  const std::string sDataSource = NewPostgresDataSource();
  const TRunResult made = DbInit({"--demo", "--odbc", "DSN=" + sDataSource}, m_pDir->Path());
  ASSERT_EQ(made.iExitCode, 0) << made.sStderr;
  EXPECT_EQ(made.sStdout, "dbinit: created the tables through ODBC with demo data\n");
  auto pDb = Connect(sDataSource);
  pDb->Execute("delete from PZBUNDES where BUNDESLAND = 'BA'");

  const TRunResult refused = DbInit({"--demo", "--odbc", "DSN=" + sDataSource}, m_pDir->Path());
  EXPECT_EQ(refused.iExitCode, 2);
  EXPECT_NE(refused.sStderr.find("holds tables of Velqor already (CONFIG, CONFIGADMIN"),
            std::string::npos)
      << refused.sStderr;
  EXPECT_EQ(RowTexts(*pDb, "select count(*) from PZBUNDES where BUNDESLAND = 'BA'"),
            std::vector<std::string>{"0"});

  const TRunResult forced =
      DbInit({"--force", "--demo", "--odbc", "DSN=" + sDataSource}, m_pDir->Path());
  EXPECT_EQ(forced.iExitCode, 0) << forced.sStderr;
  EXPECT_EQ(RowTexts(*pDb, "select BEZ from PZBUNDES where BUNDESLAND = 'BA'"),
            std::vector<std::string>{"Bayern"});
  // The demo data as the embedded database holds it, umlauts included.
  auto pEmbedded = Db();
  for (const char* pszSql :
       {"select BUNDESLAND, BEZ, KALENDER from PZBUNDES",
        "select KTONR, BEZ, PZKTOART, URLBART from PZKONTO",
        "select NAME, WERT, BNR, DATUM from CONFIG",
        "select NAME, PASSWORT, LINK_RECHT from GLBENUTZ", "select DUMMY from DUAL"})
    EXPECT_EQ(RowTexts(*pDb, pszSql), RowTexts(*pEmbedded, pszSql)) << pszSql;

  // A data source that leads nowhere: reported, exit code 2.
  const TRunResult missing = DbInit({"--odbc", "DSN=velqor_nosuchsource"}, m_pDir->Path());
  EXPECT_EQ(missing.iExitCode, 2);
  EXPECT_NE(missing.sStderr.find("dbinit: cannot create the tables through ODBC: "),
            std::string::npos)
      << missing.sStderr;
}

TEST_F(CConsoleServerTest, KeyFWritesWhatTheEmbeddedDatabaseGets) {
  const TRunResult embedded = RunF(m_pDir->Path());
  ASSERT_EQ(embedded.iExitCode, 0) << embedded.sStderr;
  auto pEmbedded = Db();
  const std::vector<std::string> aCalendar = RowTexts(*pEmbedded, CALENDAR_ROWS);
  const std::vector<std::string> aAudit = RowTexts(*pEmbedded, AUDIT_ROWS);
  ASSERT_FALSE(aCalendar.empty());

  const struct {
    const char* pszServer;
    std::string sDataSource;
  } aServers[] = {{"PostgreSQL", NewPostgresDataSource()}, {"SQLite ODBC", NewSqliteDataSource()}};
  for (const auto& server : aServers) {
    SCOPED_TRACE(server.pszServer);
    const std::string sDir = ConsoleFolder(server.sDataSource, server.sDataSource + "_console");
    const TRunResult init = DbInit({"--demo", "--odbc", "DSN=" + server.sDataSource}, sDir);
    ASSERT_EQ(init.iExitCode, 0) << init.sStderr;

    const TRunResult run = RunF(sDir);
    EXPECT_EQ(run.iExitCode, embedded.iExitCode) << run.sStdout << run.sStderr;
    EXPECT_EQ(run.sStdout, embedded.sStdout);
    EXPECT_EQ(run.sStderr, embedded.sStderr);
    auto pDb = Connect(server.sDataSource);
    EXPECT_EQ(RowTexts(*pDb, CALENDAR_ROWS), aCalendar);
    EXPECT_EQ(RowTexts(*pDb, AUDIT_ROWS), aAudit);
    EXPECT_FALSE(std::filesystem::exists(sDir + "/Terminate.log"));
    EXPECT_FALSE(std::filesystem::exists(Path("Terminate.log")));

    // A second run finds every year complete and writes nothing.
    const TRunResult again = RunF(sDir);
    EXPECT_EQ(again.iExitCode, 0) << again.sStderr;
    EXPECT_EQ(RowTexts(*pDb, CALENDAR_ROWS), aCalendar);
  }
}

TEST_F(CConsoleServerTest, ALostServerDatabaseEndsAsTheEmbeddedOneDoes) {
  // Every statement after the 400th fails as if the database were gone: in the middle of the
  // holiday check on each database, after the system configuration was read.
  const TEnvironment lost = {{"VELQOR_SQL_FAIL_AFTER", "400"}};
  const TRunResult embedded = RunF(m_pDir->Path(), lost);
  EXPECT_EQ(embedded.iExitCode, 2) << embedded.sStderr;
  const std::string sDataSource = NewPostgresDataSource();
  const std::string sDir = ConsoleFolder(sDataSource, "console");
  ASSERT_EQ(DbInit({"--demo", "--odbc", "DSN=" + sDataSource}, sDir).iExitCode, 0);

  const TRunResult run = RunF(sDir, lost);
  EXPECT_EQ(run.iExitCode, embedded.iExitCode) << run.sStdout << run.sStderr;
  // The same text in Terminate.log but for the host (the data source; the embedded database
  // has none).
  const std::string sExpected = GStrReplace(ReadFile("Terminate.log"), "Host:  Username: velqor",
                                            "Host: " + sDataSource + " Username: ");
  std::ifstream in(sDir + "/Terminate.log", std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(), sExpected);
  EXPECT_NE(sExpected.find("DB-Connect fehlgeschlagen. Das Programm wird beendet!"),
            std::string::npos)
      << sExpected;
}

// Eight consoles started together on one PostgreSQL database, for two rounds, each round on
// an empty calendar: every region-year is written by one of them in one transaction while the
// others wait on its row locks, run into the unique key or are chosen as deadlock victims and
// repeat their unit. Afterwards the calendar is complete without a duplicate, and every exit
// code says what its console did. (Each round meets the unique key over a thousand times.)
TEST_F(CConsoleServerTest, EightConsolesAtOnceOnOneDatabase) {
  constexpr int CONSOLES = 8;
  constexpr int ROUNDS = 2;
  const std::string sDataSource = NewPostgresDataSource();
  std::vector<std::string> aDirs;
  for (int i = 0; i < CONSOLES; ++i)
    aDirs.push_back(ConsoleFolder(sDataSource, "console" + std::to_string(i)));
  const TRunResult init = DbInit({"--demo", "--odbc", "DSN=" + sDataSource}, aDirs[0]);
  ASSERT_EQ(init.iExitCode, 0) << init.sStderr;
  auto pDb = Connect(sDataSource);
  const std::string sProgram = BinPath("dedudor");

  for (int iRound = 1; iRound <= ROUNDS; ++iRound) {
    const std::string sRound = "round " + std::to_string(iRound);
    pDb->Execute("delete from PZKALEND");
    std::vector<pid_t> aPids;
    for (const std::string& sDir : aDirs) {
      // Standard input /dev/null, output and errors into files of the console's folder.
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
      posix_spawn_file_actions_addopen(&actions, 1, (sDir + "/stdout").c_str(),
                                       O_WRONLY | O_CREAT | O_TRUNC, 0600);
      posix_spawn_file_actions_addopen(&actions, 2, (sDir + "/stderr").c_str(),
                                       O_WRONLY | O_CREAT | O_TRUNC, 0600);
      posix_spawn_file_actions_addchdir_np(&actions, sDir.c_str());
      const char* const aArgv[] = {sProgram.c_str(), "--run", "f", nullptr};
      pid_t pid = 0;
      const int iRc = posix_spawn(&pid, sProgram.c_str(), &actions, nullptr,
                                  const_cast<char* const*>(aArgv), environ);
      posix_spawn_file_actions_destroy(&actions);
      ASSERT_EQ(iRc, 0) << "cannot start " << sProgram;
      aPids.push_back(pid);
    }
    std::vector<int> aExitCodes;
    for (pid_t pid : aPids) {
      int iStatus = 0;
      waitpid(pid, &iStatus, 0);
      aExitCodes.push_back(WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : 128 + WTERMSIG(iStatus));
    }

    // Honest exit codes: 0 only after the closing line of a complete check, 1 only with the
    // count of holidays not written, 2 only with the reason in Terminate.log or the messages.
    for (int i = 0; i < CONSOLES; ++i) {
      const std::string sDir = aDirs[static_cast<size_t>(i)];
      std::ifstream outFile(sDir + "/stdout"), errFile(sDir + "/stderr");
      std::stringstream out, err;
      out << outFile.rdbuf();
      err << errFile.rdbuf();
      const std::string sWho = sRound + ", console " + std::to_string(i) + ", exit code " +
                               std::to_string(aExitCodes[static_cast<size_t>(i)]) + "\nstdout:\n" +
                               out.str() + "\nstderr:\n" + err.str();
      switch (aExitCodes[static_cast<size_t>(i)]) {
        case 0: EXPECT_NE(out.str().find(CHECK_COMPLETE), std::string::npos) << sWho; break;
        case 1:
          EXPECT_NE(out.str().find("Feiertage nicht gespeichert."), std::string::npos) << sWho;
          break;
        case 2:
          EXPECT_TRUE(std::filesystem::exists(sDir + "/Terminate.log") || !err.str().empty())
              << sWho;
          break;
        default: ADD_FAILURE() << "no exit code of the console: " << sWho;
      }
      // Every console finishes its check: waiting, repeating or leaving a region-year to the
      // one that wrote it is no failure.
      EXPECT_EQ(aExitCodes[static_cast<size_t>(i)], 0) << sWho;
      std::filesystem::remove(sDir + "/Terminate.log");
    }
    ExpectCompleteCalendar(*pDb, YearOf(Date()), sRound);
  }
}

}  // namespace
