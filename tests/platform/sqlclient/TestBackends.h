#pragma once
// The clients and databases the behaviour suite runs against, each with what it can do and the
// spelling of its column types. Tests branch on the capability flags, never on the name.

#include <memory>
#include <string>
#include <vector>

#include "platform/sqlclient/SqlClient.h"
#include "tests/support/TempDir.h"

struct TTestBackend {
  std::string sName;  // test name suffix
  // Column types in this database's spelling.
  std::string sInteger = "INTEGER";
  std::string sVarchar40 = "VARCHAR(40)";
  std::string sDouble = "DOUBLE";
  std::string sDateTime = "DATETIME";
  std::string sBlob = "BLOB";
  std::string sNumeric = "NUMERIC(10,2)";
  // Capabilities
  bool bDetectsDeadlocks = false;  // two transactions locking crosswise: one is chosen to fail
  bool bReportsNotNull = false;    // a NOT NULL column comes back as required
  bool bSharedServer = false;      // the database outlives the test: drop its tables first
  // The server the client reports, and whether it takes SQL Server's session statements.
  TSqlServerKind eServerKind = TSqlServerKind::Sqlite;
  bool bSqlServerSession = false;
  // Connection parameters for a database in sDir (a fresh temporary folder per test).
  TSqlConnectParams (*pParams)(const std::string& sDir) = nullptr;
  // Expected words of the driver's text for a syntax error and for a missing table.
  std::string sSyntaxErrorText;
  std::string sMissingTableText;

  std::unique_ptr<ISqlConnection> Connect(const std::string& sDir) const {
    return CreateSqlConnection(pParams(sDir));
  }
};

const std::vector<const TTestBackend*>& AllTestBackends();
// The FreeTDS driver name is found in the test's own odbcinst.ini (see OdbcTestEnvironment).
void EnsureOdbcTestEnvironment();
