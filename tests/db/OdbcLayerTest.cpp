// The layer through the odbc client: a data source of Debian's SQLite ODBC driver, and a
// throwaway PostgreSQL server (connected without the SQL Server session statements), where a
// real deadlock between two connections is repeated and resolved and a server stopped in the
// middle ends the program. Lock conflicts are known by the drivers' codes, never by a word of
// the statement, and diagnostic mode qualifies no names on databases without owners.

#include <chrono>
#include <fstream>
#include <future>
#include <thread>

#include "calendar/HolidayCalendar.h"
#include "calendar/Holidays.h"
#include "common/Globals.h"
#include "db/DataModules.h"
#include "db/DbConnect.h"
#include "db/DbSeams.h"
#include "db/ProcessEnd.h"
#include "db/SqlLayer.h"
#include "db/SqlLayerInternal.h"
#include "db/SqlLiterals.h"
#include "platform/datetime/DateTime.h"
#include "platform/text/Text.h"
#include "tests/db/DbTestSupport.h"
#include "tests/platform/sqlclient/PgTestServer.h"

namespace {

// Adds a data source to the test's own odbc.ini (EnsureOdbcTestEnvironment points ODBCINI
// at a temporary file).
void AddDataSource(const std::string& sName, const std::string& sBody) {
  EnsureOdbcTestEnvironment();
  std::ofstream(std::getenv("ODBCINI"), std::ios::app) << "[" << sName << "]\n" << sBody << "\n";
}

std::string PgDataSource(const CPgTestServer& server, const std::string& sName) {
  AddDataSource(sName, "Driver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=" +
                           std::to_string(server.Port()) + "\nDatabase=postgres\n");
  return sName;
}

std::unique_ptr<ISqlConnection> PgConnection(const CPgTestServer& server) {
  TSqlConnectParams params;
  params.sClient = "odbc";
  params.sConnectionString = server.OdbcConnectionString();
  params.sUser = server.User();
  params.sPassword = server.Password();
  return CreateSqlConnection(params);
}

void PreparePg(ISqlConnection& connection) {
  connection.Execute(
      "drop table if exists DUAL; drop table if exists NAMES; drop table if exists DL");
  connection.Execute("create table DUAL (DUMMY varchar(1)); insert into DUAL values ('X')");
  connection.Execute("create table NAMES (NR integer primary key, BEZ varchar(60))");
  connection.Execute(
      "create table DL (ID integer primary key, V integer); insert into DL values (1, 0), (2, 0)");
}

class COdbcLayerTest : public CDbTest {
protected:
  void SetUp() override {
    CDbTest::SetUp();
    g_Qalmo.client = "odbc";
    iConfDatabaseType = 2;
  }
  // GDbConnect as the MSSQLODBC type through a data source, without session statements.
  void ConnectDataSource(const std::string& sDataSource, const std::string& sUser,
                         const std::string& sPassword) {
    g_Qalmo.host = sDataSource;
    g_Qalmo.user = sUser;
    ASSERT_TRUE(GDbConnect(&QalmoDS->m_dbExpressQalmo, 2, sDataSource, sUser, sPassword, true, true,
                           "ODBC32.DLL"))
        << (m_aMessages.empty() ? "" : m_aMessages.back().first);
    EXPECT_EQ(QalmoDS->m_dbExpressQalmo.Client()->ClientName(), "odbc");
  }
  void ExpectRoundTrips(const std::string& sTable, const std::string& sColumns) {
    const std::string aNames[] = {Cp1252("Gründonnerstag"), "O'Neil", Cp1252("Ä'ö''ü ß")};
    int iNr = 1;
    for (const std::string& sName : aNames) {
      EXPECT_EQ(GSqlExec("insert into " + sTable + "(" + sColumns + ") values(" +
                         GSqlIntLiteral(iNr++) + ", " + GSqlTextLiteral(sName) + ")"),
                1);
    }
    TQRNkbmMemTable& table = QalmoDS->m_qDiverse;
    for (const std::string& sName : aNames) {
      table.SqlOpen("select BEZ from " + sTable + " where" + GSqlCondition("BEZ", "=", sName));
      ASSERT_EQ(table.RecordCount(), 1) << ToUtf8(sName);
      EXPECT_EQ(table.FieldByName("BEZ").AsString(), sName);
    }
    GSqlClose(&table);
    EXPECT_TRUE(m_aMessages.empty());
  }
};

}  // namespace

