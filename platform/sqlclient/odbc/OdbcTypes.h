#pragma once
// How ODBC's SQL data types become the platform's field types, and values cross in both
// directions.
//   CHAR/VARCHAR/WCHAR/WVARCHAR/GUID -> ftString (size in characters),
//   LONGVARCHAR/WLONGVARCHAR -> ftMemo, BIT -> ftBoolean, TINYINT/SMALLINT -> ftSmallint,
//   INTEGER -> ftInteger, BIGINT -> ftLargeint, REAL/FLOAT/DOUBLE -> ftFloat,
//   NUMERIC/DECIMAL -> ftInteger/ftLargeint with scale 0 and up to 9/18 digits, else ftFloat
//   (the system runs without BCD), DATE -> ftDate, TIME -> ftTime, TIMESTAMP -> ftDateTime,
//   BINARY/VARBINARY/LONGVARBINARY -> ftBlob, anything else -> ftString.

#include <sql.h>
#include <sqlext.h>

#include <string>
#include <vector>

#include "platform/sqlclient/SqlClient.h"

TFieldType OdbcFieldType(SQLSMALLINT iSqlType, SQLULEN iColumnSize, SQLSMALLINT iDecimalDigits);

// The value of column iColumn (from 1) of the current row, read with SQLGetData in pieces so
// that long texts and binaries arrive whole. EDatabaseError on a driver error.
TVariant OdbcGetValue(SQLHSTMT hStmt, SQLUSMALLINT iColumn, TFieldType eType);

// A parameter value in the form SQLBindParameter wants; must stay in place until the statement
// has run.
struct TOdbcParamBuffer {
  SQLSMALLINT iCType = SQL_C_CHAR;
  SQLSMALLINT iSqlType = SQL_VARCHAR;
  SQLULEN iColumnSize = 1;
  SQLSMALLINT iDecimalDigits = 0;
  std::vector<unsigned char> aData;
  SQLLEN iIndicator = SQL_NULL_DATA;
};

// bLongBinaryAsVarBinary: bind BLOBs as SQL_VARBINARY (for drivers that would turn
// SQL_LONGVARBINARY into something else, such as PostgreSQL's large objects).
TOdbcParamBuffer OdbcParamBuffer(const TSqlParam& param, bool bLongBinaryAsVarBinary);
