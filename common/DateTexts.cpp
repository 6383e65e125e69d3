#include "common/DateTexts.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/errors/Errors.h"
#include "platform/text/Text.h"

const std::string g_asWeekdayShort[7] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
const std::string g_asWeekdayLong[7] = {"Montag",  "Dienstag", "Mittwoch", "Donnerstag",
                                        "Freitag", "Samstag",  "Sonntag"};

namespace {

constexpr const char* DATE_FORMAT = "dd.mm.yyyy";
constexpr const char* DATETIME_FORMAT = "dd.mm.yyyy hh:nn:ss";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Splits at any of the separator characters and drops empty pieces, so that "7::30" reads
// as "7" and "30" and "5." as "5" alone.
std::vector<std::string> Tokens(const std::string& s, std::string_view sSeparators, size_t nMax) {
  std::vector<std::string> as;
  size_t i = 0;
  while (i < s.size() && as.size() < nMax) {
    while (i < s.size() && sSeparators.find(s[i]) != std::string_view::npos) ++i;
    const size_t iStart = i;
    while (i < s.size() && sSeparators.find(s[i]) == std::string_view::npos) ++i;
    if (i > iStart) as.push_back(s.substr(iStart, i - iStart));
  }
  return as;
}

// Reads three integers separated by cSep, as a scanf("%d<sep>%d<sep>%d") would: blanks before
// a number and a sign are allowed, anything after the third number is ignored. Values beyond
// the 32-bit range saturate (they then make no valid date).
bool ScanThree(std::string_view s, char cSep, int aiValues[3]) {
  size_t i = 0;
  for (int k = 0; k < 3; ++k) {
    if (k > 0) {
      if (i >= s.size() || s[i] != cSep) return false;
      ++i;
    }
    while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
    size_t iNum = i;
    if (iNum < s.size() && (s[iNum] == '+' || s[iNum] == '-')) ++iNum;
    if (iNum >= s.size() || !IsDigit(s[iNum])) return false;
    size_t iEnd = iNum;
    while (iEnd < s.size() && IsDigit(s[iEnd])) ++iEnd;
    aiValues[k] = LeadingInt(s.substr(i, iEnd - i));
    i = iEnd;
  }
  return true;
}

std::string ReplaceAll(const std::string& s, std::string_view sFrom, std::string_view sTo) {
  std::string sResult;
  size_t iPos = 0;
  for (size_t iHit; (iHit = s.find(sFrom, iPos)) != std::string::npos; iPos = iHit + sFrom.size())
    sResult.append(s, iPos, iHit - iPos).append(sTo);
  return sResult.append(s, iPos);
}

// The slash (m/d/y) and hyphen (y-m-d) forms. Returns true with the result when the numbers
// form a date; otherwise checks the whole text with the date parser, whose failure is the
// caller's conversion error, and returns false so that the general rules go on.
bool TrySeparatedForm(const std::string& sText, char cSep, std::string& sResult) {
  const std::string_view sScan = std::string_view(sText).substr(0, DATEINPUT_SCANLEN);
  int ai[3] = {0, 0, 0};
  TDateTime dt = 0;
  if (ScanThree(sScan, cSep, ai)) {
    const bool bSlash = cSep == '/';
    const int iYear = ai[bSlash ? 2 : 0], iMonth = ai[bSlash ? 0 : 1], iDay = ai[bSlash ? 1 : 2];
    if (TryEncodeDate(iYear, iMonth, iDay, dt)) {
      sResult = FormatDateTime(bSlash ? DATE_FORMAT : DATETIME_FORMAT, dt);
      return true;
    }
  }
  StrToDate(sText);
  return false;
}

std::string WithDot(const std::string& s) { return (!s.empty() && s.back() == '.') ? s : s + "."; }

}  // namespace

std::string GSecToHourStr(int iSeconds, int iWidth, const std::string& sPadText, bool bDecimal,
                          int iSecondsMode) {
  // C++ division truncates toward zero, as the rule wants; rest and minutes keep the sign.
  const int q = iSeconds / 60;
  const int r = iSeconds - 60 * q;
  const int h = q / 60;
  const int m = q - 60 * h;
  const bool bShowSeconds = !bDecimal && (iSecondsMode == 1 || (iSecondsMode == 0 && r != 0));
  const bool bNegative = q < 0 || (q == 0 && r < 0 && bShowSeconds);
  const char* pszSign = bNegative ? "-" : "";
  char szBuf[48];
  if (bDecimal) {
    const double dHundredths = m * 100.0 * (1.0 / 60.0) + (iSeconds >= 0 ? 0.5 : -0.5);
    const int u = static_cast<int>(std::trunc(dHundredths));
    std::snprintf(szBuf, sizeof szBuf, "%s%d.%02d", pszSign, std::abs(h), std::abs(u));
  } else {
    std::snprintf(szBuf, sizeof szBuf, "%s%d:%02d", pszSign, std::abs(h), std::abs(m));
  }
  std::string sText = szBuf;
  if (bShowSeconds) {
    std::snprintf(szBuf, sizeof szBuf, ":%02d", std::abs(r));
    sText += szBuf;
  }
  const int64_t nShort = static_cast<int64_t>(iWidth) - static_cast<int64_t>(sText.size());
  if (nShort <= 0 || sPadText.empty()) return sText;
  std::string sPad;
  sPad.reserve(static_cast<size_t>(nShort) * sPadText.size());
  for (int64_t i = 0; i < nShort; ++i) sPad += sPadText;
  return sPad + sText;
}

