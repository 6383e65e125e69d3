/*
 * Wraps an executed ODBC statement as a forward-only row source. The constructor describes each
 * result column once into m_aColumns. Next fetches a row and reads every column into m_aRow
 * through OdbcGetValue, using the field type chosen at description time. Value only indexes that
 * cached row, so a value stays as it is until the next call to Next. After SQL_NO_DATA the row is
 * cleared and m_bAtEnd stops any further SQLFetch.
 */
#include "platform/sqlclient/odbc/OdbcResult.h"

#include <sqlext.h>

#include "platform/errors/Errors.h"
#include "platform/sqlclient/ClientSupport.h"
#include "platform/sqlclient/odbc/OdbcError.h"
#include "platform/sqlclient/odbc/OdbcTypes.h"
#include "platform/text/Text.h"

TOdbcResult::TOdbcResult(TOdbcHandle stmt) : m_Stmt(std::move(stmt)) {
  SQLHSTMT hStmt = m_Stmt.Get();
  SQLSMALLINT iCount = 0;
  OdbcCheck(SQLNumResultCols(hStmt, &iCount), SQL_HANDLE_STMT, hStmt, "count of result columns");
  m_aColumns.resize(iCount);
  for (SQLSMALLINT i = 0; i < iCount; ++i) {
    SQLWCHAR aName[256] = {};
    SQLSMALLINT iNameLength = 0, iSqlType = 0, iDecimalDigits = 0, iNullable = 0;
    SQLULEN iColumnSize = 0;
    OdbcCheck(SQLDescribeColW(hStmt, static_cast<SQLUSMALLINT>(i + 1), aName, 256, &iNameLength,
                              &iSqlType, &iColumnSize, &iDecimalDigits, &iNullable),
              SQL_HANDLE_STMT, hStmt, "description of a result column");
    TSqlColumn& column = m_aColumns[i];
    // The name buffer holds 256 SQLWCHARs, but iNameLength may report a longer name that the
    // driver truncated, so the length is capped at 255 to stay inside the buffer and before its
    // terminator.
    column.sName = FromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(aName),
                                                 std::min<SQLSMALLINT>(iNameLength, 255)));
    column.eType = OdbcFieldType(iSqlType, iColumnSize, iDecimalDigits);
    column.bRequired = iNullable == SQL_NO_NULLS;
    // Only strings record a size and only floats record precision and scale; every other type
    // keeps TSqlColumn's defaults.
    switch (column.eType) {
      case ftString: column.iSize = static_cast<int>(iColumnSize); break;
      case ftFloat:
        column.iPrecision = static_cast<int>(iColumnSize);
        column.iScale = iDecimalDigits;
        break;
      default: break;
    }
  }
}

bool TOdbcResult::Next() {
  if (m_bAtEnd) return false;
  SQLHSTMT hStmt = m_Stmt.Get();
  const SQLRETURN iRc = SQLFetch(hStmt);
  if (iRc == SQL_NO_DATA) {
    m_bAtEnd = true;
    m_aRow.clear();
    return false;
  }
  OdbcCheck(iRc, SQL_HANDLE_STMT, hStmt, "fetch of a row");
  m_aRow.resize(m_aColumns.size());
  for (size_t i = 0; i < m_aColumns.size(); ++i)
    m_aRow[i] = OdbcGetValue(hStmt, static_cast<SQLUSMALLINT>(i + 1), m_aColumns[i].eType);
  return true;
}

const TVariant& TOdbcResult::Value(int iColumn) const { return CurrentRowValue(m_aRow, iColumn); }
