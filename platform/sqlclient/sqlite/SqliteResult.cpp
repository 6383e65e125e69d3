#include "platform/sqlclient/sqlite/SqliteResult.h"

#include <sqlite3.h>

#include "platform/errors/Errors.h"
#include "platform/sqlclient/ClientSupport.h"
#include "platform/sqlclient/sqlite/SqliteError.h"
#include "platform/sqlclient/sqlite/SqliteTypes.h"
#include "platform/text/Text.h"

TSqliteResult::TSqliteResult(sqlite3* pDb, sqlite3_stmt* pStmt, int iBusyTimeoutMs)
    : m_pDb(pDb), m_pStmt(pStmt), m_iBusyTimeoutMs(iBusyTimeoutMs) {
  try {
    m_bFirstPending = Step();
    DescribeColumns();
    if (m_bFirstPending) ReadRow();
  } catch (...) {
    sqlite3_finalize(m_pStmt);
    throw;
  }
}

TSqliteResult::~TSqliteResult() { sqlite3_finalize(m_pStmt); }

bool TSqliteResult::Step() {
  const int iRc = sqlite3_step(m_pStmt);
  if (iRc == SQLITE_ROW) return true;
  if (iRc == SQLITE_DONE) {
    m_bAtEnd = true;
    return false;
  }
  throw SqliteError(m_pDb, iRc, m_iBusyTimeoutMs);
}

void TSqliteResult::DescribeColumns() {
  const int iCount = sqlite3_column_count(m_pStmt);
  m_aColumns.resize(iCount);
  for (int i = 0; i < iCount; ++i) {
    TSqlColumn& column = m_aColumns[i];
    column.sName = Cp1252(sqlite3_column_name(m_pStmt, i));
    const char* pDecl = sqlite3_column_decltype(m_pStmt, i);
    if (!SqliteColumnFromDecl(pDecl ? pDecl : "", column))
      SqliteColumnFromValue(m_bFirstPending ? sqlite3_column_type(m_pStmt, i) : SQLITE_NULL,
                            column);
    // NOT NULL of a plain table column; expressions are never required.
    const char* pTable = sqlite3_column_table_name(m_pStmt, i);
    const char* pOrigin = sqlite3_column_origin_name(m_pStmt, i);
    int iNotNull = 0;
    if (pTable && pOrigin &&
        sqlite3_table_column_metadata(m_pDb, sqlite3_column_database_name(m_pStmt, i), pTable,
                                      pOrigin, nullptr, nullptr, &iNotNull, nullptr,
                                      nullptr) == SQLITE_OK)
      column.bRequired = iNotNull != 0;
  }
}

void TSqliteResult::ReadRow() {
  m_aRow.resize(m_aColumns.size());
  for (size_t i = 0; i < m_aColumns.size(); ++i)
    m_aRow[i] = SqliteValue(m_pStmt, static_cast<int>(i), m_aColumns[i]);
}

bool TSqliteResult::Next() {
  if (m_bFirstPending) {
    m_bFirstPending = false;
    return true;
  }
  if (m_bAtEnd) return false;
  if (!Step()) {
    m_aRow.clear();
    return false;
  }
  ReadRow();
  return true;
}

const TVariant& TSqliteResult::Value(int iColumn) const { return CurrentRowValue(m_aRow, iColumn); }
