// Pattern formatting of date-time values.
//
// Pattern letters are read without regard to case. Which meaning "m" has depends on the last
// letter group before it (literals in between do not count): after "h" it is minutes.

#include "platform/datetime/DateTime.h"

#include "platform/datetime/DateTimeParts.h"

#include <algorithm>
#include <cstdio>

namespace {

class CDateTimeFormatter {
public:
  explicit CDateTimeFormatter(TDateTime dt) : m_Settings(FormatSettings()) {
    const TDateTimeParts parts = SplitDateTime(dt);
    DaysToDate(parts.iDays, m_iYear, m_iMonth, m_iDay);
    int64_t ms = parts.iMSecs;
    m_iMSec = static_cast<int>(ms % 1000);
    m_iSec = static_cast<int>(ms / 1000 % 60);
    m_iMin = static_cast<int>(ms / 60000 % 60);
    m_iHour = static_cast<int>(ms / 3600000);
    m_iDayOfWeek = DayOfWeek(dt);
    m_bMidnight = parts.iMSecs == 0;
  }

  std::string Format(std::string_view sPattern, int iDepth = 0) {
    std::string sOut;
    // Named formats may refer to each other; a depth limit keeps a pattern like c in
    // ShortDateFormat from recursing without end.
    if (iDepth > 2) return sOut;
    const bool b12Hour = Uses12Hour(sPattern);
    char cLast = 0;
    size_t i = 0;
    while (i < sPattern.size()) {
      const char c = sPattern[i];
      const char u = Upper(c);
      const size_t n = RunLength(sPattern, i);
      switch (u) {
        case 'Y':
          sOut += n <= 2 ? Pad(m_iYear % 100, 2) : Pad(m_iYear, 4);
          i += n;
          break;
        case 'M':
          if (cLast == 'H') {
            sOut += n == 1 ? std::to_string(m_iMin) : Pad(m_iMin, 2);
            i += std::min<size_t>(n, 2);
          } else {
            if (n == 1)
              sOut += std::to_string(m_iMonth);
            else if (n == 2)
              sOut += Pad(m_iMonth, 2);
            else if (n == 3)
              sOut += MonthName(m_Settings.ShortMonthNames);
            else
              sOut += MonthName(m_Settings.LongMonthNames);
            i += std::min<size_t>(n, 4);
          }
          break;
        case 'D':
          if (n == 1)
            sOut += std::to_string(m_iDay);
          else if (n == 2)
            sOut += Pad(m_iDay, 2);
          else if (n == 3)
            sOut += m_Settings.ShortDayNames[static_cast<size_t>(m_iDayOfWeek - 1)];
          else if (n == 4)
            sOut += m_Settings.LongDayNames[static_cast<size_t>(m_iDayOfWeek - 1)];
          else if (n == 5)
            sOut += Format(m_Settings.ShortDateFormat, iDepth + 1);
          else
            sOut += Format(m_Settings.LongDateFormat, iDepth + 1);
          i += std::min<size_t>(n, 6);
          break;
        case 'H': {
          int iHour = m_iHour;
          if (b12Hour) iHour = iHour % 12 == 0 ? 12 : iHour % 12;
          sOut += n == 1 ? std::to_string(iHour) : Pad(iHour, 2);
          i += std::min<size_t>(n, 2);
          break;
        }
        case 'N':
          sOut += n == 1 ? std::to_string(m_iMin) : Pad(m_iMin, 2);
          i += std::min<size_t>(n, 2);
          break;
        case 'S':
          sOut += n == 1 ? std::to_string(m_iSec) : Pad(m_iSec, 2);
          i += std::min<size_t>(n, 2);
          break;
        case 'Z':
          sOut += n < 3 ? std::to_string(m_iMSec) : Pad(m_iMSec, 3);
          i += std::min<size_t>(n, 3);
          break;
        case 'T':
          sOut +=
              Format(n == 1 ? m_Settings.ShortTimeFormat : m_Settings.LongTimeFormat, iDepth + 1);
          i += std::min<size_t>(n, 2);
          break;
        case 'C':
          sOut += Format(m_Settings.ShortDateFormat, iDepth + 1);
          if (!m_bMidnight) sOut += " " + Format(m_Settings.LongTimeFormat, iDepth + 1);
          i += 1;
          break;
        case 'A': i += AmPm(sPattern, i, sOut); break;
        case '/':
          sOut += m_Settings.DateSeparator;
          i += 1;
          break;
        case ':':
          sOut += m_Settings.TimeSeparator;
          i += 1;
          break;
        case '\'':
        case '"': {
          const size_t iEnd = sPattern.find(c, i + 1);
          const size_t iStop = iEnd == std::string_view::npos ? sPattern.size() : iEnd;
          sOut += sPattern.substr(i + 1, iStop - i - 1);
          i = iEnd == std::string_view::npos ? sPattern.size() : iEnd + 1;
          break;
        }
        default:
          sOut += c;
          i += 1;
          break;
      }
      if (u >= 'A' && u <= 'Z') cLast = u;
    }
    return sOut;
  }

private:
  static char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

  static size_t RunLength(std::string_view s, size_t i) {
    size_t n = 1;
    while (i + n < s.size() && Upper(s[i + n]) == Upper(s[i])) ++n;
    return n;
  }

  static std::string Pad(int iValue, int iWidth) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", iWidth, iValue);
    return buf;
  }

  static bool StartsWithNoCase(std::string_view s, size_t i, std::string_view sWhat) {
    if (s.size() - i < sWhat.size()) return false;
    for (size_t k = 0; k < sWhat.size(); ++k)
      if (Upper(s[i + k]) != Upper(sWhat[k])) return false;
    return true;
  }

  // "am/pm" and "a/p" switch the hours of the whole pattern to the 12-hour clock.
  static bool Uses12Hour(std::string_view s) {
    for (size_t i = 0; i < s.size(); ++i)
      if (StartsWithNoCase(s, i, "am/pm") || StartsWithNoCase(s, i, "a/p")) return true;
    return false;
  }

  size_t AmPm(std::string_view s, size_t i, std::string& sOut) const {
    const bool bPm = m_iHour >= 12;
    if (StartsWithNoCase(s, i, "am/pm")) {
      sOut += bPm ? "pm" : "am";
      return 5;
    }
    if (StartsWithNoCase(s, i, "a/p")) {
      sOut += bPm ? 'p' : 'a';
      return 3;
    }
    sOut += s[i];
    return 1;
  }

  std::string MonthName(const std::array<std::string, 12>& names) const {
    return m_iMonth >= 1 ? names[static_cast<size_t>(m_iMonth - 1)] : std::string();
  }

  const TFormatSettings& m_Settings;
  int m_iYear = 0, m_iMonth = 0, m_iDay = 0;
  int m_iHour = 0, m_iMin = 0, m_iSec = 0, m_iMSec = 0;
  int m_iDayOfWeek = 1;
  bool m_bMidnight = true;
};

}  // namespace

std::string FormatDateTime(std::string_view sPattern, TDateTime dt) {
  CDateTimeFormatter formatter(dt);
  return formatter.Format(sPattern.empty() ? std::string_view("c") : sPattern);
}

std::string DateToStr(TDateTime dt) { return FormatDateTime(FormatSettings().ShortDateFormat, dt); }
std::string TimeToStr(TDateTime dt) { return FormatDateTime(FormatSettings().LongTimeFormat, dt); }
std::string DateTimeToStr(TDateTime dt) { return FormatDateTime("c", dt); }
