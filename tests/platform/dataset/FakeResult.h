#pragma once
// A query result held in memory, for feeding LoadFromResult without a database. It can fail
// on a chosen row, as a connection lost in the middle of a read would.

#include <string>
#include <utility>
#include <vector>

#include "platform/errors/Errors.h"
#include "platform/sqlclient/SqlClient.h"

class TFakeResult : public ISqlResult {
public:
  using TRow = std::vector<TVariant>;

  TFakeResult(std::vector<TSqlColumn> aColumns, std::vector<TRow> aRows, int iFailAtRow = -1)
      : m_aColumns(std::move(aColumns)), m_aRows(std::move(aRows)), m_iFailAtRow(iFailAtRow) {}

  const std::vector<TSqlColumn>& Columns() const override { return m_aColumns; }
  bool Next() override {
    ++m_iRow;
    if (m_iRow == m_iFailAtRow) throw EDatabaseError("connection lost while reading");
    return m_iRow < static_cast<int>(m_aRows.size());
  }
  const TVariant& Value(int iColumn) const override {
    return m_aRows.at(static_cast<size_t>(m_iRow)).at(static_cast<size_t>(iColumn));
  }

private:
  std::vector<TSqlColumn> m_aColumns;
  std::vector<TRow> m_aRows;
  int m_iFailAtRow;
  int m_iRow = -1;
};

// Columns ID (integer, required) and NAME (text of 20), rows (1, "Anna"), (2, "Bernd") ...
inline TFakeResult PeopleResult(const std::vector<std::pair<int, std::string>>& aPeople) {
  std::vector<TFakeResult::TRow> aRows;
  for (const auto& [iId, sName] : aPeople) aRows.push_back({TVariant(iId), TVariant(sName)});
  return TFakeResult({{"ID", ftInteger, 0, 0, 0, true}, {"NAME", ftString, 20, 0, 0, false}},
                     std::move(aRows));
}
