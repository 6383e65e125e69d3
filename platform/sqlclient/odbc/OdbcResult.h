#pragma once
// A select's rows from an ODBC statement. Columns are described once (SQLDescribeColW); each
// row's values are read whole with SQLGetData when Next() moves to it.

#include <vector>

#include "platform/sqlclient/SqlClient.h"
#include "platform/sqlclient/odbc/OdbcHandle.h"

class TOdbcResult : public ISqlResult {
public:
  // Takes the executed statement, which has a result set. EDatabaseError when it cannot be
  // described.
  explicit TOdbcResult(TOdbcHandle stmt);

  const std::vector<TSqlColumn>& Columns() const override { return m_aColumns; }
  bool Next() override;
  const TVariant& Value(int iColumn) const override;

private:
  TOdbcHandle m_Stmt;
  std::vector<TSqlColumn> m_aColumns;
  std::vector<TVariant> m_aRow;
  bool m_bAtEnd = false;
};
