#include "platform/sqlclient/IsoDateTime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Reads exactly iDigits decimal digits at iPos; false when any is missing.
bool ReadDigits(std::string_view s, size_t& iPos, size_t iDigits, int& iValue) {
  if (iPos + iDigits > s.size()) return false;
  iValue = 0;
  for (size_t i = 0; i < iDigits; ++i) {
    const char c = s[iPos + i];
    if (c < '0' || c > '9') return false;
    iValue = iValue * 10 + (c - '0');
  }
  iPos += iDigits;
  return true;
}

bool Expect(std::string_view s, size_t& iPos, char c) {
  if (iPos >= s.size() || s[iPos] != c) return false;
  ++iPos;
  return true;
}

}  // namespace

std::string FormatIsoDateTime(TDateTime dt) {
  // Round to whole milliseconds first, so that 23:59:59.9996 moves to the next day instead of
  // printing a 1000th millisecond.
  const double dMs = std::round(dt * MSecsPerDay);
  const TDateTime dRounded = dMs / MSecsPerDay;
  int iYear, iMonth, iDay, iHour, iMin, iSec, iMSec;
  DecodeDate(dRounded, iYear, iMonth, iDay);
  DecodeTime(dRounded, iHour, iMin, iSec, iMSec);
  char aBuf[32];
  std::snprintf(aBuf, sizeof aBuf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", iYear, iMonth, iDay, iHour,
                iMin, iSec, iMSec);
  return aBuf;
}

bool TryParseIsoDateTime(std::string_view sText, TDateTime& dt) {
  size_t i = 0;
  int iYear, iMonth, iDay, iHour = 0, iMin = 0, iSec = 0, iMSec = 0;
  if (!ReadDigits(sText, i, 4, iYear) || !Expect(sText, i, '-') ||
      !ReadDigits(sText, i, 2, iMonth) || !Expect(sText, i, '-') || !ReadDigits(sText, i, 2, iDay))
    return false;
  if (i < sText.size()) {
    if (sText[i] != 'T' && sText[i] != ' ') return false;
    ++i;
    if (!ReadDigits(sText, i, 2, iHour) || !Expect(sText, i, ':') || !ReadDigits(sText, i, 2, iMin))
      return false;
    if (i < sText.size()) {
      if (!Expect(sText, i, ':') || !ReadDigits(sText, i, 2, iSec)) return false;
      if (i < sText.size()) {
        if (!Expect(sText, i, '.')) return false;
        // Any number of fraction digits; the milliseconds are its first three, rounded by the
        // fourth.
        double dScale = 100.0, dMs = 0.0;
        const size_t iStart = i;
        while (i < sText.size() && sText[i] >= '0' && sText[i] <= '9') {
          dMs += (sText[i] - '0') * dScale;
          dScale /= 10.0;
          ++i;
        }
        if (i == iStart || i != sText.size()) return false;
        // Clamped rather than carried: a 1000th millisecond is not worth a date roll-over.
        iMSec = std::min(999, static_cast<int>(std::lround(dMs)));
      }
    }
  }
  TDateTime dDate, dTime;
  if (!TryEncodeDate(iYear, iMonth, iDay, dDate) || !TryEncodeTime(iHour, iMin, iSec, iMSec, dTime))
    return false;
  // Before 30 December 1899 the day count is negative and the time still counts away from
  // zero, as the platform composes such values.
  dt = dDate < 0 ? dDate - dTime : dDate + dTime;
  return true;
}
