#include "platform/sqlclient/sqlite/SqliteTypes.h"

#include <sqlite3.h>

#include "platform/errors/Errors.h"
#include "platform/sqlclient/IsoDateTime.h"
#include "platform/text/Text.h"

namespace {

bool Has(const std::string& sUpper, const char* pPart) {
  return sUpper.find(pPart) != std::string::npos;
}

// "(10,2)" after the type name: n (or precision) and scale; 0 when absent.
void ReadTypeSize(const std::string& sDecl, int& iFirst, int& iSecond) {
  iFirst = iSecond = 0;
  const size_t iOpen = sDecl.find('(');
  if (iOpen == std::string::npos) return;
  iFirst = LeadingInt(std::string_view(sDecl).substr(iOpen + 1));
  const size_t iComma = sDecl.find(',', iOpen);
  if (iComma != std::string::npos) iSecond = LeadingInt(std::string_view(sDecl).substr(iComma + 1));
}

std::string Text(sqlite3_stmt* pStmt, int iColumn) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(pStmt, iColumn));
  return std::string(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(pStmt, iColumn)));
}

}  // namespace

bool SqliteColumnFromDecl(const std::string& sDeclType, TSqlColumn& column) {
  if (Trim(sDeclType).empty()) return false;
  const std::string sUpper = UpperCase(sDeclType);
  int iFirst, iSecond;
  ReadTypeSize(sDeclType, iFirst, iSecond);
  column.iSize = column.iPrecision = column.iScale = 0;
  // The order follows SQLite's own affinity rules: INT wins over everything, then text.
  if (Has(sUpper, "INT")) {
    column.eType = Has(sUpper, "BIGINT") || Has(sUpper, "INT8")        ? ftLargeint
                   : Has(sUpper, "SMALLINT") || Has(sUpper, "TINYINT") ? ftSmallint
                                                                       : ftInteger;
  } else if (Has(sUpper, "CHAR") || Has(sUpper, "CLOB") || Has(sUpper, "TEXT")) {
    column.eType = ftString;
    column.iSize = iFirst;
  } else if (Has(sUpper, "DATE") || Has(sUpper, "TIMESTAMP")) {
    column.eType = ftDateTime;
  } else if (Has(sUpper, "BLOB") || Has(sUpper, "BINARY") || Has(sUpper, "IMAGE")) {
    column.eType = ftBlob;
  } else if (Has(sUpper, "BIT") || Has(sUpper, "BOOL")) {
    column.eType = ftBoolean;
  } else {
    // REAL, FLOAT, DOUBLE, NUMERIC, DECIMAL, MONEY and anything unknown: numeric affinity.
    column.eType = ftFloat;
    column.iPrecision = iFirst;
    column.iScale = iSecond;
  }
  return true;
}

void SqliteColumnFromValue(int iStorageClass, TSqlColumn& column) {
  column.iSize = column.iPrecision = column.iScale = 0;
  switch (iStorageClass) {
    case SQLITE_INTEGER: column.eType = ftLargeint; break;
    case SQLITE_FLOAT: column.eType = ftFloat; break;
    case SQLITE_BLOB: column.eType = ftBlob; break;
    default: column.eType = ftString; break;
  }
}

TVariant SqliteValue(sqlite3_stmt* pStmt, int iColumn, const TSqlColumn& column) {
  const int iStorage = sqlite3_column_type(pStmt, iColumn);
  if (iStorage == SQLITE_NULL) return TVariant::Null();
  switch (column.eType) {
    case ftBlob: {
      const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(pStmt, iColumn));
      return TBytes(p, p + sqlite3_column_bytes(pStmt, iColumn));
    }
    case ftDateTime: {
      const std::string sText = Text(pStmt, iColumn);
      TDateTime dt;
      if (iStorage != SQLITE_TEXT || !TryParseIsoDateTime(sText, dt))
        throw EDatabaseError("Column " + column.sName + " holds '" + Cp1252(sText) +
                                 "', which is no date-time of the form yyyy-mm-ddThh:nn:ss.zzz;"
                                 " correct the stored value",
                             SQLITE_MISMATCH, "22007");
      return TVariant::FromDateTime(dt);
    }
    case ftBoolean:
      if (iStorage == SQLITE_INTEGER) return sqlite3_column_int64(pStmt, iColumn) != 0;
      break;
    default: break;
  }
  switch (iStorage) {
    case SQLITE_INTEGER: return static_cast<int64_t>(sqlite3_column_int64(pStmt, iColumn));
    case SQLITE_FLOAT: return sqlite3_column_double(pStmt, iColumn);
    case SQLITE_BLOB: {
      const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(pStmt, iColumn));
      return TBytes(p, p + sqlite3_column_bytes(pStmt, iColumn));
    }
    default: return Cp1252(Text(pStmt, iColumn));
  }
}
