#pragma once
// dbinit: creates the tables of the product from the schema that is built into the program,
// optionally with demo data (schema/demo-data.sql plus an administrator user whose password
// is stored encoded with GEncodePassword):
// - in an embedded (SQLite) database file (schema/sqlite.sql). The database is built under a
//   temporary name next to the target and renamed into place only when complete, so a
//   failure never leaves a half-made database behind, and a replaced database (--force) stays
//   as it was until the new one is ready;
// - through ODBC, in the database an ODBC connection string leads to, with the schema file of
//   the server the driver reports (postgres.sql, mssql.sql, oracle.sql, sqlite.sql). Tables
//   of the schema that exist already are left alone unless --force, which drops them first.
//   Everything runs in one transaction, so a failure on a server with transactional DDL
//   (PostgreSQL, SQL Server, SQLite) leaves the database as it was; Oracle commits each
//   statement of DDL itself.

#include <string>
#include <vector>

#include "platform/sqlclient/SqlClient.h"

struct TDbInitOptions {
  std::string sFile;
  // An ODBC connection string ("DSN=velqorpg", "Driver=...;Server=..."); when set, sFile is
  // not used. User and password come from the data source or the string.
  std::string sOdbcConnection;
  bool bDemo = false;
  bool bForce = false;
  // The demo administrator. Password and the 16-character encoding key come from the
  // environment (VELQOR_ADMIN_PASSWORD, VELQOR_ADMIN_PASSWORD_KEY) when set, otherwise from
  // the defaults below.
  std::string sAdminName = "ADMIN";
  std::string sAdminPassword;
  std::string sPasswordKey;
};

inline constexpr const char* DBINIT_DEFAULT_ADMIN_PASSWORD = "velqor";
inline constexpr const char* DBINIT_DEFAULT_PASSWORD_KEY = "Velqor-Demo-Key!";

inline constexpr int DBINIT_EXIT_OK = 0;
inline constexpr int DBINIT_EXIT_FAILED = 2;

// The embedded texts (UTF-8, as the files are).
const char* GSchemaSqliteText();
const char* GSchemaPostgresText();
const char* GSchemaMssqlText();
const char* GSchemaOracleText();
const char* GDemoDataText();

// The schema text (UTF-8) for a server; nullptr for a server without one.
const char* GSchemaTextFor(TSqlServerKind eServer);

// The statements of a script as the schema files are written: lines starting with "--" are
// comments, and a statement ends with the semicolon at the end of a line (not included).
std::vector<std::string> GSqlScriptStatements(const std::string& sScript);

// The table names of the CREATE TABLE statements of a script, in their order.
std::vector<std::string> GSqlScriptTables(const std::string& sScript);

// Options with the administrator's password and key taken from the environment or defaults.
TDbInitOptions GDbInitDefaults();

// Creates the database (sOdbcConnection set: the tables through ODBC). Raises Exception with a
// text for the user when the file or a table exists (without bForce) or anything fails;
// nothing is changed then.
void GDbInitCreate(const TDbInitOptions& options);

// The command line "dbinit [--demo] [--force] FILE" or "dbinit [--demo] [--force] --odbc
// CONNECTION": runs GDbInitCreate, says what it did on standard output or what went wrong on
// standard error, and returns the exit code.
int GDbInitMain(int argc, const char* const* argv);