TEST_F(COdbcLayerTest, SqliteOdbcDataSource) {
  // Debian's SQLite ODBC driver has no wide entry points: the driver manager hands it the
  // text in the character set of LC_CTYPE, which the odbc client makes UTF-8 (the test runs
  // in the C locale, where umlauts would otherwise be lost).
  AddDataSource("velqorsqlite", "Driver=SQLite3\nDatabase=" + m_sDbFile + "\nTimeout=2000\n");
  ConnectDataSource("velqorsqlite", "", "");
  EXPECT_TRUE(GDbConnectCheck());
  ExpectRoundTrips("PZKONTO", "KTONR, BEZ");
  EXPECT_EQ(Scalar("select count(*) from PZKONTO"), "3");
  // Stored as UTF-8, as the embedded client reads it.
  EXPECT_EQ(Scalar("select hex(BEZ) from PZKONTO where KTONR = 1"),
            "4772C3BC6E646F6E6E657273746167");

  std::string sError;
  EXPECT_EQ(GSqlExec("insert into NOSUCHTABLE values(1)", true, true, &sError), 0);
  EXPECT_NE(sError.find("no such table: NOSUCHTABLE"), std::string::npos) << sError;
}

TEST_F(COdbcLayerTest, PostgresRoundTripsAndErrors) {
  CPgTestServer& server = CPgTestServer::Shared();
  PreparePg(*PgConnection(server));
  ConnectDataSource(PgDataSource(server, "velqorpg"), server.User(), server.Password());
  EXPECT_TRUE(GDbConnectCheck());
  ExpectRoundTrips("NAMES", "NR, BEZ");

  std::string sError;
  EXPECT_EQ(GSqlExec("insert into NOSUCHTABLE values(1)", true, true, &sError), 0);
  EXPECT_NE(sError.find("relation \"nosuchtable\" does not exist"), std::string::npos) << sError;
  // The failed statement leaves the connection usable.
  EXPECT_EQ(GSqlExec("update NAMES set BEZ = BEZ"), 3);
}

