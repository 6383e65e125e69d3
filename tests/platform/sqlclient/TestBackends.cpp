#include "tests/platform/sqlclient/TestBackends.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <mutex>

#include "tests/platform/sqlclient/PgTestServer.h"

namespace fs = std::filesystem;

void EnsureOdbcTestEnvironment() {
  // The machine's driver list, copied into a folder of our own, so that nothing the tests do
  // reaches /etc/odbc.ini or ~/.odbc.ini.
  static CTempDir dir;
  static std::once_flag once;
  std::call_once(once, [] {
    fs::copy_file("/etc/odbcinst.ini", dir.Path() + "/odbcinst.ini",
                  fs::copy_options::overwrite_existing);
    std::ofstream(dir.Path() + "/odbc.ini") << "";
    setenv("ODBCSYSINI", dir.Path().c_str(), 1);
    setenv("ODBCINI", (dir.Path() + "/odbc.ini").c_str(), 1);
  });
}

namespace {

TSqlConnectParams SqliteParams(const std::string& sDir) {
  TSqlConnectParams params;
  params.sClient = "sqlite";
  params.sDatabaseFile = sDir + "/test.db";
  params.bCreateDatabase = true;
  params.iBusyTimeoutMs = 2000;
  return params;
}

TSqlConnectParams OdbcSqliteParams(const std::string& sDir) {
  EnsureOdbcTestEnvironment();
  TSqlConnectParams params;
  params.sClient = "odbc";
  params.sConnectionString = "Driver=SQLite3;Database=" + sDir + "/test.db;Timeout=2000";
  return params;
}

TSqlConnectParams OdbcPostgresParams(const std::string&) {
  EnsureOdbcTestEnvironment();
  CPgTestServer& server = CPgTestServer::Shared();
  TSqlConnectParams params;
  params.sClient = "odbc";
  params.sConnectionString = server.OdbcConnectionString();
  params.sUser = server.User();
  params.sPassword = server.Password();
  params.iLoginTimeoutSeconds = 10;
  return params;
}

TTestBackend MakeSqlite() {
  TTestBackend b;
  b.sName = "sqlite";
  b.bReportsNotNull = true;
  b.bSqlServerSession = true;
  b.pParams = SqliteParams;
  b.sSyntaxErrorText = "near \"SELEC\": syntax error";
  b.sMissingTableText = "no such table: NOSUCHTABLE";
  return b;
}

// The same database file through Debian's SQLite ODBC driver: SQLite's own error texts.
TTestBackend MakeOdbcSqlite() {
  TTestBackend b = MakeSqlite();
  b.sName = "odbc_sqlite3";
  b.bReportsNotNull = false;
  b.bSqlServerSession = false;
  b.pParams = OdbcSqliteParams;
  return b;
}

TTestBackend MakeOdbcPostgres() {
  TTestBackend b;
  b.sName = "odbc_postgresql";
  b.sDouble = "DOUBLE PRECISION";
  b.sDateTime = "TIMESTAMP(3)";
  b.sBlob = "BYTEA";
  b.bDetectsDeadlocks = true;
  b.bReportsNotNull = true;
  b.bSharedServer = true;
  b.eServerKind = TSqlServerKind::PostgreSql;
  b.pParams = OdbcPostgresParams;
  b.sSyntaxErrorText = "syntax error at or near \"SELEC\"";
  b.sMissingTableText = "relation \"nosuchtable\" does not exist";
  return b;
}

}  // namespace

const std::vector<const TTestBackend*>& AllTestBackends() {
  static const TTestBackend sqlite = MakeSqlite(), odbcSqlite = MakeOdbcSqlite(),
                            odbcPostgres = MakeOdbcPostgres();
  static const std::vector<const TTestBackend*> aAll = {&sqlite, &odbcSqlite, &odbcPostgres};
  return aAll;
}
