// The value forms of qalmo.ini: the database type text and the hexadecimal password text.

#include <algorithm>

#include "common/Globals.h"
#include "config/Settings.h"
#include "platform/errors/Errors.h"
#include "platform/text/Text.h"

void GSetDatabaseType(std::string_view sType) {
  g_Qalmo.type = UpperCase(sType);
  if (g_Qalmo.type == "ORACLE") {
    iConfDatabaseType = 1;
  } else if (g_Qalmo.type == "MSSQLODBC") {
    iConfDatabaseType = 2;
  } else if (g_Qalmo.type == "MSSQL" || g_Qalmo.type == "MSSQLDBX") {
    iConfDatabaseType = 0;
  }
}

namespace {

constexpr size_t HEX_MAX_CHARS = 127;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string GTextToHex(std::string_view sText) {
  static const char DIGITS[] = "0123456789ABCDEF";
  std::string sHex;
  const size_t nChars = std::min(sText.size(), HEX_MAX_CHARS);
  sHex.reserve(nChars * 2);
  for (size_t i = 0; i < nChars; ++i) {
    const auto b = static_cast<unsigned char>(sText[i]);
    sHex += DIGITS[b >> 4];
    sHex += DIGITS[b & 0x0F];
  }
  return sHex;
}

std::string GHexToText(std::string_view sHex) {
  std::string sText;
  for (size_t i = 0; i < sHex.size(); i += 2) {
    const std::string_view sPair = sHex.substr(i, 2);
    int iValue = 0;
    for (char c : sPair) {
      const int iDigit = HexDigit(c);
      if (iDigit < 0) {
        throw EConvertError("'" + std::string(sPair) +
                            Cp1252("' ist kein gültiger Hexadezimalwert"));
      }
      iValue = iValue * 16 + iDigit;
    }
    if (iValue != 0) sText += static_cast<char>(iValue);
  }
  return sText;
}
