#pragma once
// The built-in holiday rule book: the public holidays of one year for one region (a German
// federal state or a country), with German names and day types. Nothing is read from the
// database or from files.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/datetime/DateTime.h"

// Most holidays any region has in a year (AT, LI, IT). Arrays handed to GGetFeiertage need
// one entry more for the terminator.
inline constexpr int HOLIDAYS_MAX = 17;

// Day types of the calendar table (TAGESART).
inline constexpr const char* DAYTYPE_WEEKDAY = "F001";  // not a Sunday, or fixed to F001
inline constexpr const char* DAYTYPE_SUNDAY = "F002";   // on a Sunday, Easter/Whit Sunday
inline constexpr const char* DAYTYPE_HALFDAY = "F003";  // Heiligabend and Silvester

struct THoliday {
  TDateTime dDate = 0.0;  // midnight
  std::string sName;      // Windows-1252
  std::string sDayType;   // F001, F002 or F003
  int iRule = 0;          // row of the rule book (1 ... 42) the holiday comes from or, by the
                          // law (calendar/HolidaysLaw.h), continues; 0 for one it lacks
};

// The holidays of iYear for sRegion in rule order (not date order). Region codes are compared
// exactly: "ba" or "BA " is not "BA"; B, HB, HH, N and every unknown code get the base German
// set. Raises EConvertError for a year outside 1 ... 9999; Easter is computed for every year.
std::vector<THoliday> GHolidayList(int iYear, const std::string& sRegion);

// The rule book's own interface: entries 0 ... n-1 of the three caller-owned arrays receive
// the holidays (date, name, day type) and entry n the terminator (0.0, "0", "0"); entries after
// n are left alone. Callers walk the arrays until a date of 0.0. The arrays must have at least
// n + 1 entries (HOLIDAYS_MAX + 1 always suffices); shorter ones raise EInvalidOperation before
// anything is written, instead of writing past their end. A year outside 1 ... 9999 raises
// EConvertError and leaves the arrays unchanged.
void GGetFeiertage(int16_t iYear, const std::string& sRegion, std::span<TDateTime> adDates,
                   std::span<std::string> asNames, std::span<std::string> asDayTypes);

// True for the codes the rules name (the base-set codes B, HB, HH and N included).
bool GIsKnownRegion(const std::string& sRegion);
// Every code the rules name, in the order of the region table.
const std::vector<std::string>& GKnownRegions();
