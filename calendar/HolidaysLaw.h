#pragma once
// The holidays by the law of each year: the rule book (calendar/Holidays.h) brought up to the
// changes of law since it was written, every rule carrying the first and last year in which it
// is in force. A database chooses it with the configuration value FEIERTAGEGESETZ = "1"; the
// rule book stays the default and does not change. Nothing is read from the database or files.
//
// The set claims the years from HOLIDAYS_LAW_FIRST_YEAR on: 1991 is the first year of one German
// holiday law after the reunification (3 October instead of 17 June, the same days in the new
// states as in the old), and every change since is a row. Earlier years are refused, not
// guessed; the rule book still answers them.
//
// Regions as in the rule book, plus SH (Schleswig-Holstein), which otherwise gets the base
// German set like every code the rules do not name.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "calendar/Holidays.h"

inline constexpr int HOLIDAYS_LAW_FIRST_YEAR = 1991;

// Most holidays any region has in a year by the law (BA2 in 1991 ... 1994 and in 2017); arrays
// handed to GGetFeiertageGesetz need one entry more for the terminator.
inline constexpr int HOLIDAYS_LAW_MAX = 18;

// The holidays of iYear for sRegion by the law in force that year, in date order (holidays on
// the same day in the order of the law's table). THoliday::iRule is the row of the rule book
// the holiday continues, 0 for one the rule book does not have. Region codes are compared
// exactly. Raises EConvertError for a year before HOLIDAYS_LAW_FIRST_YEAR or after 9999.
std::vector<THoliday> GHolidayLawList(int iYear, const std::string& sRegion);

// True for the years the law set claims: HOLIDAYS_LAW_FIRST_YEAR ... 9999.
bool GHolidayLawClaims(int iYear);

// GGetFeiertage's interface (same arrays, terminator and errors) for the law set; a year the
// set does not claim raises EConvertError and leaves the arrays unchanged.
void GGetFeiertageGesetz(int16_t iYear, const std::string& sRegion, std::span<TDateTime> adDates,
                         std::span<std::string> asNames, std::span<std::string> asDayTypes);

// True for the codes the law set names (the rule book's and SH).
bool GIsKnownLawRegion(const std::string& sRegion);
// Every code the law set names: the rule book's region table and SH.
const std::vector<std::string>& GKnownLawRegions();
