#pragma once
// The date-time text the embedded database stores: "yyyy-mm-ddThh:nn:ss.zzz". It sorts and
// compares correctly as text, so it is the one form written; reading also accepts the blank
// form SQLite's own date functions write ("yyyy-mm-dd hh:nn:ss"), a date alone, and any number
// of fraction digits.

#include <string>
#include <string_view>

#include "platform/datetime/DateTime.h"

// "2024-03-28T12:34:56.789" for the value; milliseconds rounded.
std::string FormatIsoDateTime(TDateTime dt);
// False (dt untouched) when the text is not one of the forms above or names no real date.
bool TryParseIsoDateTime(std::string_view sText, TDateTime& dt);
