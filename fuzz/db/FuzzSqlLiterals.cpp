// Any value through the SQL literal builders and back out of SQLite: "select <literal>" on an
// in-memory database gives the value again. Texts come back byte for byte (a zero byte cannot
// stand in SQL text at all and is left out), integers as their decimal text, floats within the
// six decimals they are written with, date-times as the text the builder formats, which SQLite
// itself formats the same from the instant (the built-in forms) and reads as the same instant
// (the ISO form). The first byte chooses the builder and the database type.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/Globals.h"
#include "db/SqlLiterals.h"
#include "platform/datetime/DateTime.h"
#include "platform/errors/Errors.h"
#include "platform/sqlclient/SqlClient.h"

namespace {

constexpr int64_t MIN_DAY = -693593;  // 01.01.0001
constexpr int64_t MAX_DAY = 2958465;  // 31.12.9999
constexpr int64_t MS_PER_DAY = 86400000;
constexpr int64_t JULIAN_DAY_ZERO_MS = 2415018LL * MS_PER_DAY + MS_PER_DAY / 2;  // 30.12.1899

[[noreturn]] void Fail(const std::string& sWhat) {
  std::fprintf(stderr, "%s\n", sWhat.c_str());
  std::abort();
}

ISqlConnection& Database() {
  static const std::unique_ptr<ISqlConnection> s_pDb = [] {
    TSqlConnectParams params;
    params.sClient = "sqlite";
    params.sDatabaseFile = ":memory:";
    params.bCreateDatabase = true;
    return CreateSqlConnection(params);
  }();
  return *s_pDb;
}

// The values of the one row of a select.
std::vector<TVariant> SelectRow(const std::string& sSql) {
  std::unique_ptr<ISqlResult> pResult;
  try {
    pResult = Database().Open(sSql);
  } catch (const Exception& e) {
    Fail("SQLite refuses [" + sSql + "]: " + e.Message());
  }
  if (!pResult->Next()) Fail("no row from [" + sSql + "]");
  std::vector<TVariant> aValues;
  for (size_t i = 0; i < pResult->Columns().size(); ++i)
    aValues.push_back(pResult->Value(static_cast<int>(i)));
  return aValues;
}

std::string SelectText(const std::string& sLiteral) {
  const TVariant v = SelectRow("select " + sLiteral)[0];
  if (v.IsNull()) Fail("[" + sLiteral + "] selects null");
  return v.AsString();
}

template <typename T>
T Take(const uint8_t*& pData, size_t& nSize) {
  T value{};
  const size_t n = nSize < sizeof value ? nSize : sizeof value;
  std::memcpy(&value, pData, n);
  pData += n;
  nSize -= n;
  return value;
}

void CheckText(const std::string& sIn) {
  std::string s;
  for (char c : sIn)
    if (c != '\0') s += c;
  const std::string sLiteral = GSqlTextLiteral(s);
  if (SelectText(sLiteral) != s) Fail("the text literal " + sLiteral + " selects another text");
  // an empty text compares as a blank on Oracle, as itself elsewhere: " (X = <value>) "
  const std::string sCondition = GSqlCondition("X", "=", s);
  const std::string sExpected = s.empty() && iConfDatabaseType == 1 ? " " : s;
  if (SelectText(sCondition.substr(6, sCondition.size() - 8)) != sExpected)
    Fail("the condition" + sCondition + "compares with another text");
  const std::string sField = GSqlFieldLiteral(ftString, TVariant(s));
  if (sField != (s.empty() ? "null" : sLiteral)) Fail("the field literal " + sField + " differs");
}

void CheckInteger(int n, bool bNullIfNotPositive) {
  const std::string sLiteral = GSqlIntLiteral(n, bNullIfNotPositive);
  if (bNullIfNotPositive && n <= 0) {
    if (!SelectRow("select " + sLiteral)[0].IsNull()) Fail(sLiteral + " is no null");
    return;
  }
  const std::vector<TVariant> aRow =
      SelectRow("select " + sLiteral + ", cast(" + sLiteral + " as integer)");
  if (aRow[0].AsString() != std::to_string(n) || aRow[1].AsInteger() != n)
    Fail("the integer literal " + sLiteral + " selects another number than " + std::to_string(n));
}

void CheckFloat(double x) {
  const std::string sLiteral = GSqlFloatLiteral(x);
  const std::vector<TVariant> aRow =
      SelectRow("select " + sLiteral + ", cast(" + sLiteral + " as real)");
  const double dBack = std::strtod(aRow[0].AsString().c_str(), nullptr);
  if (!std::isfinite(x)) {
    if (std::isnan(x) != std::isnan(dBack) || (std::isinf(x) && dBack != x))
      Fail("the float literal " + sLiteral + " of a value that is no number reads back otherwise");
    return;
  }
  // six decimals, rounded: half a millionth off at most, and what SQLite's own reading adds
  const double dTolerance = 5e-7 * (1 + 1e-9) + std::fabs(x) * 1e-14;
  if (std::fabs(dBack - x) > dTolerance || std::fabs(aRow[1].AsFloat() - x) > dTolerance) {
    char acValue[64];
    std::snprintf(acValue, sizeof acValue, "%.17g", x);
    Fail("the float literal " + sLiteral + " selects another number than " + acValue);
  }
}

// A date-time of whole milliseconds: day and time of day as the system composes them.
void CheckDateTime(int64_t iDay, int64_t iMs, std::string sFormat) {
  std::erase(sFormat, '\0');
  const TDateTime dt =
      ComposeDateTime(static_cast<double>(iDay), static_cast<double>(iMs) / MSecsPerDay);
  g_Qalmo.DateTimeFormat = sFormat;
  std::string sText, sLiteral;
  try {
    sText = GDateTimeToSql(dt);
    sLiteral = GSqlDateLiteral(dt);
  } catch (const EConvertError&) {
    Fail("a date-time in the years 1 to 9999 is refused");
  }
  if (GSqlFieldLiteral(ftDateTime, TVariant::FromDateTime(dt)) != sLiteral)
    Fail("the field literal of a date-time differs from " + sLiteral);
  g_Qalmo.DateTimeFormat.clear();
  if (SelectText(sLiteral) != sText)
    Fail("the date-time literal " + sLiteral + " selects another text");
  if (!sFormat.empty()) return;
  const std::string sJulian =
      std::to_string(JULIAN_DAY_ZERO_MS + iDay * MS_PER_DAY + iMs) + " / 86400000.0";
  const bool bIso = iConfDatabaseType != 1;
  const std::vector<TVariant> aRow = SelectRow(
      "select strftime('" + std::string(bIso ? "%Y-%m-%dT%H:%M:%f" : "%d.%m.%Y %H:%M:%S") + "', " +
      sJulian + ", 'julianday'), cast(round(julianday(" + sLiteral + ") * 86400000) as integer)");
  if (aRow[0].AsString() != sText)
    Fail("the date-time literal " + sLiteral + " is not SQLite's " + aRow[0].AsString());
  if (bIso && aRow[1].AsString() != std::to_string(JULIAN_DAY_ZERO_MS + iDay * MS_PER_DAY + iMs))
    Fail("SQLite reads the date-time literal " + sLiteral + " as another instant");
}

// Any double as a date-time: a value outside the years 1 to 9999 (or no number) is refused
// with EConvertError, any other gives a literal that selects its text.
void CheckAnyDateTime(double dt) {
  std::string sText;
  try {
    sText = GDateTimeToSql(dt);
  } catch (const EConvertError&) {
    return;
  }
  if (SelectText(GSqlDateLiteral(dt)) != sText) Fail("a date-time literal selects another text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  if (nSize == 0) return 0;
  static const int aiTypes[] = {0, 2, 1, 0};
  iConfDatabaseType = aiTypes[pData[0] >> 4 & 3];
  g_Qalmo.DateTimeFormat.clear();
  const int iBuilder = pData[0] & 0x0F;
  ++pData;
  --nSize;
  switch (iBuilder % 6) {
    case 0: CheckText(std::string(reinterpret_cast<const char*>(pData), nSize)); break;
    case 1: CheckInteger(Take<int32_t>(pData, nSize), (iBuilder & 8) != 0); break;
    case 2: CheckFloat(Take<double>(pData, nSize)); break;
    case 3:
    case 4: {
      const uint64_t iDay = Take<uint64_t>(pData, nSize);
      const uint32_t iMs = Take<uint32_t>(pData, nSize);
      // the rest, when there is one, is a date-time pattern of the settings file
      CheckDateTime(MIN_DAY + static_cast<int64_t>(iDay % (MAX_DAY - MIN_DAY + 1)),
                    iMs % MS_PER_DAY,
                    iBuilder % 6 == 4 ? std::string(reinterpret_cast<const char*>(pData), nSize)
                                      : std::string());
      break;
    }
    case 5: CheckAnyDateTime(Take<double>(pData, nSize)); break;
  }
  return 0;
}
