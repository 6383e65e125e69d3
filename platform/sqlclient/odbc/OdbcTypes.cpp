/*
 * Translates values between ODBC and the platform's types in both directions. OdbcFieldType maps a
 * described column's SQL type to a TFieldType, and OdbcGetValue uses that field type to choose how
 * SQLGetData reads the value. Integers and booleans arrive as SQL_C_SBIGINT, floats as
 * SQL_C_DOUBLE, and dates and times as timestamp structures converted by FromTimestamp. Everything
 * else is read in pieces by GetPieces, as binary or UTF-16 text. OdbcParamBuffer goes the other
 * way and packs a TSqlParam into an owned buffer with C type, SQL type, size and indicator for
 * binding.
 */
#include "platform/sqlclient/odbc/OdbcTypes.h"

#include <cmath>
#include <cstring>

#include "platform/errors/Errors.h"
#include "platform/sqlclient/ClientSupport.h"
#include "platform/sqlclient/odbc/OdbcError.h"
#include "platform/text/Text.h"

namespace {

// A binary piece takes 8192 bytes; a wide-text piece takes 8190 bytes (4095 characters) plus the
// two-byte terminator.
constexpr size_t PIECE_BYTES = 8192;

// Reads a long value piece by piece. iTerminatorBytes: what the driver appends to each piece.
bool GetPieces(SQLHSTMT hStmt, SQLUSMALLINT iColumn, SQLSMALLINT iCType, size_t iTerminatorBytes,
               std::vector<unsigned char>& aOut) {
  std::vector<unsigned char> aPiece(PIECE_BYTES);
  aOut.clear();
  for (;;) {
    SQLLEN iIndicator = 0;
    const SQLRETURN iRc = SQLGetData(hStmt, iColumn, iCType, aPiece.data(),
                                     static_cast<SQLLEN>(aPiece.size()), &iIndicator);
    // SQL_NO_DATA ends the value with what has been collected; on the first call that leaves aOut
    // empty.
    if (iRc == SQL_NO_DATA) return true;
    OdbcCheck(iRc, SQL_HANDLE_STMT, hStmt, "read of a column value");
    // A null is reported on the first piece, so aOut is still empty and the caller turns false
    // into a null variant.
    if (iIndicator == SQL_NULL_DATA) return false;
    // On truncation (SQL_SUCCESS_WITH_INFO) the piece is full but for the terminator; the
    // indicator then tells the whole remaining length, or SQL_NO_TOTAL.
    const size_t iRoom = aPiece.size() - iTerminatorBytes;
    // Example with wide text of 10000 characters (20000 bytes): the first call reports 20000 >
    // 8190 and keeps 8190 bytes, the second reports 11810 and keeps 8190, and the third reports
    // 3620 with SQL_SUCCESS and keeps 3620, giving 20000 bytes in all.
    const size_t iBytes = iIndicator == SQL_NO_TOTAL || static_cast<size_t>(iIndicator) > iRoom
                              ? iRoom
                              : static_cast<size_t>(iIndicator);
    aOut.insert(aOut.end(), aPiece.begin(), aPiece.begin() + static_cast<std::ptrdiff_t>(iBytes));
    // SQL_SUCCESS_WITH_INFO means more data follows, so the loop asks for the next piece.
    if (iRc == SQL_SUCCESS) return true;
  }
}

// A year of 0 leaves the date part at 0, which is how time-only values built in OdbcGetValue come
// through. The fraction is in nanoseconds and becomes milliseconds, so 123456789 gives 123.
TDateTime FromTimestamp(const SQL_TIMESTAMP_STRUCT& ts) {
  TDateTime dDate = 0, dTime = 0;
  if (ts.year != 0 && !TryEncodeDate(ts.year, ts.month, ts.day, dDate))
    throw EDatabaseError("The driver returned an invalid date " + std::to_string(ts.year) + "-" +
                             std::to_string(ts.month) + "-" + std::to_string(ts.day),
                         0, "22007");
  if (!TryEncodeTime(ts.hour, ts.minute, ts.second, static_cast<int>(ts.fraction / 1000000u),
                     dTime))
    throw EDatabaseError("The driver returned an invalid time", 0, "22007");
  // For a negative date the time is subtracted, so dDate -1 and dTime 0.25 give -1.25 rather than
  // -0.75.
  return dDate < 0 ? dDate - dTime : dDate + dTime;
}

// Copies the value's raw bytes and replaces the default SQL_NULL_DATA indicator with 0, marking
// the value as present.
template <typename T>
void PutScalar(TOdbcParamBuffer& buffer, const T& value) {
  buffer.aData.resize(sizeof(T));
  std::memcpy(buffer.aData.data(), &value, sizeof(T));
  buffer.iIndicator = 0;
}

}  // namespace