TEST_F(COdbcLayerTest, PostgresDeadlockIsRepeatedAndResolved) {
  CPgTestServer& server = CPgTestServer::Shared();
  PreparePg(*PgConnection(server));
  ConnectDataSource(PgDataSource(server, "velqorpg2"), server.User(), server.Password());

  // The other program locks row 2, waits until our statement (which locks row 1 first) waits
  // for row 2, then asks for row 1: a deadlock, in which our statement waited first and is
  // chosen to fail. Its rollback lets the other program finish; the repetition then succeeds.
  std::unique_ptr<ISqlConnection> pOther = PgConnection(server);
  std::unique_ptr<ISqlConnection> pWatcher = PgConnection(server);
  pOther->StartTransaction();
  pOther->Execute("update DL set V = V + 10 where ID = 2");
  std::string sOtherError;
  std::thread other([&] {
    try {
      while (true) {
        std::unique_ptr<ISqlResult> pResult =
            pWatcher->Open("select count(*) from pg_stat_activity where wait_event_type = 'Lock'");
        if (pResult->Next() && pResult->Value(0).AsInteger() > 0) break;
        pResult.reset();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      pOther->Execute("update DL set V = V + 10 where ID = 1");
      pOther->Commit();
    } catch (const Exception& e) {
      sOtherError = e.Message();
    }
  });
  SetSleep([&](int iMs) {
    m_aWaits.push_back(iMs);
    if (other.joinable()) other.join();  // the other program has finished before we repeat
  });
  EXPECT_EQ(GSqlExec("update DL set V = V + 1"), 2);
  if (other.joinable()) other.join();
  EXPECT_EQ(sOtherError, "");
  EXPECT_EQ(m_aWaits, std::vector<int>{100});
  EXPECT_EQ(MessagesContaining("Deadlock oder Timeout, wiederhole..."), 1);
  EXPECT_EQ(MessagesContaining("deadlock detected"), 1);
  EXPECT_EQ(g_iTransactionDepth, 0);
  std::unique_ptr<ISqlResult> pResult = pWatcher->Open("select sum(V) from DL");
  ASSERT_TRUE(pResult->Next());
  EXPECT_EQ(pResult->Value(0).AsInteger(), 22);
}

namespace {

// Both sides of a real deadlock inside a unit of work: the other program holds a row lock
// and, once our unit waits for that row, asks for a row that our unit holds. Its own deadlock
// check is put off, so that ours, which waited first, picks our statement as the victim; the
// other program then finishes, and our unit runs again from its start.
class CPgDeadlock {
public:
  CPgDeadlock(CPgTestServer& server, const std::string& sFirst, const std::string& sSecond)
      : m_pOther(PgConnection(server)), m_pWatcher(PgConnection(server)) {
    m_pOther->Execute("set deadlock_timeout = '30s'");
    std::unique_ptr<ISqlResult> pPid = m_pOther->Open("select pg_backend_pid()");
    m_sOtherPid = pPid->Next() ? pPid->Value(0).AsString() : "0";
    pPid.reset();
    m_pOther->StartTransaction();
    m_pOther->Execute(sFirst);
    std::future<void> done = m_Done.get_future();
    m_Thread = std::thread([this, sSecond] {
      try {
        while (!Waiting()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        m_pOther->Execute(sSecond);
        m_pOther->Commit();
      } catch (const Exception& e) {
        m_sError = e.Message();
      }
      m_Done.set_value();
    });
    m_Finished = std::move(done);
  }
  ~CPgDeadlock() {
    // An other program that still waits (for a unit that kept its locks) is ended, so that a
    // wrong result fails the test instead of hanging it.
    if (m_Finished.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
      m_pWatcher->Open("select pg_terminate_backend(" + m_sOtherPid + ")")->Next();
    m_Thread.join();
  }
  // Waits (at most 10 s) until the other program has finished; its error, empty when it
  // committed.
  std::string Join() {
    if (m_Finished.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
      return "the other program is still waiting";
    return m_sError;
  }
  ISqlConnection& Watcher() { return *m_pWatcher; }

private:
  bool Waiting() {
    std::unique_ptr<ISqlResult> pResult =
        m_pWatcher->Open("select count(*) from pg_stat_activity where wait_event_type = 'Lock'");
    return pResult->Next() && pResult->Value(0).AsInteger() > 0;
  }

  std::unique_ptr<ISqlConnection> m_pOther, m_pWatcher;
  std::string m_sOtherPid;
  std::promise<void> m_Done;
  std::future<void> m_Finished;
  std::thread m_Thread;
  std::string m_sError;
};

}  // namespace

TEST_F(COdbcLayerTest, PostgresDeadlockInsideAYearWritesTheYearAgain) {
  CPgTestServer& server = CPgTestServer::Shared();
  PgConnection(server)->Execute(
      "drop table if exists PZKALEND; create table PZKALEND (DATUM timestamp not null, "
      "BUNDESLAND varchar(10) not null, TAGESART varchar(4) not null, BEZ varchar(60), "
      "constraint PZKALEND_DATUM_LAND unique (DATUM, BUNDESLAND))");
  ConnectDataSource(PgDataSource(server, "velqorpgyear"), server.User(), server.Password());
  const int iYear = 2025;
  const std::vector<THoliday> aHolidays = GHolidayList(iYear, "BA");
  ASSERT_GT(aHolidays.size(), 5u);
  const auto Insert = [&](size_t i) {
    return GFeiertageInsertSql(aHolidays[i].dDate, "BA", aHolidays[i].sDayType, "fremd");
  };
  // The other console writes the fifth holiday, then the first, which our year holds by then.
  CPgDeadlock deadlock(server, Insert(4), Insert(0));
  SetSleep([&](int iMs) {
    m_aWaits.push_back(iMs);
    if (m_aWaits.size() == 1) deadlock.Join();
  });

  int iWritten = 0;
  std::string sError;
  EXPECT_EQ(SysFeiertageErzeugen(iYear, "BA", &sError, &iWritten), 0) << sError;
  EXPECT_EQ(deadlock.Join(), "");
  EXPECT_EQ(iWritten, static_cast<int>(aHolidays.size()) - 2) << "two rows are the other's";
  EXPECT_EQ(m_aWaits, std::vector<int>{100});
  EXPECT_EQ(MessagesContaining("deadlock detected"), 1);
  EXPECT_EQ(MessagesContaining("Deadlock oder Timeout, wiederhole..."), 1);
  EXPECT_EQ(g_iTransactionDepth, 0);
  std::unique_ptr<ISqlResult> pResult = deadlock.Watcher().Open(
      "select count(*), count(distinct DATUM), sum(case when BEZ = 'fremd' then 1 else 0 end) "
      "from PZKALEND");
  ASSERT_TRUE(pResult->Next());
  EXPECT_EQ(pResult->Value(0).AsInteger(), static_cast<int>(aHolidays.size()));
  EXPECT_EQ(pResult->Value(1).AsInteger(), static_cast<int>(aHolidays.size()));
  EXPECT_EQ(pResult->Value(2).AsInteger(), 2);
}

TEST_F(COdbcLayerTest, PostgresDeadlockInsideASaveResolvesThePendingEditsAgain) {
  CPgTestServer& server = CPgTestServer::Shared();
  PgConnection(server)->Execute(
      "drop table if exists PZBUNDES; drop table if exists GLLOG; "
      "create table PZBUNDES (BUNDESLAND varchar(10) primary key, BEZ varchar(60), "
      "KALENDER char(1) not null default '0'); "
      "insert into PZBUNDES values ('BA', 'Bayern', '1'), ('HH', 'Hamburg', '1'); "
      "create table GLLOG (DATZEIT timestamp not null, BNR numeric(10), FUNKTION integer, "
      "INFO varchar(255), NR varchar(255), TABELLE varchar(100), FELD varchar(20))");
  ConnectDataSource(PgDataSource(server, "velqorpgsave"), server.User(), server.Password());
  TQRNkbmMemTable regions;
  regions.EnableDelta();
  regions.SetDeltaTable("PZBUNDES");
  regions.GetDeltaKeyFields().Add("BUNDESLAND");
  regions.SetDeltaLog(true);
  regions.SetDeltaCheckOldValues(true);
  regions.SqlOpen("select BUNDESLAND, BEZ, KALENDER from PZBUNDES order by BUNDESLAND");
  for (regions.First(); !regions.Eof(); regions.Next()) {
    regions.Edit();
    regions.FieldByName("BEZ").SetAsString(regions.FieldByName("BEZ").AsString() + " (neu)");
    regions.Post();
  }
  // Our save changes BA, then waits for HH, which the other program holds and which then
  // asks for BA.
  CPgDeadlock deadlock(server, "update PZBUNDES set KALENDER = '0' where BUNDESLAND = 'HH'",
                       "update PZBUNDES set KALENDER = '0' where BUNDESLAND = 'BA'");
  SetSleep([&](int iMs) {
    m_aWaits.push_back(iMs);
    if (m_aWaits.size() == 1) deadlock.Join();
  });

  EXPECT_TRUE(regions.ApplyDelta());
  EXPECT_EQ(deadlock.Join(), "");
  EXPECT_FALSE(regions.Modified());
  EXPECT_EQ(m_aWaits, std::vector<int>{100});
  EXPECT_EQ(MessagesContaining("deadlock detected"), 1);
  EXPECT_EQ(g_iTransactionDepth, 0);
  std::unique_ptr<ISqlResult> pResult = deadlock.Watcher().Open(
      "select string_agg(BUNDESLAND || ' ' || BEZ || ' ' || KALENDER, ', ' order by BUNDESLAND), "
      "(select count(*) from GLLOG) from PZBUNDES");
  ASSERT_TRUE(pResult->Next());
  EXPECT_EQ(pResult->Value(0).AsString(), "BA Bayern (neu) 0, HH Hamburg (neu) 0");
  EXPECT_EQ(pResult->Value(1).AsInteger(), 4) << "two audit rows per record, written once";
  regions.Close();
}

TEST_F(COdbcLayerTest, PostgresServerStoppedInTheMiddleEndsTheProgram) {
  auto pServer = std::make_unique<CPgTestServer>();
  PreparePg(*PgConnection(*pServer));
  ConnectDataSource(PgDataSource(*pServer, "velqorpgstop"), pServer->User(), pServer->Password());
  EXPECT_EQ(GSqlExec("insert into NAMES values (1, 'vorher')"), 1);

  pServer.reset();  // stops the server
  int iExitCode = -1;
  try {
    GSqlExec("insert into NAMES values (2, 'nachher')");
  } catch (const TProcessEnded& end) {
    iExitCode = end.iExitCode;
  }
  EXPECT_EQ(iExitCode, 2);
  EXPECT_TRUE(g_bDbConnectionLost);
  ASSERT_EQ(m_aShownExceptions.size(), 1u);
  EXPECT_NE(m_aShownExceptions[0].find(
                "in GDbConnectCheck, Host: velqorpgstop Username: " + g_Qalmo.user +
                " DB-Connect fehlgeschlagen. Das Programm wird beendet!"),
            std::string::npos)
      << m_aShownExceptions[0];
  EXPECT_EQ(TestFileText(m_pDir->Path() + "/Terminate.log"), m_aShownExceptions[0]);
}

TEST_F(COdbcLayerTest, SqliteOdbcLockConflictsByTheirCodes) {
  AddDataSource("velqorsqlitelock", "Driver=SQLite3\nDatabase=" + m_sDbFile + "\nTimeout=50\n");
  ConnectDataSource("velqorsqlitelock", "", "");

  // The driver reports every error as HY000 with SQLite's code: a column named Timeout is
  // no lock timeout ...
  std::string sError;
  EXPECT_EQ(GSqlExec("update PZBUNDES set Timeout = 1", true, true, &sError), 0);
  EXPECT_NE(sError.find("no such column: Timeout"), std::string::npos) << sError;
  EXPECT_TRUE(m_aWaits.empty());

  // ... and "database is locked" is one, repeated until the other writer is done.
  std::unique_ptr<ISqlConnection> pOther = OtherConnection(50);
  pOther->StartTransaction();
  pOther->Execute("insert into PZBUNDES(BUNDESLAND) values('HH')");
  SetSleep([&](int iMs) {
    m_aWaits.push_back(iMs);
    if (m_aWaits.size() == 2) pOther->Commit();
  });
  EXPECT_EQ(GSqlExec("insert into PZBUNDES(BUNDESLAND) values('BA')"), 1);
  EXPECT_EQ(m_aWaits, (std::vector<int>{100, 100}));
  EXPECT_EQ(MessagesContaining("database is locked"), 2);
  EXPECT_EQ(g_iTransactionDepth, 0);
  EXPECT_EQ(Scalar("select count(*) from PZBUNDES"), "2");
}

TEST_F(COdbcLayerTest, PostgresTimeoutColumnIsNoLockTimeout) {
  CPgTestServer& server = CPgTestServer::Shared();
  PreparePg(*PgConnection(server));
  ConnectDataSource(PgDataSource(server, "velqorpgtimeout"), server.User(), server.Password());
  std::string sError;
  EXPECT_EQ(GSqlExec("update NAMES set Timeout = 1", true, true, &sError), 0);
  EXPECT_NE(sError.find("column \"timeout\" of relation \"names\" does not exist"),
            std::string::npos)
      << sError;
  EXPECT_TRUE(m_aWaits.empty());
  EXPECT_EQ(MessagesContaining("wiederhole"), 0);
  EXPECT_EQ(g_iTransactionDepth, 0);
}

TEST_F(COdbcLayerTest, DiagnosticModeThroughOdbc) {
  g_Qalmo.diagnosemodus = true;
  g_sDbName = "velqor";
  // The holiday check of the console's key f, on the SQLite driver.
  AddDataSource("velqorsqlitediag", "Driver=SQLite3\nDatabase=" + m_sDbFile + "\nTimeout=2000\n");
  ConnectDataSource("velqorsqlitediag", "", "");
  EXPECT_FALSE(QalmoDS->m_dbExpressQalmo.KnowsOwnerNames());
  EXPECT_EQ(
      GSqlExec(
          "insert into PZBUNDES(BUNDESLAND, BEZ, KALENDER) values ('HB', 'Daten from Import', '1')"),
      1);
  SysFeiertageCheck(true);
  EXPECT_TRUE(m_aMessages.empty()) << m_aMessages.front().first;
  const int iYear = YearOf(Date());
  EXPECT_EQ(Scalar("select count(*) from PZKALEND"),
            std::to_string(GHolidayList(iYear - 1, "HB").size() + GHolidayList(iYear, "HB").size() +
                           GHolidayList(iYear + 1, "HB").size()));
  EXPECT_EQ(Scalar("select BEZ from PZBUNDES"), "Daten from Import");

  // PostgreSQL has schemas but no dbo owner either.
  CPgTestServer& server = CPgTestServer::Shared();
  PreparePg(*PgConnection(server));
  ConnectDataSource(PgDataSource(server, "velqorpgdiag"), server.User(), server.Password());
  EXPECT_FALSE(QalmoDS->m_dbExpressQalmo.KnowsOwnerNames());
  EXPECT_EQ(GSqlExec("insert into NAMES (NR, BEZ) values (1, 'Daten from Import')"), 1);
  EXPECT_EQ(GSqlExec("update NAMES set BEZ = BEZ || '!' where NR = 1"), 1);
  TMemTable table;
  GSqlOpen(&table, "select BEZ from NAMES");
  ASSERT_EQ(table.RecordCount(), 1);
  EXPECT_EQ(table.Fields(0).AsString(), "Daten from Import!");
  EXPECT_TRUE(m_aMessages.empty()) << m_aMessages.front().first;
}

TEST_F(COdbcLayerTest, SessionStatementsOnlyForTheServerThatTakesThem) {
  // A data source of type MSSQLODBC that leads to SQLite or PostgreSQL: both refuse SQL
  // Server's "set language german", so the connection sets up no session there.
  CPgTestServer& server = CPgTestServer::Shared();
  PreparePg(*PgConnection(server));
  AddDataSource("velqorsqlitesession",
                "Driver=SQLite3\nDatabase=" + m_sDbFile + "\nTimeout=2000\n");
  const struct {
    std::string sDataSource, sUser, sPassword;
    TSqlServerKind eKind;
  } aCases[] = {
      {"velqorsqlitesession", "", "", TSqlServerKind::Sqlite},
      {PgDataSource(server, "velqorpgsession"), server.User(), server.Password(),
       TSqlServerKind::PostgreSql},
  };
  for (const auto& c : aCases) {
    m_aMessages.clear();
    g_Qalmo.host = c.sDataSource;
    EXPECT_TRUE(GDbConnect(&QalmoDS->m_dbExpressQalmo, 2, c.sDataSource, c.sUser, c.sPassword, true,
                           false, "ODBC32.DLL"))
        << c.sDataSource << ": " << (m_aMessages.empty() ? "" : m_aMessages.back().first);
    EXPECT_TRUE(m_aMessages.empty()) << c.sDataSource;
    EXPECT_EQ(QalmoDS->m_dbExpressQalmo.ServerKind(), c.eKind) << c.sDataSource;
    EXPECT_FALSE(GDbSpeaksSqlServer()) << c.sDataSource;
    EXPECT_TRUE(GDbConnectCheck()) << c.sDataSource;
  }
}
