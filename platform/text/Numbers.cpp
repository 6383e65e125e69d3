// Decimal conversions between numbers and text.

#include "platform/errors/Errors.h"
#include "platform/text/FormatSettings.h"
#include "platform/text/Text.h"

#include <charconv>
#include <climits>
#include <cmath>

TFormatSettings& FormatSettings() {
  static TFormatSettings settings;
  return settings;
}

int LeadingInt(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool bNegative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) bNegative = s[i++] == '-';
  int64_t iValue = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    if (iValue <= static_cast<int64_t>(INT_MAX) + 1) iValue = iValue * 10 + (s[i] - '0');
  }
  if (bNegative) iValue = -iValue;
  if (iValue > INT_MAX) return INT_MAX;
  if (iValue < INT_MIN) return INT_MIN;
  return static_cast<int>(iValue);
}

std::string IntToStr(int64_t i) { return std::to_string(i); }

namespace {

// Blanks around, an optional sign, then at least one digit and nothing else.
bool ParseInt64(std::string_view s, int64_t& iValue) {
  const std::string sTrimmed = Trim(s);
  std::string_view v = sTrimmed;
  if (!v.empty() && v[0] == '+') {
    v.remove_prefix(1);
    if (v.empty() || v[0] == '-') return false;
  }
  if (v.empty() || v[0] == '+') return false;
  const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), iValue);
  return ec == std::errc() && p == v.data() + v.size();
}

[[noreturn]] void RaiseNoInteger(std::string_view s) {
  throw EConvertError("'" + std::string(s) + Cp1252("' ist kein gültiger Integerwert"));
}

}  // namespace

bool TryStrToInt(std::string_view s, int& iValue) {
  int64_t i;
  if (!ParseInt64(s, i) || i < INT_MIN || i > INT_MAX) return false;
  iValue = static_cast<int>(i);
  return true;
}

int StrToInt(std::string_view s) {
  int i;
  if (!TryStrToInt(s, i)) RaiseNoInteger(s);
  return i;
}

int StrToIntDef(std::string_view s, int iDefault) {
  int i;
  return TryStrToInt(s, i) ? i : iDefault;
}

int64_t StrToInt64(std::string_view s) {
  int64_t i;
  if (!ParseInt64(s, i)) RaiseNoInteger(s);
  return i;
}

std::string FloatToStr(double d) {
  if (std::isnan(d)) return "NAN";
  if (std::isinf(d)) return d < 0 ? "-INF" : "INF";
  char buf[400];
  const double a = std::fabs(d);
  const bool bFixed = a == 0 || (a >= 1e-5 && a < 1e15);
  const auto [p, ec] = bFixed
                           ? std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed)
                           : std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
  std::string s(buf, ec == std::errc() ? p : buf);
  const char cSep = FormatSettings().DecimalSeparator;
  for (char& c : s)
    if (c == '.') c = cSep;
  return s;
}

bool TryStrToFloat(std::string_view s, double& dValue) {
  std::string t = Trim(s);
  const char cSep = FormatSettings().DecimalSeparator;
  for (char& c : t) {
    if (c == cSep)
      c = '.';
    else if (c == '.')
      return false;  // a full stop is only valid as the separator itself
  }
  std::string_view v = t;
  if (!v.empty() && v[0] == '+') {
    v.remove_prefix(1);
    if (v.empty() || v[0] == '-') return false;
  }
  if (v.empty() || v[0] == '+') return false;
  // from_chars would also read "nan", "inf" and hexadecimal forms; only decimals are numbers
  for (char c : v)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E' || c == '+'))
      return false;
  double d;
  const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
  if (ec != std::errc() || p != v.data() + v.size()) return false;
  dValue = d;
  return true;
}

double StrToFloat(std::string_view s) {
  double d;
  if (!TryStrToFloat(s, d))
    throw EConvertError("'" + std::string(s) + Cp1252("' ist kein gültiger Gleitkommawert"));
  return d;
}
