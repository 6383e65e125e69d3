#include "calendar/HolidayRule.h"

#include <algorithm>

#include "calendar/Easter.h"
#include "platform/errors/Errors.h"
#include "platform/text/Text.h"

namespace {

bool InSet(const THolidayRegions& aSet, const std::string& sRegion) {
  return std::find(aSet.begin(), aSet.end(), std::string_view(sRegion)) != aSet.end();
}

bool Applies(const THolidayRule& rule, int iYear, const std::string& sRegion) {
  if (iYear < rule.iFirstYear || iYear > rule.iLastYear) return false;
  switch (rule.eRegions) {
    case THolidayRegionMode::All: return true;
    case THolidayRegionMode::Only: return InSet(rule.aRegions, sRegion);
    case THolidayRegionMode::AllExcept: return !InSet(rule.aRegions, sRegion);
  }
  return false;
}

// The Wednesday between 16 and 22 November: from 27 November back to the Sunday strictly
// before it, then four days more.
TDateTime BussUndBettagDate(int iYear) {
  const TDateTime d27Nov = EncodeDate(iYear, 12, 25) - 28;
  return d27Nov - DayOfTheWeek(d27Nov) - 4;
}

bool IsSunday(TDateTime dDate) { return DayOfTheWeek(dDate) == 7; }

TDateTime RuleDate(const THolidayRule& rule, int iYear, TDateTime dEaster) {
  switch (rule.eDate) {
    case THolidayDate::Fixed: return EncodeDate(iYear, rule.iMonth, rule.iDay);
    case THolidayDate::Easter: return dEaster + rule.iDay;
    case THolidayDate::BussUndBettag: return BussUndBettagDate(iYear);
    case THolidayDate::FixedNotSunday: {
      const TDateTime dDate = EncodeDate(iYear, rule.iMonth, rule.iDay);
      return IsSunday(dDate) ? dDate - 1 : dDate;
    }
  }
  return 0.0;
}

std::string RuleDayType(const THolidayRule& rule, TDateTime dDate) {
  switch (rule.eDayType) {
    case THolidayDayType::Weekday: return DAYTYPE_WEEKDAY;
    case THolidayDayType::Sunday: return DAYTYPE_SUNDAY;
    case THolidayDayType::HalfDay: return DAYTYPE_HALFDAY;
    case THolidayDayType::BySunday: return IsSunday(dDate) ? DAYTYPE_SUNDAY : DAYTYPE_WEEKDAY;
  }
  return DAYTYPE_WEEKDAY;
}

std::string RuleName(const THolidayRule& rule, const std::string& sRegion) {
  for (const THolidayName& name : rule.aNames)
    if (InSet(name.aRegions, sRegion)) return Cp1252(name.pszName);
  return Cp1252(rule.pszName);
}

}  // namespace

std::vector<THoliday> GApplyHolidayRules(std::span<const THolidayRule> aRules, int iYear,
                                         const std::string& sRegion) {
  const TDateTime dEaster = GEasterDate(iYear);
  std::vector<THoliday> aList;
  for (const THolidayRule& rule : aRules) {
    if (!Applies(rule, iYear, sRegion)) continue;
    THoliday day;
    day.dDate = RuleDate(rule, iYear, dEaster);
    day.sName = RuleName(rule, sRegion);
    day.sDayType = RuleDayType(rule, day.dDate);
    day.iRule = rule.iRow;
    aList.push_back(std::move(day));
  }
  return aList;
}

void GFillFeiertage(const std::vector<THoliday>& aList, const char* pszRoutine,
                    const std::string& sRegion, std::span<TDateTime> adDates,
                    std::span<std::string> asNames, std::span<std::string> asDayTypes) {
  const size_t n = aList.size();
  if (adDates.size() <= n || asNames.size() <= n || asDayTypes.size() <= n)
    throw EInvalidOperation(std::string(pszRoutine) + ": " + IntToStr(static_cast<int64_t>(n) + 1) +
                            Cp1252(" Einträge nötig für Region ") + sRegion +
                            Cp1252(", die übergebenen Felder sind kürzer"));
  for (size_t i = 0; i < n; ++i) {
    adDates[i] = aList[i].dDate;
    asNames[i] = aList[i].sName;
    asDayTypes[i] = aList[i].sDayType;
  }
  adDates[n] = 0.0;
  asNames[n] = "0";
  asDayTypes[n] = "0";
}
