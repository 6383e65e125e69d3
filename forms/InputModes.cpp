#include "forms/InputModes.h"

#include <cmath>
#include <cstdio>

#include "common/DateTexts.h"
#include "platform/datetime/DateTime.h"
#include "platform/errors/Errors.h"
#include "platform/text/Text.h"

bool g_bHoursDecimal = false;
int g_iHourSecondsMode = 0;

namespace {

// A double holds 15 significant digits; a number with more before the point would show digits
// that nobody typed (1e308 as a text of 309 digits), so it is refused rather than shown.
constexpr double DECIMAL_LIMIT = 1e15;

std::string FormatDecimals(const std::string& sText, int iDecimals) {
  const double dValue = StrToFloat(sText);
  if (!(std::fabs(dValue) < DECIMAL_LIMIT))
    throw EConvertError("'" + Trim(sText) +
                        Cp1252("' ist zu groß: höchstens 15 Stellen vor dem Komma sind möglich"));
  // snprintf cuts what does not fit; 400 characters hold every double below the limit with
  // 60 decimals.
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*f", iDecimals, dValue);
  std::string s = buf;
  // The process's decimal separator, not the C locale's.
  const char cSep = FormatSettings().DecimalSeparator;
  for (char& c : s)
    if (c == '.') c = cSep;
  return s;
}

}  // namespace

std::string GNormaliseInput(int iMode, const std::string& sText, int iDecimals) {
  switch (iMode) {
    case INPUT_HOURS: {
      const int iSeconds = static_cast<int>(GHourStrToSec(sText, false, g_bHoursDecimal));
      return GSecToHourStr(iSeconds, 5, "", g_bHoursDecimal, g_iHourSecondsMode);
    }
    case INPUT_DATE: return GDateInput(sText, Date());
    case INPUT_INTEGER: return IntToStr(StrToInt(sText));
    case INPUT_DECIMAL: return FormatDecimals(sText, iDecimals);
    default: return sText;
  }
}

char GInputModeKey(int iMode, char c) { return iMode == INPUT_DECIMAL && c == ',' ? '.' : c; }
