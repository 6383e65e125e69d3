#pragma once
// Process-wide format settings: separators, date and time patterns, day and month names. The
// number texts read the decimal separator, the date-time texts all the rest.

#include <array>
#include <string>

#include "platform/text/Text.h"

// Process-wide format settings (the console fixes them at start-up). Not thread-safe to change.
struct TFormatSettings {
  char DateSeparator = '.';
  char TimeSeparator = ':';
  char DecimalSeparator = '.';
  std::string ShortDateFormat = "dd.mm.yyyy";
  std::string LongDateFormat = "dd.mm.yyyy";
  std::string ShortTimeFormat = "hh:nn";
  std::string LongTimeFormat = "hh:nn:ss";
  // A two-digit year in a parsed date falls into the 100 years that begin
  // TwoDigitYearCenturyWindow years before the current year (window 50 in 2026: 1976..2075);
  // with 0 it falls into the current century.
  int TwoDigitYearCenturyWindow = 50;
  // Names for "ddd", "dddd" (index 0 = Sunday) and "mmm", "mmmm" (index 0 = January).
  std::array<std::string, 7> ShortDayNames{"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
  std::array<std::string, 7> LongDayNames{"Sonntag",    "Montag",  "Dienstag", "Mittwoch",
                                          "Donnerstag", "Freitag", "Samstag"};
  std::array<std::string, 12> ShortMonthNames{"Jan", "Feb", Cp1252("Mär"), "Apr", "Mai", "Jun",
                                              "Jul", "Aug", "Sep",         "Okt", "Nov", "Dez"};
  std::array<std::string, 12> LongMonthNames{"Januar",    "Februar", Cp1252("März"), "April",
                                             "Mai",       "Juni",    "Juli",         "August",
                                             "September", "Oktober", "November",     "Dezember"};
};
TFormatSettings& FormatSettings();
