#include "console/TestClock.h"

#include <cstdlib>
#include <string>

#include "platform/datetime/DateTime.h"
#include "platform/text/Text.h"

void GConsoleTestClock() {
  const char* pszValue = std::getenv("VELQOR_TODAY");
  if (pszValue == nullptr) return;
  const std::string sValue = pszValue;
  int iYear = 0, iMonth = 0, iDay = 0;
  TDateTime dDay = 0.0;
  if (sValue.size() != 10 || sValue[4] != '-' || sValue[7] != '-' ||
      !TryStrToInt(sValue.substr(0, 4), iYear) || !TryStrToInt(sValue.substr(5, 2), iMonth) ||
      !TryStrToInt(sValue.substr(8, 2), iDay) || !TryEncodeDate(iYear, iMonth, iDay, dDay))
    return;
  const TDateTime dNow = dDay + TimeOf(Now());
  SetClock([dNow] { return dNow; });
}
