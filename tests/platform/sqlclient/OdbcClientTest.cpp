// What only the ODBC client does: positional markers, connection strings, connect failures.

#include <gtest/gtest.h>

#include "platform/errors/Errors.h"
#include "platform/sqlclient/NamedParams.h"
#include "platform/sqlclient/odbc/OdbcConnection.h"
#include "tests/platform/sqlclient/PgTestServer.h"
#include "tests/platform/sqlclient/TestBackends.h"
#include "tests/support/LoopbackListener.h"

namespace {

TEST(NamedParams, MarkersOutsideLiteralsAndCommentsBecomeQuestionMarks) {
  const struct {
    const char* pSql;
    const char* pExpected;
    std::vector<std::string> aNames;
  } aCases[] = {
      {"insert into T values (:ID, :DATA)", "insert into T values (?, ?)", {"ID", "DATA"}},
      {"update T set A = :X, B = :X where C = ':X'",
       "update T set A = ?, B = ? where C = ':X'",
       {"X", "X"}},
      {"select 'it''s :A' from T where B = :B", "select 'it''s :A' from T where B = ?", {"B"}},
      {"select \":A\", [x:A] from T -- :C\nwhere D = :D /* :E */",
       "select \":A\", [x:A] from T -- :C\nwhere D = ? /* :E */",
       {"D"}},
      {"select A::int, B := 1 from T where C=:c_1",
       "select A::int, B := 1 from T where C=?",
       {"c_1"}},
      {"select ':' from T where A = ':unclosed", "select ':' from T where A = ':unclosed", {}},
      // "]]" inside a bracketed name is a "]" of the name, not its end.
      {"select [a]]:B] from T where C = :C", "select [a]]:B] from T where C = ?", {"C"}},
      {"select [a]]] from T where C = :C", "select [a]]] from T where C = ?", {"C"}},
  };
  for (const auto& c : aCases) {
    const TPositionalSql result = ToPositionalParams(c.pSql);
    EXPECT_EQ(result.sSql, c.pExpected);
    EXPECT_EQ(result.aNames, c.aNames) << c.pSql;
  }
}

TEST(OdbcConnectString, ValuesThatCouldAddAttributesAreBraced) {
  const struct {
    const char* pValue;
    const char* pExpected;
  } aCases[] = {{"secret", "secret"},       {"a;Driver=evil", "{a;Driver=evil}"}, {"x}y", "{x}}y}"},
                {" padded ", "{ padded }"}, {"{braced}", "{{braced}}}"},          {"", ""}};
  for (const auto& c : aCases) EXPECT_EQ(OdbcAttributeValue(c.pValue), c.pExpected) << c.pValue;
}

std::string ConnectError(const TSqlConnectParams& params) {
  try {
    CreateSqlConnection(params);
  } catch (const EDatabaseError& e) {
    return e.SqlState() + " " + e.Message();
  }
  return "(connected)";
}

TEST(OdbcServerKind, TheDriversProductNameDecides) {
  const struct {
    const char* pszDbmsName;
    TSqlServerKind eKind;
  } aCases[] = {
      {"Microsoft SQL Server", TSqlServerKind::SqlServer},  // Microsoft's driver and FreeTDS
      {"Oracle", TSqlServerKind::Oracle},
      {"PostgreSQL", TSqlServerKind::PostgreSql},
      {"SQLite", TSqlServerKind::Sqlite},
      {"MySQL", TSqlServerKind::Other},
      {"", TSqlServerKind::Other},
      {"Not Oracle", TSqlServerKind::Other},
  };
  for (const auto& c : aCases) EXPECT_EQ(OdbcServerKind(c.pszDbmsName), c.eKind) << c.pszDbmsName;
}

TEST(OdbcConnect, FreeTdsToAClosedPortFailsWithTheDriversMessage) {
  EnsureOdbcTestEnvironment();
  TSqlConnectParams params;
  params.sClient = "odbc";
  params.sConnectionString =
      "Driver=FreeTDS;Server=127.0.0.1;Port=" + std::to_string(FreeLoopbackPort()) +
      ";TDS_Version=7.4;Database=qalmo;";
  params.sUser = "sa";
  params.sPassword = "x;y";
  params.iLoginTimeoutSeconds = 5;
  const std::string sError = ConnectError(params);
  EXPECT_EQ(sError.substr(0, 5), "08S01") << sError;
  EXPECT_NE(
      sError.find(
          "[FreeTDS][SQL Server]Unable to connect: Adaptive Server is unavailable or does not exist"),
      std::string::npos)
      << sError;
}

TEST(OdbcConnect, AServerThatNeverAnswersEndsAtTheLoginTimeout) {
  EnsureOdbcTestEnvironment();
  CLoopbackListener listener;  // accepts the connection (the kernel does) and never answers
  TSqlConnectParams params;
  params.sClient = "odbc";
  params.sConnectionString =
      "Driver=FreeTDS;Server=127.0.0.1;Port=" + std::to_string(listener.Port()) +
      ";TDS_Version=7.4;Database=qalmo;";
  params.sUser = "sa";
  params.sPassword = "secret";
  params.iLoginTimeoutSeconds = 1;
  const std::string sError = ConnectError(params);
  EXPECT_NE(sError.find("Timeout expired"), std::string::npos) << sError;
}

TEST(OdbcConnect, UnknownDataSourceAndWrongPasswordAreReported) {
  EnsureOdbcTestEnvironment();
  TSqlConnectParams dsn;
  dsn.sClient = "odbc";
  dsn.sDataSource = "NoSuchSource";
  const std::string sDsnError = ConnectError(dsn);
  EXPECT_NE(sDsnError.find("Data source name not found"), std::string::npos) << sDsnError;

  CPgTestServer& server = CPgTestServer::Shared();
  TSqlConnectParams pg;
  pg.sClient = "odbc";
  pg.sConnectionString = server.OdbcConnectionString();
  pg.sUser = server.User();
  pg.sPassword = server.Password() + "-wrong";
  const std::string sPgError = ConnectError(pg);
  EXPECT_NE(sPgError.find("password authentication failed"), std::string::npos) << sPgError;
}

TEST(OdbcConnect, UnknownClientNameIsRejected) {
  TSqlConnectParams params;
  params.sClient = "oracle";
  EXPECT_THROW(CreateSqlConnection(params), EInvalidOperation);
}

}  // namespace
