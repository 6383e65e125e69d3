#pragma once
// A row of a holiday rule table and how it becomes the holidays of one year for one region.
// Both rule sets (calendar/Holidays.h, calendar/HolidaysLaw.h) are tables of these rows, so
// that a rule is data and a change of a rule is a change of one row.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/Holidays.h"

using THolidayRegions = std::vector<std::string_view>;

enum class THolidayDate {
  Fixed,           // iMonth/iDay
  Easter,          // iDay days from Easter Sunday
  BussUndBettag,   // the Wednesday between 16 and 22 November
  FixedNotSunday,  // iMonth/iDay, the Saturday before when that day is a Sunday
};
enum class THolidayRegionMode { All, Only, AllExcept };
enum class THolidayDayType {
  Weekday,   // F001 always
  Sunday,    // F002 always
  HalfDay,   // F003 always
  BySunday,  // F002 on a Sunday, else F001
};

struct THolidayName {
  THolidayRegions aRegions;
  const char* pszName;  // UTF-8
};

// Years 1 ... 9999 are the ones the date-time value can hold.
inline constexpr int HOLIDAY_YEAR_FIRST = 1;
inline constexpr int HOLIDAY_YEAR_LAST = 9999;

struct THolidayRule {
  int iRow;             // row of the rule book this rule is or continues; 0 for none
  const char* pszName;  // UTF-8, the name for regions without their own
  THolidayDate eDate;
  int iMonth;  // Fixed, FixedNotSunday
  int iDay;    // Fixed, FixedNotSunday; for Easter the offset in days
  THolidayRegionMode eRegions;
  THolidayRegions aRegions;
  THolidayDayType eDayType;
  std::vector<THolidayName> aNames;
  int iFirstYear = HOLIDAY_YEAR_FIRST;  // in force from 1 January of this year
  int iLastYear = HOLIDAY_YEAR_LAST;    // to 31 December of this one
};

// The holidays that the rules give iYear for sRegion, in the rules' order. Region codes are
// compared exactly. Raises EConvertError for a year outside 1 ... 9999.
std::vector<THoliday> GApplyHolidayRules(std::span<const THolidayRule> aRules, int iYear,
                                         const std::string& sRegion);

// Hands a list over in the three arrays of GGetFeiertage (see there); pszRoutine names the
// caller in the error raised when the arrays are too short.
void GFillFeiertage(const std::vector<THoliday>& aList, const char* pszRoutine,
                    const std::string& sRegion, std::span<TDateTime> adDates,
                    std::span<std::string> asNames, std::span<std::string> asDayTypes);
