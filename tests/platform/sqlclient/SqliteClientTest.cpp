// What only the embedded client does: the SQL Server dialect, lock timeouts; and the fault
// injection armed from the environment.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/errors/Errors.h"
#include "platform/sqlclient/IsoDateTime.h"
#include "platform/sqlclient/sqlite/SqliteConnection.h"
#include "platform/sqlclient/sqlite/SqliteTypes.h"
#include "platform/text/Text.h"
#include "tests/platform/sqlclient/TestBackends.h"
#include "tests/support/OtherUser.h"

namespace {

std::string ReadWholeFileOf(const std::string& sFile) {
  std::ifstream in(sFile, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TSqlConnectParams Params(const std::string& sFile, int iBusyTimeoutMs = 200) {
  TSqlConnectParams params;
  params.sClient = "sqlite";
  params.sDatabaseFile = sFile;
  params.bCreateDatabase = true;
  params.iBusyTimeoutMs = iBusyTimeoutMs;
  return params;
}

class CSqliteClientTest : public ::testing::Test {
protected:
  void SetUp() override { m_pDb = CreateSqlConnection(Params(File())); }
  std::string File() const { return m_Dir.Path() + "/Qalmo_Demo.db"; }
  TVariant Scalar(const std::string& sSql) {
    auto pResult = m_pDb->Open(sSql);
    EXPECT_TRUE(pResult->Next());
    return pResult->Value(0);
  }
  std::string ErrorOf(const std::function<void()>& fn) {
    try {
      fn();
    } catch (const EDatabaseError& e) {
      return e.Message();
    }
    return "(no error)";
  }

  CTempDir m_Dir;
  std::unique_ptr<ISqlConnection> m_pDb;
};

TEST_F(CSqliteClientTest, DbNameAnswersTheFileNameWithoutExtension) {
  auto pResult = m_pDb->Open("select DB_NAME()");
  EXPECT_EQ(pResult->Columns().at(0).eType, ftString);
  ASSERT_TRUE(pResult->Next());
  EXPECT_EQ(pResult->Value(0).AsString(), "Qalmo_Demo");
}

TEST_F(CSqliteClientTest, SessionStatementsOfSqlServerAreAcceptedAndIgnored) {
  const struct {
    const char* pSql;
    bool bIgnored;
  } aCases[] = {{"set language german", true},
                {"SET DATEFORMAT dmy", true},
                {"  set\tlanguage  us_english ", true},
                {"set dateformat", true},
                {"set nocount on", false},
                {"setlanguage german", false},
                {"select 1", false},
                {"set languages x", false}};
  for (const auto& c : aCases) EXPECT_EQ(IsIgnoredSessionStatement(c.pSql), c.bIgnored) << c.pSql;
  EXPECT_EQ(m_pDb->Execute("set language german"), 0);
  EXPECT_EQ(m_pDb->Execute("set dateformat dmy"), 0);
  EXPECT_FALSE(m_pDb->Open("set language german")->Next());
  EXPECT_THROW(m_pDb->Execute("set nocount on"), EDatabaseError);
}

TEST_F(CSqliteClientTest, DateTimeColumnsReadEveryStoredForm) {
  m_pDb->Execute("create table T (ID INTEGER, STAMP DATETIME)");
  const TDateTime dDay = EncodeDate(2024, 2, 29);
  const struct {
    const char* pStored;
    TDateTime dExpected;
  } aCases[] = {{"2024-02-29T13:14:15.678", dDay + EncodeTime(13, 14, 15, 678)},
                {"2024-02-29 13:14:15", dDay + EncodeTime(13, 14, 15, 0)},
                {"2024-02-29T13:14", dDay + EncodeTime(13, 14, 0, 0)},
                {"2024-02-29", dDay},
                {"2024-02-29 13:14:15.5", dDay + EncodeTime(13, 14, 15, 500)},
                {"1899-12-30T00:00:00.000", 0.0}};
  for (const auto& c : aCases) {
    m_pDb->Execute("delete from T");
    m_pDb->Execute(std::string("insert into T values (1, '") + c.pStored + "')");
    const TVariant v = Scalar("select STAMP from T");
    ASSERT_EQ(v.GetKind(), TVariant::Kind::DateTime) << c.pStored;
    EXPECT_NEAR(v.AsDateTime(), c.dExpected, 0.5 / MSecsPerDay) << c.pStored;
  }
  m_pDb->Execute("update T set STAMP = 'gestern'");
  const std::string sError = ErrorOf([&] { Scalar("select STAMP from T"); });
  EXPECT_NE(sError.find("STAMP"), std::string::npos) << sError;
  EXPECT_NE(sError.find("'gestern'"), std::string::npos) << sError;
}

TEST(IsoDateTime, FormatsTheOneStoredFormAndRejectsOthers) {
  EXPECT_EQ(FormatIsoDateTime(EncodeDate(2024, 3, 28) + EncodeTime(12, 34, 56, 789)),
            "2024-03-28T12:34:56.789");
  EXPECT_EQ(
      FormatIsoDateTime(EncodeDate(2024, 12, 31) + EncodeTime(23, 59, 59, 999) + 0.6 / MSecsPerDay),
      "2025-01-01T00:00:00.000");
  for (const char* pBad : {"", "2024-02-30", "2024-1-01", "2024-01-01X", "2024-01-01T25:00",
                           "2024-01-01T12:00:00.", "01.02.2024", "2024-01-01T12:00:00.123 "}) {
    TDateTime dt = 42;
    EXPECT_FALSE(TryParseIsoDateTime(pBad, dt)) << pBad;
    EXPECT_EQ(dt, 42) << pBad;
  }
}

TEST(SqliteTypes, DeclaredTypesBecomeFieldTypes) {
  const struct {
    const char* pDecl;
    TFieldType eType;
    int iSize, iPrecision, iScale;
  } aCases[] = {{"INTEGER", ftInteger, 0, 0, 0},
                {"int", ftInteger, 0, 0, 0},
                {"BIGINT", ftLargeint, 0, 0, 0},
                {"SMALLINT", ftSmallint, 0, 0, 0},
                {"VARCHAR(30)", ftString, 30, 0, 0},
                {"nvarchar(255)", ftString, 255, 0, 0},
                {"TEXT", ftString, 0, 0, 0},
                {"CHAR(1)", ftString, 1, 0, 0},
                {"DATETIME", ftDateTime, 0, 0, 0},
                {"TIMESTAMP", ftDateTime, 0, 0, 0},
                {"NUMERIC(10,2)", ftFloat, 0, 10, 2},
                {"DECIMAL(5, 1)", ftFloat, 0, 5, 1},
                {"DOUBLE", ftFloat, 0, 0, 0},
                {"REAL", ftFloat, 0, 0, 0},
                {"BLOB", ftBlob, 0, 0, 0},
                {"IMAGE", ftBlob, 0, 0, 0},
                {"BIT", ftBoolean, 0, 0, 0}};
  for (const auto& c : aCases) {
    TSqlColumn column;
    ASSERT_TRUE(SqliteColumnFromDecl(c.pDecl, column)) << c.pDecl;
    EXPECT_STREQ(FieldTypeName(column.eType), FieldTypeName(c.eType)) << c.pDecl;
    EXPECT_EQ(column.iSize, c.iSize) << c.pDecl;
    EXPECT_EQ(column.iPrecision, c.iPrecision) << c.pDecl;
    EXPECT_EQ(column.iScale, c.iScale) << c.pDecl;
  }
  TSqlColumn column;
  EXPECT_FALSE(SqliteColumnFromDecl("", column));
}

TEST_F(CSqliteClientTest, ExpressionsTakeTheTypeOfTheirFirstValue) {
  auto pResult = m_pDb->Open("select 1, 1.5, 'x', x'00ff', null");
  const TFieldType aExpected[] = {ftLargeint, ftFloat, ftString, ftBlob, ftString};
  ASSERT_EQ(pResult->Columns().size(), 5u);
  for (size_t i = 0; i < 5; ++i)
    EXPECT_STREQ(FieldTypeName(pResult->Columns()[i].eType), FieldTypeName(aExpected[i])) << i;
  ASSERT_TRUE(pResult->Next());
  EXPECT_EQ(pResult->Value(3).AsBytes(), (TBytes{0x00, 0xff}));
  EXPECT_TRUE(pResult->Value(4).IsNull());
  EXPECT_FALSE(pResult->Next());
  // An empty result still describes its columns.
  EXPECT_EQ(m_pDb->Open("select 1 as A where 0")->Columns().at(0).sName, "A");
}

TEST_F(CSqliteClientTest, WriteAgainstAnotherLockFailsWithTimeoutText) {
  m_pDb->Execute("create table T (ID INTEGER)");
  auto pOther = CreateSqlConnection(Params(File(), 200));
  m_pDb->StartTransaction();
  m_pDb->Execute("insert into T values (1)");
  for (const auto& fn :
       std::vector<std::function<void()>>{[&] { pOther->Execute("insert into T values (2)"); },
                                          [&] { pOther->StartTransaction(); }}) {
    try {
      fn();
      ADD_FAILURE() << "the second writer did not wait for the lock";
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(e.Message(), "database is locked (Timeout after 200 ms)");
      EXPECT_EQ(e.SqlState(), "HYT00");
    }
  }
  EXPECT_FALSE(pOther->InTransaction());
  // Readers are not blocked by the writer (WAL) and see the last committed state.
  EXPECT_EQ(pOther->Open("select count(*) from T")->Next(), true);
  m_pDb->Commit();
  pOther->StartTransaction();
  EXPECT_EQ(pOther->Execute("insert into T values (2)"), 1);
  pOther->Commit();
}

TEST_F(CSqliteClientTest, ExecuteRunsEveryStatementOfTheText) {
  EXPECT_EQ(m_pDb->Execute(
                "create table T (ID INTEGER); insert into T values (1); insert into T values (2);\n"
                "-- trailing comment\n"),
            2);
  EXPECT_EQ(Scalar("select count(*) from T").AsInt64(), 2);
  EXPECT_THROW(m_pDb->Open("select 1; delete from T"), EDatabaseError);
  EXPECT_EQ(Scalar("select count(*) from T").AsInt64(), 2);
}

TEST_F(CSqliteClientTest, OpeningFailsForMissingOrForeignFiles) {
  TSqlConnectParams params = Params(m_Dir.Path() + "/missing.db");
  params.bCreateDatabase = false;
  const std::string sMissing = ErrorOf([&] { CreateSqlConnection(params); });
  EXPECT_EQ(sMissing, "unable to open database file: " + m_Dir.Path() + "/missing.db");
  std::ofstream(m_Dir.Path() + "/notes.txt")
      << "Dies ist keine Datenbank, sondern ein Text von etwas Länge.\n";
  const std::string sForeign =
      ErrorOf([&] { CreateSqlConnection(Params(m_Dir.Path() + "/notes.txt")); });
  EXPECT_NE(sForeign.find("file is not a database"), std::string::npos) << sForeign;
}

// Every existing file that does not start with SQLite's header is refused, whatever its size,
// and left as it is, whether a database may be created or not. SQLite itself takes a file
// shorter than its header (1 byte) for a new database and writes one into it. A FIFO could
// keep SQLite waiting for ever: each case runs in a child that is killed when it hangs.
TEST_F(CSqliteClientTest, EveryFileThatIsNoDatabaseIsRefusedAndLeftAlone) {
  struct TCase {
    const char* pszName;
    std::string sContent;
  };
  const TCase aCases[] = {
      {"1 byte", "x"},
      {"15 bytes of the header", "SQLite format 3"},
      {"16 bytes of text", "Keine Datenbank!"},
      {"100 bytes", std::string(100, 'a')},
      {"4096 zero bytes", std::string(4096, '\0')},
  };
  const std::string sFile = m_Dir.Path() + "/fremd.db";
  for (const TCase& c : aCases) {
    for (bool bCreate : {false, true}) {
      SCOPED_TRACE(std::string(c.pszName) + (bCreate ? ", may create" : ""));
      std::ofstream(sFile, std::ios::binary | std::ios::trunc) << c.sContent;
      TSqlConnectParams params = Params(sFile);
      params.bCreateDatabase = bCreate;
      const int iExit = RunInChild([&] {
        const std::string sError =
            ErrorOf([&] { CreateSqlConnection(params)->Execute("select 1"); });
        return sError.find("file is not a database") != std::string::npos ? 0 : 1;
      });
      EXPECT_EQ(iExit, 0) << "-1: hung, 1: opened";
      EXPECT_EQ(ReadWholeFileOf(sFile), c.sContent);
      EXPECT_FALSE(std::filesystem::exists(sFile + "-wal"));
    }
  }
  std::filesystem::remove(sFile);
  ASSERT_EQ(mkfifo(sFile.c_str(), 0600), 0);
  TSqlConnectParams params = Params(sFile);
  params.bCreateDatabase = false;
  const int iExit = RunInChild(
      [&] {
        const std::string sError =
            ErrorOf([&] { CreateSqlConnection(params)->Execute("select 1"); });
        return sError.empty() ? 1 : 0;  // SQLite's own "disk I/O error"
      },
      false, 20);
  EXPECT_EQ(iExit, 0) << "a FIFO: -1 hung, 1 opened";
}

TEST_F(CSqliteClientTest, ClosedConnectionRefusesWork) {
  m_pDb->Close();
  EXPECT_FALSE(m_pDb->Connected());
  const std::string sError = ErrorOf([&] { m_pDb->Open("select 1"); });
  EXPECT_NE(sError.find("closed"), std::string::npos) << sError;
}

// A file deleted or replaced under an open connection: the connection writes nothing more,
// every later call is a lost connection, and what stays under the name is exactly what the
// other program put there; a WAL left behind would merge into it.
TEST_F(CSqliteClientTest, AFileDeletedOrReplacedUnderTheConnectionIsALostConnection) {
  enum class TAction { Delete, RenameAway, ReplaceWithBackup };
  const struct {
    const char* pszName;
    TAction eAction;
    const char* pszJournal;
  } aCases[] = {{"deleted", TAction::Delete, "wal"},
                {"renamed away", TAction::RenameAway, "wal"},
                {"replaced by a backup", TAction::ReplaceWithBackup, "wal"},
                {"deleted, rollback journal", TAction::Delete, "delete"}};
  const std::string sBackup = m_Dir.Path() + "/backup.db";
  const std::string sMoved = m_Dir.Path() + "/moved.db";
  auto Count = [](const std::string& sFile) {
    auto pDb = CreateSqlConnection(Params(sFile));
    auto pResult = pDb->Open("select count(*) from T");
    return pResult->Next() ? pResult->Value(0).AsInt64() : -1;
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pszName);
    m_pDb.reset();
    for (const std::string& sFile : {File(), File() + "-wal", File() + "-shm", sBackup, sMoved})
      std::filesystem::remove(sFile);
    m_pDb = CreateSqlConnection(Params(File()));
    m_pDb->Execute(std::string("PRAGMA journal_mode=") + c.pszJournal);
    m_pDb->Execute("create table T (ID INTEGER)");
    auto InsertRows = [&](int nRows) {
      m_pDb->StartTransaction();
      for (int i = 0; i < nRows; ++i)
        m_pDb->Execute("insert into T values (" + std::to_string(i) + ")");
      m_pDb->Commit();
    };
    InsertRows(100);
    m_pDb->Execute("VACUUM INTO '" + sBackup + "'");
    InsertRows(50);
    m_pDb->StartTransaction();
    m_pDb->Execute("insert into T values (2000)");

    ASSERT_EQ(c.eAction == TAction::Delete       ? unlink(File().c_str())
              : c.eAction == TAction::RenameAway ? rename(File().c_str(), sMoved.c_str())
                                                 : rename(sBackup.c_str(), File().c_str()),
              0);

    const std::string sInside = ErrorOf([&] {
      m_pDb->Execute("insert into T values (3000)");
      m_pDb->Commit();
    });
    EXPECT_NE(sInside.find("was deleted or replaced while this program had it open"),
              std::string::npos)
        << sInside;
    EXPECT_FALSE(m_pDb->InTransaction());
    for (const auto& fn : std::vector<std::function<void()>>{
             [&] { m_pDb->Open("select 1"); }, [&] { m_pDb->Execute("insert into T values (4)"); },
             [&] { m_pDb->StartTransaction(); }, [&] { m_pDb->Commit(); }}) {
      try {
        fn();
        ADD_FAILURE() << "the connection still works on the lost file";
      } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.SqlState(), "08S01") << e.Message();
      }
    }
    // Whatever the program does not close any more, the WAL under the name holds nothing.
    if (std::filesystem::exists(File() + "-wal")) {
      EXPECT_EQ(std::filesystem::file_size(File() + "-wal"), 0u);
    }
    m_pDb.reset();

    if (c.eAction == TAction::Delete) {
      ASSERT_EQ(rename(sBackup.c_str(), File().c_str()), 0);
    }
    if (c.eAction == TAction::RenameAway) {
      EXPECT_EQ(Count(sMoved), 150) << "the moved file keeps what was committed, whole";
      ASSERT_EQ(rename(sBackup.c_str(), File().c_str()), 0);
    }
    EXPECT_EQ(Count(File()), 100) << "the file now under the name is the backup, unmixed";
  }
}

