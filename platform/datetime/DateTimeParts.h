#pragma once
// Internal to platform/datetime: the one split of a date-time value into a day number and
// milliseconds, which decoding, formatting and the weekday all use so that they agree.

#include <cstdint>

#include "platform/datetime/DateTime.h"

struct TDateTimeParts {
  int64_t iDays;   // whole days since 1899-12-30 (negative before)
  int64_t iMSecs;  // 0 .. 86399999
  bool bValid;     // false for values outside years 1..9999 or not a number
};
TDateTimeParts SplitDateTime(TDateTime dt);
// Year, month, day of a day number; false outside years 1..9999.
bool DaysToDate(int64_t iDays, int& iYear, int& iMonth, int& iDay);
