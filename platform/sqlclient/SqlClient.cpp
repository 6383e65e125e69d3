#include "platform/sqlclient/SqlClient.h"

#include "platform/errors/Errors.h"
#include "platform/sqlclient/ClientSupport.h"
#include "platform/sqlclient/SqlFaults.h"
#include "platform/sqlclient/odbc/OdbcConnection.h"
#include "platform/sqlclient/sqlite/SqliteConnection.h"
#include "platform/text/Text.h"

namespace {

class TEmptyResult : public ISqlResult {
public:
  const std::vector<TSqlColumn>& Columns() const override { return m_aColumns; }
  bool Next() override { return false; }
  const TVariant& Value(int iColumn) const override { return CurrentRowValue(m_aNoRow, iColumn); }

private:
  std::vector<TSqlColumn> m_aColumns;
  std::vector<TVariant> m_aNoRow;
};

}  // namespace

std::unique_ptr<ISqlResult> CreateEmptySqlResult() { return std::make_unique<TEmptyResult>(); }

const TVariant& CurrentRowValue(const std::vector<TVariant>& aRow, int iColumn) {
  if (iColumn < 0 || static_cast<size_t>(iColumn) >= aRow.size())
    throw EDatabaseError("No value at column index " + std::to_string(iColumn) +
                         ": the result has no current row or fewer columns; call Next() first");
  return aRow[iColumn];
}

bool IsBinaryFieldType(TFieldType eType) {
  switch (eType) {
    case ftBlob:
    case ftGraphic:
    case ftBytes:
    case ftVarBytes:
    case ftTypedBinary:
    case ftOraBlob: return true;
    default: return false;
  }
}

namespace {

std::unique_ptr<ISqlConnection> CreateClient(const TSqlConnectParams& params) {
  if (SameText(params.sClient, "sqlite")) return std::make_unique<TSqliteConnection>(params);
  if (SameText(params.sClient, "odbc")) return std::make_unique<TOdbcConnection>(params);
  throw EInvalidOperation("Unknown database client '" + params.sClient +
                          "': set client in section db of qalmo.ini to odbc or sqlite");
}

}  // namespace

std::unique_ptr<ISqlConnection> CreateSqlConnection(const TSqlConnectParams& params) {
#ifdef VELQOR_TEST_HOOKS
  return WithSqlFaults(CreateClient(params));
#else
  return CreateClient(params);
#endif
}
