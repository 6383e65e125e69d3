#pragma once
// Where the holiday calendar takes the holidays of a region-year from: by the law of each year
// (calendar/HolidaysLaw.h) when the configuration asks for it (FEIERTAGEGESETZ = "1") and the
// law set claims the year, otherwise from the rule book (calendar/Holidays.h).
//
// A year the law was asked for but does not claim (before HOLIDAYS_LAW_FIRST_YEAR) comes from
// the rule book, as it would without FEIERTAGEGESETZ, so that the calendar has no gap; the user
// is told so once per year and process with a notice through GMessageBox, which also writes it
// to the messages log. Main thread only.

#include <cstdint>
#include <span>
#include <string>

#include "platform/datetime/DateTime.h"

// GGetFeiertage's interface (arrays, terminator and errors) with the source chosen as above.
void GGetFeiertageKalender(int16_t iYear, const std::string& sRegion, std::span<TDateTime> adDates,
                           std::span<std::string> asNames, std::span<std::string> asDayTypes);
