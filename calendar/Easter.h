#pragma once
// Easter Sunday of the Gregorian calendar, applied proleptically before 1583 as the date-time
// value itself is proleptic Gregorian.

#include "platform/datetime/DateTime.h"

// Month (3 or 4) and day of Easter Sunday for any year 1 ... 9999. The holiday rules' short
// formula with fixed century constants is right only from 1894 to 2203; this general method
// gives the same dates there and the right ones everywhere else. Raises EConvertError for a
// year outside 1 ... 9999.
void GEasterSunday(int iYear, int& iMonth, int& iDay);

// Easter Sunday at midnight. Raises EConvertError for a year outside 1 ... 9999.
TDateTime GEasterDate(int iYear);
