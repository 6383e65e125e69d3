// Reading dates and times typed by people: numbers separated by the process's separators.

#include "platform/datetime/DateTime.h"

#include "platform/errors/Errors.h"

#include <cmath>

namespace {

// A cursor over the text; every Scan... skips blanks first, as typed input has them.
class CScanner {
public:
  explicit CScanner(std::string_view s) : m_s(s) {}

  void SkipBlanks() {
    while (m_i < m_s.size() && m_s[m_i] == ' ') ++m_i;
  }
  bool AtEnd() {
    SkipBlanks();
    return m_i >= m_s.size();
  }
  bool ScanChar(char c) {
    SkipBlanks();
    if (m_i < m_s.size() && m_s[m_i] == c) {
      ++m_i;
      return true;
    }
    return false;
  }
  // 1 to iMaxDigits digits; the number of digits read goes to iDigits.
  bool ScanNumber(int& iValue, int& iDigits, int iMaxDigits = 4) {
    SkipBlanks();
    iValue = 0;
    iDigits = 0;
    while (m_i < m_s.size() && m_s[m_i] >= '0' && m_s[m_i] <= '9' && iDigits < iMaxDigits) {
      iValue = iValue * 10 + (m_s[m_i++] - '0');
      ++iDigits;
    }
    return iDigits > 0;
  }
  size_t Position() const { return m_i; }
  std::string_view Rest() const { return m_s.substr(m_i); }

private:
  std::string_view m_s;
  size_t m_i = 0;
};

enum class TDateOrder { DMY, MDY, YMD };

TDateOrder OrderOf(const std::string& sFormat) {
  for (char c : sFormat) {
    switch (c) {
      case 'd':
      case 'D': return TDateOrder::DMY;
      case 'm':
      case 'M': return TDateOrder::MDY;
      case 'y':
      case 'Y': return TDateOrder::YMD;
      default: break;
    }
  }
  return TDateOrder::DMY;
}

int CompleteTwoDigitYear(int iYear) {
  const int iWindow = FormatSettings().TwoDigitYearCenturyWindow;
  const int iCenturyBase = YearOf(Date()) - iWindow;
  iYear += iCenturyBase / 100 * 100;
  if (iWindow > 0 && iYear < iCenturyBase) iYear += 100;
  return iYear;
}

bool ScanDate(CScanner& scan, TDateTime& dt) {
  const TFormatSettings& fs = FormatSettings();
  int n1, n2, n3 = 0, d1, d2, d3 = 0;
  if (!scan.ScanNumber(n1, d1) || !scan.ScanChar(fs.DateSeparator) || !scan.ScanNumber(n2, d2))
    return false;
  // a separator after the second number must be followed by the year ("5.3." is no date)
  const bool bThree = scan.ScanChar(fs.DateSeparator);
  if (bThree && !scan.ScanNumber(n3, d3)) return false;
  int iYear, iMonth, iDay, iYearDigits;
  const TDateOrder order = OrderOf(fs.ShortDateFormat);
  if (!bThree) {
    iYear = YearOf(Date());
    iYearDigits = 4;
    if (order == TDateOrder::DMY) {
      iDay = n1;
      iMonth = n2;
    } else {
      iMonth = n1;
      iDay = n2;
    }
  } else if (order == TDateOrder::DMY) {
    iDay = n1;
    iMonth = n2;
    iYear = n3;
    iYearDigits = d3;
  } else if (order == TDateOrder::MDY) {
    iMonth = n1;
    iDay = n2;
    iYear = n3;
    iYearDigits = d3;
  } else {
    iYear = n1;
    iYearDigits = d1;
    iMonth = n2;
    iDay = n3;
  }
  if (iYearDigits <= 2) iYear = CompleteTwoDigitYear(iYear);
  return TryEncodeDate(iYear, iMonth, iDay, dt);
}

bool ScanTime(CScanner& scan, TDateTime& dt) {
  const TFormatSettings& fs = FormatSettings();
  int iHour, iMin, iSec = 0, iMSec = 0, nd;
  if (!scan.ScanNumber(iHour, nd, 2) || !scan.ScanChar(fs.TimeSeparator) ||
      !scan.ScanNumber(iMin, nd, 2))
    return false;
  if (scan.ScanChar(fs.TimeSeparator)) {
    if (!scan.ScanNumber(iSec, nd, 2)) return false;
    if (scan.ScanChar(fs.DecimalSeparator)) {
      if (!scan.ScanNumber(iMSec, nd, 3)) return false;
      for (; nd < 3; ++nd) iMSec *= 10;  // ".5" is half a second
    }
  }
  return TryEncodeTime(iHour, iMin, iSec, iMSec, dt);
}

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

}  // namespace

bool TryStrToDate(std::string_view s, TDateTime& dt) {
  CScanner scan(s);
  TDateTime d;
  if (!ScanDate(scan, d) || !scan.AtEnd()) return false;
  dt = d;
  return true;
}

TDateTime StrToDate(std::string_view s) {
  TDateTime dt;
  if (!TryStrToDate(s, dt)) throw EConvertError(Quoted(s) + Cp1252(" ist kein gültiges Datum"));
  return dt;
}

bool TryStrToTime(std::string_view s, TDateTime& dt) {
  CScanner scan(s);
  TDateTime t;
  if (!ScanTime(scan, t) || !scan.AtEnd()) return false;
  dt = t;
  return true;
}

TDateTime StrToTime(std::string_view s) {
  TDateTime dt;
  if (!TryStrToTime(s, dt)) throw EConvertError(Quoted(s) + Cp1252(" ist keine gültige Uhrzeit"));
  return dt;
}

bool TryStrToDateTime(std::string_view s, TDateTime& dt) {
  CScanner scan(s);
  TDateTime d;
  if (ScanDate(scan, d)) {
    if (scan.AtEnd()) {
      dt = d;
      return true;
    }
    TDateTime t;
    if (!ScanTime(scan, t) || !scan.AtEnd()) return false;
    dt = ComposeDateTime(d, t);
    return true;
  }
  return TryStrToTime(s, dt);
}

TDateTime StrToDateTime(std::string_view s) {
  TDateTime dt;
  if (!TryStrToDateTime(s, dt))
    throw EConvertError(Quoted(s) + Cp1252(" ist kein gültiges Datum und Uhrzeit"));
  return dt;
}