double GHourStrToSec(const std::string& sText, bool bAsHours, bool bDecimalDefault) {
  std::string s = Trim(sText);
  if (s.size() > HOURSTR_MAXLEN) return 0;
  bool bNegative = false;
  if (!s.empty() && s[0] == '-') {
    bNegative = true;
    s.erase(0, 1);
  }
  if (!s.empty() && (s[0] == ',' || s[0] == '.' || s[0] == ':')) s.insert(0, "0");

  bool bDecimal = bDecimalDefault;
  std::vector<std::string> asTokens;
  if (s.find_first_of(".,") != std::string::npos) {
    bDecimal = true;
    asTokens = Tokens(s, ".,", 2);
  } else if (s.find(':') != std::string::npos) {
    bDecimal = false;
    asTokens = Tokens(s, ":", 3);
  } else {
    asTokens = Tokens(s, "", 1);
  }

  double dHours = 0, dMinutes = 0, dSeconds = 0;
  if (asTokens.size() >= 2) {
    dHours = LeadingInt(asTokens[0]);
    std::string sMinutes = asTokens[1];
    if (sMinutes.size() == 1) sMinutes += "0";
    dMinutes = LeadingInt(sMinutes.substr(0, 2));
    if (asTokens.size() >= 3) dSeconds = LeadingInt(asTokens[2]);
  } else if (asTokens.size() == 1) {
    const std::string& sToken = asTokens[0];
    if (sToken.size() <= 2 || bAsHours) {
      const int n = LeadingInt(sToken);
      if (n < 24 || bAsHours)
        dHours = n;
      else
        dMinutes = n;
    } else {
      dMinutes = LeadingInt(sToken.substr(sToken.size() - 2));
      dHours = LeadingInt(sToken.substr(0, sToken.size() - 2));
    }
  }

  double dResult = bDecimal ? std::trunc(dHours * 60 + dMinutes * 60 * 0.01 + 0.5) * 60
                            : (dHours * 60 + dMinutes) * 60 + dSeconds;
  return (bNegative && dResult != 0) ? -dResult : dResult;
}

std::string GDateInput(const std::string& sText, TDateTime dtDefault) {
  if (dtDefault == -1) dtDefault = Date();
  const std::string sYear = FormatDateTime("yyyy", dtDefault);
  if (sText.empty()) return FormatDateTime(DATE_FORMAT, dtDefault);
  if (SameText(sText, "H")) return FormatDateTime(DATE_FORMAT, Date());
  if (SameText(sText, "G")) return FormatDateTime(DATE_FORMAT, Date() - 1);
  if (SameText(sText, "M")) return FormatDateTime(DATE_FORMAT, Date() + 1);

  std::string sResult;
  if (sText.find('/') != std::string::npos) {
    if (TrySeparatedForm(sText, '/', sResult)) return sResult;
  } else if (sText.find('-') != std::string::npos) {
    if (TrySeparatedForm(sText, '-', sResult)) return sResult;
  }

  std::string s = sText;
  const size_t iLastDigit = s.find_last_of("0123456789");
  s.erase(iLastDigit == std::string::npos ? 0 : iLastDigit + 1);

  if (LeadingInt(s) > 100) {
    s = Copy(s, 1, 2) + "." + Copy(s, 3, 2) + "." + (s.size() > 4 ? Copy(s, 5, 5) : sYear);
    s = ReplaceAll(s, "..", ".");
  }

  TDateTime dt = 0;
  if (TryStrToDate(s, dt)) return FormatDateTime(DATE_FORMAT, dt);
  const std::string asCandidates[3] = {WithDot(s) + sYear,
                                       WithDot(s) + FormatDateTime("mm.yyyy", dtDefault), "1." + s};
  for (const std::string& sCandidate : asCandidates)
    if (TryStrToDate(sCandidate, dt)) return sCandidate;
  StrToDate(s);
  // StrToDate accepted what TryStrToDate refused; report it like any unreadable date.
  throw EConvertError("'" + sText + Cp1252("' ist kein gültiges Datum"));
}
