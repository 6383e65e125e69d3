#pragma once
// Texts of the system: std::string holding Windows-1252 bytes, as the system's files and rules
// expect (lengths in bytes, "a character above 127", signed 8-bit character codes). Source files
// are UTF-8; Cp1252() turns a UTF-8 literal into the in-memory form once, at the point of use.
// Conversion to and from UTF-8 happens only at the edges (terminal, SQLite, ODBC).

#include <cstdint>
#include <string>
#include <string_view>

// UTF-8 -> Windows-1252. A code point that Windows-1252 cannot hold becomes '?'; invalid UTF-8
// bytes are taken as Windows-1252 bytes unchanged, so reading a file twice does no harm.
std::string Cp1252(std::string_view sUtf8);
// Windows-1252 -> UTF-8. The five bytes that Windows-1252 leaves undefined map to U+0081 etc.
std::string ToUtf8(std::string_view s1252);
// Windows-1252 <-> UTF-16 (for the wide ODBC API).
std::u16string ToUtf16(std::string_view s1252);
std::string FromUtf16(std::u16string_view sUtf16);

// Case of Windows-1252 letters (a-z, and the accented letters such as ä <-> Ä, š <-> Š, ÿ <-> Ÿ);
// ß has no upper-case form and stays.
char UpCase(char c);
char LowCase(char c);
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);
// Comparison without regard to case (Windows-1252 letters): <0, 0, >0.
int CompareText(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);

// Trimming removes blanks and control characters (every byte <= 32) at the ends.
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

// The text with every control byte (below 32, and 127) as a blank, for echoing text from
// outside to a terminal, where an escape sequence could otherwise rewrite the screen.
// Works on Windows-1252 and on UTF-8 alike (no multi-byte character holds such a byte).
std::string ControlsToBlanks(std::string_view s);

// The "leading integer" of a text: optional blanks, an optional sign, then digits; the value of
// those digits, 0 when there are none. Reading stops at the first other character and never
// fails; a value beyond the 32-bit range saturates.
int LeadingInt(std::string_view s);

// Decimal conversions. StrToInt raises EConvertError ("'abc' ist kein gültiger Integerwert")
// for anything but an optionally blank-surrounded, optionally signed decimal number.
std::string IntToStr(int64_t i);
int StrToInt(std::string_view s);
int StrToIntDef(std::string_view s, int iDefault);
int64_t StrToInt64(std::string_view s);
bool TryStrToInt(std::string_view s, int& iValue);
// Writes a non-negative value as exactly iWidth decimal digits, zero-padded (higher digits are
// cut), and moves p past them: the fixed-width fields of time stamps built without a formatter.
inline void PutDigits(char*& p, int iValue, int iWidth) {
  for (int i = iWidth - 1; i >= 0; --i, iValue /= 10) p[i] = static_cast<char>('0' + iValue % 10);
  p += iWidth;
}
// Floating-point text with the process's decimal separator (FormatSettings.h): shortest text
// that reads back to the same value, no exponent for ordinary magnitudes ("1.5", "17", "0.1").
std::string FloatToStr(double d);
double StrToFloat(std::string_view s);  // EConvertError when the text is no number
bool TryStrToFloat(std::string_view s, double& dValue);

// Position of sub in s counting from 1, 0 when absent (the platform's Pos).
size_t Pos(std::string_view sSub, std::string_view s);
// Copy(s, index from 1, count), clamped to the text as the platform's Copy is.
std::string Copy(std::string_view s, int64_t iIndex, int64_t iCount);