// The fault injection of the test builds (platform/sqlclient/SqlFaults.h), armed from the
// environment of a new process; arming it from a test is part of the behaviour suite.
class CSqlFaultEnvironmentTest : public CSqliteClientTest {};

// Runs in a child process started by the test below, with VELQOR_SQL_FAIL_AFTER set.
TEST_F(CSqlFaultEnvironmentTest, EnvironmentChild) {
  if (std::getenv("VELQOR_SQL_FAIL_AFTER") == nullptr)
    GTEST_SKIP() << "runs only as the child of ArmsTheHookOfANewProcess";
  EXPECT_EQ(Scalar("select 1").AsInt64(), 1);
  EXPECT_EQ(ErrorOf([&] { m_pDb->Execute("create table T (ID INTEGER)"); }), "disk I/O error");
}

TEST(SqlFaultEnvironmentParent, ArmsTheHookOfANewProcess) {
  if (std::getenv("VELQOR_SQL_FAIL_AFTER") != nullptr) GTEST_SKIP() << "this is the child";
  char aSelf[4096] = {};
  ASSERT_GT(readlink("/proc/self/exe", aSelf, sizeof aSelf - 1), 0);
  const std::string sCommand =
      std::string("VELQOR_SQL_FAIL_AFTER=1 '") + aSelf +
      "' --gtest_filter=CSqlFaultEnvironmentTest.EnvironmentChild >/dev/null 2>&1";
  EXPECT_EQ(std::system(sCommand.c_str()), 0);
  // And a value the child cannot read leaves the client alone: the same child test then fails.
  const std::string sBad =
      std::string("VELQOR_SQL_FAIL_AFTER=x '") + aSelf +
      "' --gtest_filter=CSqlFaultEnvironmentTest.EnvironmentChild >/dev/null 2>&1";
  EXPECT_NE(std::system(sBad.c_str()), 0);
}

}  // namespace
