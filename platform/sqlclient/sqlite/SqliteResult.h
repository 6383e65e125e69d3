#pragma once
// A select's rows from SQLite. The first row is fetched when the result is created, since the
// type of a column without declared type is that of its first value; Next() hands it out first.

#include <vector>

#include "platform/sqlclient/SqlClient.h"

struct sqlite3;
struct sqlite3_stmt;

class TSqliteResult : public ISqlResult {
public:
  // Takes ownership of pStmt (prepared, not yet stepped). pDb must outlive the result.
  // EDatabaseError when the first step fails; pStmt is finalized then.
  TSqliteResult(sqlite3* pDb, sqlite3_stmt* pStmt, int iBusyTimeoutMs);
  ~TSqliteResult() override;
  TSqliteResult(const TSqliteResult&) = delete;
  TSqliteResult& operator=(const TSqliteResult&) = delete;

  const std::vector<TSqlColumn>& Columns() const override { return m_aColumns; }
  bool Next() override;
  const TVariant& Value(int iColumn) const override;

private:
  bool Step();  // true on a row, false at the end; EDatabaseError otherwise
  void ReadRow();
  void DescribeColumns();

  sqlite3* m_pDb;
  sqlite3_stmt* m_pStmt;
  int m_iBusyTimeoutMs;
  std::vector<TSqlColumn> m_aColumns;
  std::vector<TVariant> m_aRow;
  bool m_bFirstPending = false;  // the row fetched by the constructor is not handed out yet
  bool m_bAtEnd = false;
};
