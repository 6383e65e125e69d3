#pragma once
// What the input dialog does with a field's text when the user leaves it or presses "Ok",
// by input mode. Plain text functions, no display needed.

#include <string>

inline constexpr int INPUT_TEXT = 0;     // left as typed
inline constexpr int INPUT_HOURS = 1;    // "730" -> "7:30"
inline constexpr int INPUT_DATE = 2;     // "5.3" -> "05.03.<this year>"
inline constexpr int INPUT_INTEGER = 3;  // "0042" -> "42"
inline constexpr int INPUT_DECIMAL = 5;  // "3.5" -> "3.50" with two decimals

// How hour values are written (decimal hours instead of h:mm; whether seconds are shown).
// Nothing in this system sets them; a program's configuration may.
extern bool g_bHoursDecimal;
extern int g_iHourSecondsMode;

// The normalised text of sText in iMode (iDecimals for INPUT_DECIMAL). Other modes return the
// text unchanged. Raises EConvertError, with the platform's German text, when the text is no
// integer, no number or no date, and when a decimal number has more than 15 digits before the
// point (more than a double shows as typed).
std::string GNormaliseInput(int iMode, const std::string& sText, int iDecimals);

// What a typed character becomes in iMode: a "," is a "." for decimal input.
char GInputModeKey(int iMode, char c);
