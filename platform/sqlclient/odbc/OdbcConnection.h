#pragma once
// The ODBC client: unixODBC with the wide API (SQLWCHAR = UTF-16), texts converted from and to
// Windows-1252 at this edge.
//
// - Connects with a full connection string (SQLDriverConnectW, no prompt) or a data source
//   name (SQLConnectW). A login timeout is always set, so a server that accepts but never
//   answers fails within that time instead of hanging. A user and password given apart from a
//   connection string are appended as UID/PWD unless the string names them, braced so that
//   their characters cannot add attributes of their own.
// - Statements run with autocommit; StartTransaction switches it off until Commit or Rollback.
// - BLOB parameters are bound by name: ":NAME" becomes "?" in order (NamedParams.h).
// - An UPDATE or DELETE that matches nothing answers SQL_NO_DATA; that is 0 rows, no error.
// - Errors: EDatabaseError with every diagnostic record of the failing call (OdbcError.h),
//   with the SQLSTATE that the native code means for drivers that report only HY000.
// One thread at a time per connection.

#include <string>

#include "platform/sqlclient/SqlClient.h"
#include "platform/sqlclient/odbc/OdbcHandle.h"

class TOdbcConnection : public ISqlConnection {
public:
  explicit TOdbcConnection(const TSqlConnectParams& params);
  ~TOdbcConnection() override;
  TOdbcConnection(const TOdbcConnection&) = delete;
  TOdbcConnection& operator=(const TOdbcConnection&) = delete;

  std::unique_ptr<ISqlResult> Open(const std::string& sSql) override;
  int64_t Execute(const std::string& sSql, const std::vector<TSqlParam>& aParams = {}) override;

  void StartTransaction() override;
  void Commit() override;
  void Rollback() override;
  bool InTransaction() const override { return m_bInTransaction; }

  bool Connected() const override { return m_bConnected; }
  void Close() override;
  std::string ClientName() const override { return "odbc"; }
  bool KnowsOwnerNames() const override;
  TSqlServerKind ServerKind() const override { return m_eServerKind; }

  // The product name the driver reports (SQL_DBMS_NAME), e.g. "PostgreSQL", "SQLite".
  const std::string& DbmsName() const { return m_sDbmsName; }

private:
  SQLHDBC Dbc() const;  // EDatabaseError when closed
  // A statement handle: the spare one a finished statement left, or a new one.
  TOdbcHandle NewStatement();
  // Keeps a finished statement's handle for the next one: allocating a handle costs some
  // drivers (psqlODBC) more than running a short statement.
  void KeepSpare(TOdbcHandle stmt);
  int64_t ExecuteOn(SQLHSTMT hStmt, const std::string& sSql, const std::vector<TSqlParam>& aParams);
  // Raises the error of a failed call; notes a lost connection first.
  [[noreturn]] void Fail(SQLSMALLINT iHandleType, SQLHANDLE h, SQLRETURN iRc,
                         const std::string& sWhat);
  void EndTransaction(SQLSMALLINT iCompletion);
  void SetAutoCommit(bool bOn);

  TOdbcHandle m_Env;
  TOdbcHandle m_Dbc;
  TOdbcHandle m_SpareStatement;  // freed before the connection is closed
  bool m_bConnected = false;
  bool m_bInTransaction = false;
  std::string m_sDbmsName;
  TSqlServerKind m_eServerKind = TSqlServerKind::Other;
  bool m_bBinaryAsVarBinary = false;
};

// A connection-string attribute value, braced when it holds characters that would end or open
// an attribute ("a;b" -> "{a;b}", '}' doubled inside braces).
std::string OdbcAttributeValue(const std::string& sValue);

// The product of a driver's SQL_DBMS_NAME: "Microsoft SQL Server" (Microsoft's driver and
// FreeTDS), "Oracle", "PostgreSQL", "SQLite"; anything else is Other.
TSqlServerKind OdbcServerKind(const std::string& sDbmsName);
