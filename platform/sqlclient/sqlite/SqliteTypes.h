#pragma once
// How SQLite's declared column types and stored values become the platform's field types and
// values. SQLite keeps any value in any column; the declared type decides the field type:
//   INT... -> ftInteger (BIGINT/INT8 -> ftLargeint, SMALLINT/TINYINT -> ftSmallint),
//   BIT/BOOL... -> ftBoolean, REAL/FLOAT/DOUBLE/NUMERIC/DECIMAL -> ftFloat (precision, scale
//   kept), CHAR/TEXT/CLOB -> ftString (size n of "(n)", 0 when undeclared),
//   DATETIME/TIMESTAMP/DATE -> ftDateTime, BLOB or nothing -> ftBlob.
// A column without declared type (an expression) takes the type of its value in the first row:
// integer -> ftLargeint, real -> ftFloat, text or null -> ftString, blob -> ftBlob.

#include <string>

#include "platform/sqlclient/SqlClient.h"

struct sqlite3_stmt;

// Field type and size for a declared type; false when sDeclType is empty.
bool SqliteColumnFromDecl(const std::string& sDeclType, TSqlColumn& column);
// Field type for an expression column, from the storage class of its first value.
void SqliteColumnFromValue(int iStorageClass, TSqlColumn& column);
// The value of column iColumn of the current row, converted for the field type. A date-time
// column whose text is no date-time raises EDatabaseError naming the column and the value.
TVariant SqliteValue(sqlite3_stmt* pStmt, int iColumn, const TSqlColumn& column);
