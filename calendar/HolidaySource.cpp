#include "calendar/HolidaySource.h"

#include <set>

#include "calendar/Holidays.h"
#include "calendar/HolidaysLaw.h"
#include "common/Host.h"
#include "common/Translation.h"
#include "config/SystemConfig.h"
#include "log/MessageBox.h"
#include "platform/text/Text.h"

namespace {

const char* const LAW_NOT_CLAIMED_TEXT =
    "Feiertagskalender %y: Die Feiertage nach Gesetz (FEIERTAGEGESETZ) beginnen mit dem Jahr "
    "%f; das Jahr %y wurde nach dem Regelwerk erzeugt.";

// One notice per year, however many regions the year is generated for.
void ReportRuleBookYear(int iYear) {
  static std::set<int> aiReported;
  if (!aiReported.insert(iYear).second) return;
  std::string sText = GTranslate(Cp1252(LAW_NOT_CLAIMED_TEXT));
  sText = GStrReplace(sText, "%y", IntToStr(iYear));
  sText = GStrReplace(sText, "%f", IntToStr(HOLIDAYS_LAW_FIRST_YEAR));
  GMessageBox(sText, MB_ICONINFORMATION);
}

}  // namespace

void GGetFeiertageKalender(int16_t iYear, const std::string& sRegion, std::span<TDateTime> adDates,
                           std::span<std::string> asNames, std::span<std::string> asDayTypes) {
  if (g_SysConfig.FEIERTAGEGESETZ && GHolidayLawClaims(iYear)) {
    GGetFeiertageGesetz(iYear, sRegion, adDates, asNames, asDayTypes);
    return;
  }
  if (g_SysConfig.FEIERTAGEGESETZ) ReportRuleBookYear(iYear);
  GGetFeiertage(iYear, sRegion, adDates, asNames, asDayTypes);
}
