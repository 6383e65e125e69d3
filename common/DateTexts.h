#pragma once
// Conversions between date-time values and the texts the system writes and reads: durations
// in the product's hour notation (7:30 clock form, 7.50 decimal form) and the normalisation of
// a date a user typed. The SQL date-time literals are in db/SqlLiterals.h.
// All of them rely on the process-wide formats the console fixes at start-up (short date
// "dd.mm.yyyy", '.' date and decimal separator, ':' time separator).
// Single thread, as the formats and the clock they use.

#include <string>

#include "platform/datetime/DateTime.h"

// Weekday names, index 0 = Monday. Read-only.
extern const std::string g_asWeekdayShort[7];  // "Mo" ... "So"
extern const std::string g_asWeekdayLong[7];   // "Montag" ... "Sonntag"

// Seconds as hour text: clock form "h:mm" (with ":ss" when iSecondsMode is 1, or when it is 0
// and there are odd seconds; never for other modes) or, with bDecimal, "h.hh" in hundredths of
// an hour without seconds. sPadText is put in front once for every character the text is short
// of iWidth. Durations between -59 and -1 seconds print with a minus sign when their seconds are
// shown ("-0:00:30"); where they round away to nothing they print without one ("0:00").
std::string GSecToHourStr(int iSeconds, int iWidth, const std::string& sPadText, bool bDecimal,
                          int iSecondsMode);

// Hour text to whole seconds: "7:30", "7.5", "7,25", "-0.5", ":45", "730" (7 h 30), "12"
// (hours below 24, minutes otherwise, unless bAsHours). In decimal form the minutes are
// hundredths of an hour rounded to whole minutes; bDecimalDefault reads a plain number so.
// Raises nothing: unreadable numbers count as 0, and so does a text longer than
// HOURSTR_MAXLEN characters after trimming (it is refused rather than cut, since a cut text
// would be read as another, plausible duration).
inline constexpr size_t HOURSTR_MAXLEN = 31;
double GHourStrToSec(const std::string& sText, bool bAsHours = false, bool bDecimalDefault = false);

// A typed date made complete: "" -> the default date; "H"/"G"/"M" -> today/yesterday/tomorrow;
// "m/d/y" -> "dd.mm.yyyy"; "y-m-d" -> "dd.mm.yyyy 00:00:00"; "0503" -> "05.03.<year>"; "5.3"
// -> 5 March of the current year; a day alone -> that day in the default date's month (returned
// as completed, e.g. "5.03.2024"). dtDefault -1 means today. Only the first
// DATEINPUT_SCANLEN characters take part in reading the slash and hyphen forms (the numbers
// stand at the start; what follows is ignored there). Raises EConvertError when no rule
// yields a date.
inline constexpr size_t DATEINPUT_SCANLEN = 127;
std::string GDateInput(const std::string& sText, TDateTime dtDefault = -1);
