#pragma once
// The date-time value: days since 30 December 1899 as a double; the fraction is the time of day.
// Encoding and decoding check their ranges (year 1..9999) and raise EConvertError otherwise.
// "Now" and "today" come from one process-wide clock that tests can set.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/text/FormatSettings.h"
#include "platform/text/Text.h"

using TDateTime = double;

constexpr double MSecsPerDay = 86400000.0;
constexpr int SecsPerDay = 86400;

// Encode/decode. EncodeDate/EncodeTime raise EConvertError for values out of range.
// A value before 1899-12-30 is negative and keeps its time of day as the positive fraction's
// size: -1.25 is 29.12.1899 06:00. Decoding rounds to the nearest millisecond and carries a
// time that rounds to 24:00 into the next day, so DecodeDate and DecodeTime always agree
// (0.999999999999 is 31.12.1899 00:00:00.000). A value outside 1.1.1 .. 31.12.9999 (or not a
// number) decodes to year, month and day 0.
TDateTime EncodeDate(int iYear, int iMonth, int iDay);
TDateTime EncodeTime(int iHour, int iMin, int iSec, int iMSec);
bool TryEncodeDate(int iYear, int iMonth, int iDay, TDateTime& dt);
bool TryEncodeTime(int iHour, int iMin, int iSec, int iMSec, TDateTime& dt);
void DecodeDate(TDateTime dt, int& iYear, int& iMonth, int& iDay);
void DecodeTime(TDateTime dt, int& iHour, int& iMin, int& iSec, int& iMSec);
bool IsLeapYear(int iYear);
int DaysInMonth(int iYear, int iMonth);
int YearOf(TDateTime dt);
TDateTime DateOf(TDateTime dt);  // midnight of the same day
TDateTime TimeOf(TDateTime dt);  // the time-of-day fraction (never negative)
// A date plus a time of day, also for dates before 1899 (where the time is subtracted).
TDateTime ComposeDateTime(TDateTime dtDate, TDateTime dtTime);
// 1 = Sunday ... 7 = Saturday, as the platform numbers weekdays.
int DayOfWeek(TDateTime dt);
// 1 = Monday ... 7 = Sunday (ISO).
int DayOfTheWeek(TDateTime dt);
TDateTime IncMonth(TDateTime dt, int iMonths);

// The clock. Now() is local time with milliseconds; Date() is today at midnight.
TDateTime Now();
TDateTime Date();
// Replaces the clock (tests); an empty function restores the system clock.
void SetClock(std::function<TDateTime()> fnClock);
// The system clock itself (never the one SetClock sets), in seconds since 01.01.1970 00:00 UTC,
// negative before.
int64_t SystemClockSeconds();
// The readings of the system clock that the program can work with: from 01.01.1970 00:00:00
// UTC, where the system's count of seconds starts, to 11.04.2262 23:47:16 UTC, where a count of
// nanoseconds in 64 bits ends (the clocks of the C++ library count so). A clock outside them is
// set wrong, and a program had better say so than work with it.
constexpr int64_t SYSTEM_CLOCK_FIRST = 0;
constexpr int64_t SYSTEM_CLOCK_LAST = INT64_MAX / 1000000000;
// Milliseconds of a clock that only moves forward - neither set by the user nor moved by
// daylight saving time - for intervals such as the message box's timer. Its zero is arbitrary:
// only differences mean something. SetTickClock replaces it (tests); an empty function
// restores it.
int64_t TickCountMs();
void SetTickClock(std::function<int64_t()> fnTicks);
// Every pause of the program (the waits between retries of a locked file or a deadlocked
// statement) goes through SleepMs, so that tests, as with the clock, can count the waits or
// act in them instead of sleeping. SetSleep replaces the sleep; an empty function restores it.
void SleepMs(int iMilliseconds);
void SetSleep(std::function<void(int iMilliseconds)> fnSleep);

// Pattern formatting: yyyy yy mm m dd d hh h nn n ss s zzz, 'quoted' or "quoted" literals,
// '/' the date separator and ':' the time separator of FormatSettings; "mm" right after
// "hh" or "h" means minutes. "c" gives short date + long time (time left out at midnight),
// "ddddd" the short date, "t" the short time, "tt" the long time.
std::string FormatDateTime(std::string_view sPattern, TDateTime dt);
std::string DateToStr(TDateTime dt);      // ShortDateFormat
std::string TimeToStr(TDateTime dt);      // LongTimeFormat
std::string DateTimeToStr(TDateTime dt);  // "c"

// The date parser: day, month and optional year separated by FormatSettings.DateSeparator,
// in the order of ShortDateFormat; a missing year is the current year; a two-digit year falls
// in the century window. Blanks around the text are ignored. EConvertError
// ("'x' ist kein gültiges Datum") for anything else.
TDateTime StrToDate(std::string_view s);
bool TryStrToDate(std::string_view s, TDateTime& dt);
// Time "h:n[:s[.zzz]]" with the time separator; EConvertError otherwise.
TDateTime StrToTime(std::string_view s);
bool TryStrToTime(std::string_view s, TDateTime& dt);
// A date, optionally followed by a blank and a time.
TDateTime StrToDateTime(std::string_view s);
bool TryStrToDateTime(std::string_view s, TDateTime& dt);
