#pragma once
// The seam between the system and a database: one connection, forward-only result cursors,
// statements with affected-row counts, manual transactions. Two clients implement it:
// "sqlite" (embedded, libsqlite3) and "odbc" (unixODBC, wide API). Every failure is an
// EDatabaseError carrying the driver's own text, its native code and SQLSTATE.
//
// Texts cross the seam as Windows-1252; each client converts at its edge.
// A connection is used by one thread at a time (the query layer serialises).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dataset/FieldType.h"
#include "platform/dataset/SqlResult.h"
#include "platform/dataset/Variant.h"

// The database product behind a connection, as its driver reports it (SQL_DBMS_NAME for ODBC).
// Statements that only one product understands (SQL Server's session statements and
// DB_NAME(), Oracle's "alter session") are sent by it, never by the configured database type.
enum class TSqlServerKind { Other, SqlServer, Oracle, PostgreSql, Sqlite };

struct TSqlParam {
  std::string sName;  // without the leading ':'
  TFieldType eType = ftBlob;
  TVariant vValue;
};

class ISqlConnection {
public:
  virtual ~ISqlConnection() = default;

  virtual std::unique_ptr<ISqlResult> Open(const std::string& sSql) = 0;
  // Executes a statement that returns no rows; the number of rows it affected (0 when the
  // driver reports no data). Parameters are bound by name (":NAME" in the text).
  virtual int64_t Execute(const std::string& sSql, const std::vector<TSqlParam>& aParams = {}) = 0;

  virtual void StartTransaction() = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;
  virtual bool InTransaction() const = 0;

  virtual bool Connected() const = 0;
  virtual void Close() = 0;
  virtual std::string ClientName() const = 0;  // "sqlite" or "odbc"
  // Whether the database resolves three-part names database.owner.table (Microsoft SQL
  // Server does). The embedded client speaks SQL Server's dialect but has no owners. A client
  // that wraps another forwards it.
  virtual bool KnowsOwnerNames() const { return false; }
  virtual TSqlServerKind ServerKind() const = 0;
  // Whether the database takes SQL Server's session statements ("set language ...",
  // "set dateformat ...") and answers DB_NAME(): SQL Server itself, and the embedded client,
  // which speaks SQL Server's dialect. A client that wraps another forwards it.
  virtual bool SpeaksSqlServerSession() const { return ServerKind() == TSqlServerKind::SqlServer; }
};

// What a client needs to connect. For "odbc" either a data source name or a full connection
// string; for "sqlite" the database file.
struct TSqlConnectParams {
  std::string sClient = "odbc";   // "odbc" or "sqlite"
  std::string sConnectionString;  // odbc: DSN-less string ("Driver=...;Server=...")
  std::string sDataSource;        // odbc: data source name (used when no string)
  // sqlite: a file name, or an SQLite URI when it starts with "file:" (its query parameters
  // are honoured, e.g. file:demo.db?mode=ro opens read-only).
  std::string sDatabaseFile;
  std::string sUser;
  std::string sPassword;
  int iLoginTimeoutSeconds = 15;
  int iBusyTimeoutMs = 10000;  // sqlite: how long a write waits for another's lock
  // sqlite: create the file when it is missing. Off by default, so that a mistyped name fails
  // at connect ("unable to open database file") instead of giving an empty database; a file
  // of 0 bytes then fails the same way.
  bool bCreateDatabase = false;
};

// Creates and connects a client; EDatabaseError with the driver's text when it cannot connect,
// EInvalidOperation for an unknown client name. The caller owns the connection; destroying it
// rolls back an open transaction and disconnects without raising.
std::unique_ptr<ISqlConnection> CreateSqlConnection(const TSqlConnectParams& params);
