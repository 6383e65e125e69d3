#include "forms/InputModes.h"

#include <cstdio>

#include "common/DateTexts.h"
#include "platform/datetime/DateTime.h"
#include "platform/text/Text.h"

bool g_bHoursDecimal = false;
int g_iHourSecondsMode = 0;

namespace {

std::string FormatDecimals(double dValue, int iDecimals) {
  // snprintf cuts what does not fit; 400 characters hold every double with 60 decimals.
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
    case INPUT_DECIMAL: return FormatDecimals(StrToFloat(sText), iDecimals);
    default: return sText;
  }
}

char GInputModeKey(int iMode, char c) { return iMode == INPUT_DECIMAL && c == ',' ? '.' : c; }
