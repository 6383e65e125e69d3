#include "db/SqlLiterals.h"

#include <charconv>
#include <vector>

#include "common/Globals.h"
#include "common/Host.h"
#include "common/Translation.h"
#include "log/MessageBox.h"
#include "platform/datetime/DateTime.h"
#include "platform/errors/Errors.h"
#include "platform/text/Text.h"

namespace {

constexpr const char* SQL_FORMAT_MSSQL = "yyyy-mm-dd'T'hh:nn:ss.zzz";
constexpr const char* SQL_FORMAT_ORACLE = "dd.mm.yyyy hh:nn:ss";

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// "%lf" of the original, but independent of the C locale's decimal point.
std::string FixedSix(double x) {
  char aBuffer[400];
  auto result = std::to_chars(aBuffer, aBuffer + sizeof(aBuffer), x, std::chars_format::fixed, 6);
  if (result.ec != std::errc()) return "0.000000";
  return std::string(aBuffer, result.ptr);
}

std::string Condition(const std::string& sColumn, const std::string& sOperator,
                      const std::string& sValue) {
  return " (" + sColumn + " " + sOperator + " " + sValue + ") ";
}

bool IsDateTimeType(TFieldType eType) {
  return eType == ftDate || eType == ftTime || eType == ftDateTime || eType == ftTimeStamp ||
         eType == ftOraTimeStamp;
}

bool IsSqlSeparator(char c) {
  return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' ';
}

// SQL_FORMAT_MSSQL written directly: a save formats one per audit row, and the pattern
// formatter costs more than the rest of the row's text. Decoding splits the value as the
// formatter does; a value outside the years 1 to 9999 is left to the formatter.
std::string MssqlDateTime(TDateTime dt) {
  int iYear, iMonth, iDay, iHour, iMin, iSec, iMSec;
  DecodeDate(dt, iYear, iMonth, iDay);
  if (iYear == 0) return FormatDateTime(SQL_FORMAT_MSSQL, dt);
  DecodeTime(dt, iHour, iMin, iSec, iMSec);
  char aText[23];
  char* p = aText;
  PutDigits(p, iYear, 4);
  *p++ = '-';
  PutDigits(p, iMonth, 2);
  *p++ = '-';
  PutDigits(p, iDay, 2);
  *p++ = 'T';
  PutDigits(p, iHour, 2);
  *p++ = ':';
  PutDigits(p, iMin, 2);
  *p++ = ':';
  PutDigits(p, iSec, 2);
  *p++ = '.';
  PutDigits(p, iMSec, 3);
  return std::string(aText, sizeof aText);
}

}  // namespace

std::string GDateTimeToSql(TDateTime dt) {
  if (!g_Qalmo.DateTimeFormat.empty()) return FormatDateTime(g_Qalmo.DateTimeFormat, dt);
  switch (iConfDatabaseType) {
    case 0:
    case 2: return MssqlDateTime(dt);
    case 1: return FormatDateTime(SQL_FORMAT_ORACLE, dt);
    default: GMessageBox("Variable iConfDatabaseType falsch konfiguriert!", 0x40); return "";
  }
}

// The built-in forms never hold a quote, but a DateTimeFormat from the settings file may make
// one (a quoted literal); doubled, it stays inside the literal instead of ending it.
std::string GDateTimeToSqlQuoted(TDateTime dt) {
  return "'" + GStrReplace(GDateTimeToSql(dt), "'", "''") + "'";
}

std::string GSqlIntLiteral(int n, bool bNullIfNotPositive) {
  if (bNullIfNotPositive && n <= 0) return "null";
  return Quoted(IntToStr(n));
}

std::string GSqlFloatLiteral(double x) { return Quoted(FixedSix(x)); }

std::string GSqlDateLiteral(TDateTime dt) { return GDateTimeToSqlQuoted(dt); }

std::string GSqlTextLiteral(const std::string& s) { return Quoted(GStrReplace(s, "'", "''")); }

std::string GSqlFieldLiteral(TFieldType eType, const TVariant& vValue) {
  if (vValue.IsNull()) return "null";
  std::string sText = vValue.AsString();
  if (sText.empty()) return "null";
  if (IsDateTimeType(eType)) return GDateTimeToSqlQuoted(vValue.AsDateTime());
  return GSqlTextLiteral(sText);
}

std::string GSqlCondition(const std::string& sColumn, const std::string& sOperator, double dValue) {
  return Condition(sColumn, sOperator, Quoted(FixedSix(dValue)));
}

std::string GSqlCondition(const std::string& sColumn, const std::string& sOperator,
                          const std::string& sValue) {
  if (iConfDatabaseType == 1 && sValue.empty()) return Condition(sColumn, sOperator, "' '");
  return Condition(sColumn, sOperator, GSqlTextLiteral(sValue));
}

std::string GSqlCondition(const std::string& sColumn, const std::string& sOperator,
                          const char* pszValue) {
  return GSqlCondition(sColumn, sOperator, std::string(pszValue ? pszValue : ""));
}

std::string GSqlCondition(const std::string& sColumn, const std::string& sOperator,
                          TVarDateTime dtValue) {
  return Condition(sColumn, sOperator, GDateTimeToSqlQuoted(dtValue.dValue));
}

std::string GSqlCondition(const std::string& sColumn, const std::string& sOperator, int iValue) {
  return Condition(sColumn, sOperator, Quoted(IntToStr(iValue)));
}

std::string GSqlExtractTableName(const std::string& sSql) {
  const std::string sUpper = UpperCase(sSql);
  std::vector<std::string> aTokens;
  std::string sToken;
  for (char c : sUpper) {
    if (IsSqlSeparator(c)) {
      if (!sToken.empty()) aTokens.push_back(std::move(sToken));
      sToken.clear();
    } else {
      sToken += c;
    }
  }
  if (!sToken.empty()) aTokens.push_back(std::move(sToken));

  for (size_t i = 0; i < aTokens.size(); ++i) {
    if (aTokens[i].find("FROM") == std::string::npos) continue;
    if (i + 1 < aTokens.size()) return aTokens[i + 1];
    break;
  }
  throw Exception("GSqlExtractTableName: " + GTranslate(Cp1252("Kein Tabellenname gefunden in:")) +
                  " " + sUpper);
}

std::string GSqlQuoteName(const std::string& sName) {
  if (iConfDatabaseType > 2) return sName;
  return "\"" + GStrReplace(sName, "\"", "\"\"") + "\"";
}