TFieldType OdbcFieldType(SQLSMALLINT iSqlType, SQLULEN iColumnSize, SQLSMALLINT iDecimalDigits) {
  switch (iSqlType) {
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_GUID: return ftString;
    case SQL_LONGVARCHAR:
    case SQL_WLONGVARCHAR: return ftMemo;
    case SQL_BIT: return ftBoolean;
    case SQL_TINYINT:
    case SQL_SMALLINT: return ftSmallint;
    case SQL_INTEGER: return ftInteger;
    case SQL_BIGINT: return ftLargeint;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE: return ftFloat;
    case SQL_NUMERIC:
    case SQL_DECIMAL:
      // Scale 0 with up to 9 digits fits a 32-bit integer and up to 18 digits fits a 64-bit one.
      // So NUMERIC(10,0) gives ftLargeint, while NUMERIC(10,2) or a reported size of 0 gives
      // ftFloat.
      if (iDecimalDigits == 0 && iColumnSize > 0 && iColumnSize <= 9) return ftInteger;
      if (iDecimalDigits == 0 && iColumnSize > 9 && iColumnSize <= 18) return ftLargeint;
      return ftFloat;
    case SQL_TYPE_DATE:
    case SQL_DATE: return ftDate;
    case SQL_TYPE_TIME:
    case SQL_TIME: return ftTime;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP: return ftDateTime;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY: return ftBlob;
    // Unknown types become ftString, so OdbcGetValue reads them as UTF-16 text.
    default: return ftString;
  }
}

TVariant OdbcGetValue(SQLHSTMT hStmt, SQLUSMALLINT iColumn, TFieldType eType) {
  SQLLEN iIndicator = 0;
  switch (eType) {
    case ftBoolean:
    case ftSmallint:
    case ftInteger:
    case ftLargeint: {
      SQLBIGINT iValue = 0;
      OdbcCheck(SQLGetData(hStmt, iColumn, SQL_C_SBIGINT, &iValue, sizeof iValue, &iIndicator),
                SQL_HANDLE_STMT, hStmt, "read of a column value");
      if (iIndicator == SQL_NULL_DATA) return TVariant::Null();
      // Booleans are read as 64-bit integers too; any nonzero value is true.
      if (eType == ftBoolean) return iValue != 0;
      return static_cast<int64_t>(iValue);
    }
    case ftFloat: {
      double dValue = 0;
      OdbcCheck(SQLGetData(hStmt, iColumn, SQL_C_DOUBLE, &dValue, sizeof dValue, &iIndicator),
                SQL_HANDLE_STMT, hStmt, "read of a column value");
      if (iIndicator == SQL_NULL_DATA) return TVariant::Null();
      return dValue;
    }
    case ftDate:
    case ftTime:
    case ftDateTime: {
      SQL_TIMESTAMP_STRUCT ts{};
      // A time is read into SQL_TIME_STRUCT and copied into the zeroed timestamp, so year 0 and
      // fraction 0 make FromTimestamp produce a time-only value.
      if (eType == ftTime) {
        SQL_TIME_STRUCT t{};
        OdbcCheck(SQLGetData(hStmt, iColumn, SQL_C_TYPE_TIME, &t, sizeof t, &iIndicator),
                  SQL_HANDLE_STMT, hStmt, "read of a column value");
        ts.hour = t.hour;
        ts.minute = t.minute;
        ts.second = t.second;
      } else {
        OdbcCheck(SQLGetData(hStmt, iColumn, SQL_C_TYPE_TIMESTAMP, &ts, sizeof ts, &iIndicator),
                  SQL_HANDLE_STMT, hStmt, "read of a column value");
      }
      if (iIndicator == SQL_NULL_DATA) return TVariant::Null();
      return TVariant::FromDateTime(FromTimestamp(ts));
    }
    default: break;
  }
  // Strings, memos and every other field type fall through to the piecewise reads.
  std::vector<unsigned char> aBytes;
  if (IsBinaryFieldType(eType)) {
    if (!GetPieces(hStmt, iColumn, SQL_C_BINARY, 0, aBytes)) return TVariant::Null();
    return TBytes(aBytes.begin(), aBytes.end());
  }
  // Passing the terminator size keeps it out of each piece; the byte count is then halved into
  // UTF-16 units.
  if (!GetPieces(hStmt, iColumn, SQL_C_WCHAR, sizeof(SQLWCHAR), aBytes)) return TVariant::Null();
  return FromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(aBytes.data()),
                                       aBytes.size() / sizeof(char16_t)));
}

