#pragma once
// The connection and query components that the original took from dbExpress, over the
// platform's SQL client seam (platform/sqlclient). TSQLConnection keeps the properties and
// parameter lines that GDbConnect sets (driver table, db/DriverTable.h) and, for Linux, the
// client parameters that actually reach the database (db/ClientParams.h). TSQLQuery is a
// select on a connection whose open result a memory table loads from.
//
// Both are used by one thread at a time; the query layer serialises (db/SqlLayer.h).
// Failures are EDatabaseError with the driver's text.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sqlclient/SqlClient.h"
#include "platform/text/StringList.h"

enum TTransIsolationLevel { xilREADCOMMITTED, xilREPEATABLEREAD, xilDIRTYREAD };

// The transaction descriptor of the dbExpress connection. The clients know one transaction
// per connection, so the descriptor only documents the level the layer asks for.
struct TTransactionDesc {
  int TransactionID = 1;
  TTransIsolationLevel IsolationLevel = xilREADCOMMITTED;
};

class TSQLConnection {
public:
  TSQLConnection() = default;
  ~TSQLConnection();
  TSQLConnection(const TSQLConnection&) = delete;
  TSQLConnection& operator=(const TSQLConnection&) = delete;

  // The dbExpress properties, kept for the product's tools and for tests.
  std::string ConnectionName;
  std::string DriverName;
  std::string GetDriverFunc;
  std::string LibraryName;
  std::string VendorLib;
  bool LoginPrompt = false;
  TStringList Params;

  // How Open() reaches the database.
  TSqlConnectParams ClientParams;

  // Connects with ClientParams (closing an open connection first). EDatabaseError when the
  // client cannot connect; the connection is closed then.
  void Open();
  void Close();
  bool Connected() const;

  // A statement without result set; the number of rows it affected.
  int64_t ExecuteDirect(const std::string& sSql);
  // The same with named parameters (":NAME" in the text), for BLOB values.
  int64_t Execute(const std::string& sSql, const std::vector<TSqlParam>& aParams);
  // A select; the caller owns the cursor.
  std::unique_ptr<ISqlResult> OpenResult(const std::string& sSql);

  void StartTransaction(const TTransactionDesc& desc);
  void Commit(const TTransactionDesc& desc);
  void Rollback(const TTransactionDesc& desc);
  bool InTransaction() const;
  // Whether the connected database resolves database.owner.table names (SQL Server); false
  // when not connected.
  bool KnowsOwnerNames() const;
  // The product the connected database reports (Other when not connected), and whether it
  // takes SQL Server's session statements and DB_NAME() (platform/sqlclient/SqlClient.h).
  TSqlServerKind ServerKind() const;
  bool SpeaksSqlServerSession() const;

  // The client while connected, else nullptr (not owned by the caller).
  ISqlConnection* Client() const { return m_pClient.get(); }

private:
  ISqlConnection& Require() const;  // EDatabaseError when not connected
  std::unique_ptr<ISqlConnection> m_pClient;
};

class TSQLQuery {
public:
  explicit TSQLQuery(TSQLConnection* pConnection = nullptr) : SQLConnection(pConnection) {}
  TSQLQuery(const TSQLQuery&) = delete;
  TSQLQuery& operator=(const TSQLQuery&) = delete;

  TSQLConnection* SQLConnection;  // not owned
  int MaxBlobSize = -1;           // whole BLOBs
  bool ParamCheck = false;        // the text is sent as it stands

  const std::string& SqlText() const { return m_sSql; }
  void SetSqlText(const std::string& sSql) { m_sSql = sSql; }

  // Runs the text; EDatabaseError when it fails or there is no open connection.
  void Open();
  // Releases the cursor; never raises.
  void Close();
  bool Active() const { return m_pResult != nullptr; }
  // The open cursor; EDatabaseError when the query is closed.
  ISqlResult& Result();

  // The dataset filter switch that GSqlClose turns off.
  bool Filtered = false;

private:
  std::string m_sSql;
  std::unique_ptr<ISqlResult> m_pResult;
};
