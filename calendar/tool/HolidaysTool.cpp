#include "calendar/tool/HolidaysTool.h"

#include "calendar/Holidays.h"
#include "calendar/HolidaysLaw.h"
#include "platform/errors/Errors.h"
#include "platform/text/Text.h"

namespace {

constexpr int EXIT_USAGE = 2;

int Usage(std::ostream& sErr, const std::string& sProblem) {
  if (!sProblem.empty()) sErr << "holidays: " << sProblem << "\n";
  sErr << "usage: holidays YEAR REGION...   (YEAR 1..9999, REGION e.g. BA NRW AT; "
          "prints YYYY-MM-DD;REGION;DAYTYPE;NAME)\n"
          "       holidays --law YEAR REGION...   (by the law in force that year, in date order)\n";
  return EXIT_USAGE;
}

bool ReadYear(const std::string& sText, int& iYear) {
  if (sText.empty() || sText.size() > 4) return false;
  for (char c : sText)
    if (c < '0' || c > '9') return false;
  iYear = LeadingInt(sText);
  return iYear >= 1 && iYear <= 9999;
}

bool FitsLine(const std::string& sRegion) {
  if (sRegion.empty()) return false;
  for (char c : sRegion) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b < 32 || b == 127 || c == ';') return false;
  }
  return true;
}

}  // namespace

int HolidaysRun(const std::vector<std::string>& asAllArgs, std::ostream& sOut, std::ostream& sErr) {
  const bool bLaw = !asAllArgs.empty() && asAllArgs[0] == "--law";
  const std::vector<std::string> asArgs(asAllArgs.begin() + (bLaw ? 1 : 0), asAllArgs.end());
  if (asArgs.size() < 2)
    return Usage(sErr, asArgs.empty() ? "missing YEAR and REGION" : "missing REGION");
  int iYear = 0;
  if (!ReadYear(asArgs[0], iYear))
    return Usage(sErr, "bad YEAR '" + ControlsToBlanks(asArgs[0]) + "'");
  if (bLaw && !GHolidayLawClaims(iYear))
    return Usage(sErr, "the law set begins with " + std::to_string(HOLIDAYS_LAW_FIRST_YEAR) + "; " +
                           std::to_string(iYear) + " is before it (without --law: the rule book)");
  for (size_t i = 1; i < asArgs.size(); ++i) {
    if (!FitsLine(asArgs[i]))
      return Usage(sErr, "bad REGION '" + ControlsToBlanks(asArgs[i]) + "'");
    // No region code starts so; an option given after the year is a mistake, not a region.
    if (asArgs[i].starts_with("--")) return Usage(sErr, "option '" + asArgs[i] + "' after YEAR");
  }

  for (size_t i = 1; i < asArgs.size(); ++i) {
    const std::string sRegion = Cp1252(asArgs[i]);
    if (!(bLaw ? GIsKnownLawRegion(sRegion) : GIsKnownRegion(sRegion)))
      sErr << "holidays: note: '" << asArgs[i]
           << "' is no region code of the rules (codes are case-sensitive); base German set\n";
    const std::vector<THoliday> aList =
        bLaw ? GHolidayLawList(iYear, sRegion) : GHolidayList(iYear, sRegion);
    for (const THoliday& day : aList)
      sOut << FormatDateTime("yyyy-mm-dd", day.dDate) << ';' << ToUtf8(sRegion) << ';'
           << day.sDayType << ';' << ToUtf8(day.sName) << '\n';
  }
  sOut.flush();
  return sOut ? 0 : 1;
}
