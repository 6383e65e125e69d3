#pragma once
// The command-line tool `holidays [--law] YEAR REGION...`: one line per holiday, region after
// region, within a region in the rule book's order, or with --law by the law of that year
// (calendar/HolidaysLaw.h) in date order; each line shaped like a row of the calendar table:
//   YYYY-MM-DD;REGION;DAYTYPE;NAME      (UTF-8)
// Exit codes: 0 done; 2 bad arguments, or --law for a year before the law set begins
// (HOLIDAYS_LAW_FIRST_YEAR) (usage on the error stream, nothing on the output).

#include <ostream>
#include <string>
#include <vector>

// asArgs are the arguments after the program name, as the terminal gave them (UTF-8); --law,
// when given, comes first.
// A year must be a whole number 1 ... 9999. A region code is passed to the rules as it stands
// (an unknown code gets the base German set, with a note on sErr); codes that would break the
// line shape (empty, containing ';' or control characters) are refused.
int HolidaysRun(const std::vector<std::string>& asArgs, std::ostream& sOut, std::ostream& sErr);