TOdbcParamBuffer OdbcParamBuffer(const TSqlParam& param, bool bLongBinaryAsVarBinary) {
  TOdbcParamBuffer buffer;
  const TVariant& v = param.vValue;
  // A value holding bytes is bound as binary even when the field type is not binary.
  const bool bBinary = IsBinaryFieldType(param.eType) || v.GetKind() == TVariant::Kind::Bytes;
  if (bBinary) {
    buffer.iCType = SQL_C_BINARY;
    buffer.iSqlType = bLongBinaryAsVarBinary ? SQL_VARBINARY : SQL_LONGVARBINARY;
    // A null binary keeps the SQL_NULL_DATA indicator but carries the binary C and SQL types.
    if (v.IsNull()) return buffer;
    // A text handed in for a BLOB keeps its bytes as they are: no code page conversion.
    const TBytes aBytes = v.AsBytes();
    buffer.aData.assign(aBytes.begin(), aBytes.end());
    buffer.iIndicator = static_cast<SQLLEN>(aBytes.size());
    // An empty blob gets indicator 0, column size 1 and, below, one zero byte of data.
    buffer.iColumnSize = std::max<SQLULEN>(aBytes.size(), 1);
    if (buffer.aData.empty()) buffer.aData.push_back(0);  // a valid pointer for an empty value
    return buffer;
  }
  switch (v.GetKind()) {
    // A non-binary null keeps the defaults: SQL_C_CHAR, SQL_VARCHAR, size 1 and SQL_NULL_DATA.
    case TVariant::Kind::Null: return buffer;
    case TVariant::Kind::Bool:
      buffer.iCType = SQL_C_BIT;
      buffer.iSqlType = SQL_BIT;
      PutScalar(buffer, static_cast<unsigned char>(v.AsBoolean() ? 1 : 0));
      return buffer;
    case TVariant::Kind::Int:
      buffer.iCType = SQL_C_SBIGINT;
      buffer.iSqlType = SQL_BIGINT;
      // A signed 64-bit integer has at most 19 digits (9223372036854775807).
      buffer.iColumnSize = 19;
      PutScalar(buffer, static_cast<SQLBIGINT>(v.AsInt64()));
      return buffer;
    case TVariant::Kind::Float:
      buffer.iCType = SQL_C_DOUBLE;
      buffer.iSqlType = SQL_DOUBLE;
      buffer.iColumnSize = 15;
      PutScalar(buffer, v.AsFloat());
      return buffer;
    case TVariant::Kind::DateTime: {
      // Rounding to whole milliseconds first means that a value a floating-point hair below
      // 12:00:00.000 decodes as 12:00:00.000, not 11:59:59.999.
      const TDateTime dt = std::round(v.AsDateTime() * MSecsPerDay) / MSecsPerDay;
      int iYear, iMonth, iDay, iHour, iMin, iSec, iMSec;
      DecodeDate(dt, iYear, iMonth, iDay);
      DecodeTime(dt, iHour, iMin, iSec, iMSec);
      SQL_TIMESTAMP_STRUCT ts{};
      ts.year = static_cast<SQLSMALLINT>(iYear);
      ts.month = static_cast<SQLUSMALLINT>(iMonth);
      ts.day = static_cast<SQLUSMALLINT>(iDay);
      ts.hour = static_cast<SQLUSMALLINT>(iHour);
      ts.minute = static_cast<SQLUSMALLINT>(iMin);
      ts.second = static_cast<SQLUSMALLINT>(iSec);
      // Milliseconds become the nanoseconds ODBC expects, so 123 gives 123000000.
      ts.fraction = static_cast<SQLUINTEGER>(iMSec) * 1000000u;
      buffer.iCType = SQL_C_TYPE_TIMESTAMP;
      buffer.iSqlType = SQL_TYPE_TIMESTAMP;
      // 23 is the length of "yyyy-mm-dd hh:mm:ss.fff", with 3 fraction digits.
      buffer.iColumnSize = 23;
      buffer.iDecimalDigits = 3;
      PutScalar(buffer, ts);
      return buffer;
    }
    case TVariant::Kind::String:
    case TVariant::Kind::Bytes: {
      const std::u16string sWide = ToUtf16(v.AsString());
      buffer.iCType = SQL_C_WCHAR;
      // Example: 4000 UTF-16 units bind as SQL_WVARCHAR, while 4001 bind as SQL_WLONGVARCHAR.
      buffer.iSqlType = sWide.size() > 4000 ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
      buffer.iColumnSize = std::max<SQLULEN>(sWide.size(), 1);
      // The data includes the terminator copied from c_str, but the indicator leaves it out: 3
      // characters give 8 bytes of data and an indicator of 6.
      buffer.aData.resize((sWide.size() + 1) * sizeof(char16_t));
      std::memcpy(buffer.aData.data(), sWide.c_str(), buffer.aData.size());
      buffer.iIndicator = static_cast<SQLLEN>(sWide.size() * sizeof(char16_t));
      return buffer;
    }
  }
  // Any kind not handled above leaves the buffer as a null.
  return buffer;
}
