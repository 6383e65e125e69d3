#include "calendar/HolidayCalendar.h"

#include <array>

#include "calendar/Holidays.h"
#include "calendar/HolidaysLaw.h"
#include "common/Host.h"
#include "common/Translation.h"
#include "config/ConfigTable.h"
#include "config/SystemConfig.h"
#include "db/DataModules.h"
#include "db/DbConnect.h"
#include "db/SharedTable.h"
#include "db/SqlLayer.h"
#include "db/SqlLiterals.h"
#include "log/MessageBox.h"
#include "platform/text/Text.h"

namespace {

// The rule book's arrays are handed over with room to spare, as the product always did.
constexpr int FEIERTAGE_SLOTS = 31;

// Closes a shared memory table on every way out of the routine that opened it.
class TCloseOnExit {
public:
  explicit TCloseOnExit(TMemTable& table) : m_Table(table) {}
  ~TCloseOnExit() {
    try {
      GSqlClose(&m_Table);
    } catch (...) {
      // Closing a memory table touches no database; nothing may escape a destructor.
    }
  }
  TCloseOnExit(const TCloseOnExit&) = delete;
  TCloseOnExit& operator=(const TCloseOnExit&) = delete;

private:
  TMemTable& m_Table;
};

int CountOf(TQRNkbmMemTable& qCount, const std::string& sSql) {
  GSqlOpenShared(qCount, sSql);
  return LeadingInt(qCount.FieldByName("ANZ").AsString());
}

// The question with its placeholders translated first, then filled in.
bool AskYes(const char* pszQuestionUtf8, int iYear, const std::string& sBez) {
  std::string sQuestion = GTranslate(Cp1252(pszQuestionUtf8));
  if (iYear != 0) sQuestion = GStrReplace(sQuestion, "%y", IntToStr(iYear));
  sQuestion = GStrReplace(sQuestion, "%b", sBez);
  return GMessageBox(sQuestion, MB_YESNO_QUESTION) == ID_YES;
}

void CheckRegionWithCalendar(TQRNkbmMemTable& qCount, int iYear, bool bSilent, bool bForce,
                             const std::string& sRegion, const std::string& sBez) {
  const int iCount = CountOf(qCount, GFeiertageCountSql(iYear, sRegion));
  if (iCount >= FEIERTAGE_MIN_ROWS && !bForce) return;
  if ((bForce || !bSilent) &&
      !AskYes("Feiertagskalender für das Jahr %y für %b generieren?", iYear, sBez))
    return;
  SysFeiertageErzeugen(static_cast<int16_t>(iYear), sRegion);
}

void CheckRegionWithoutCalendar(TQRNkbmMemTable& qCount, bool bSilent, const std::string& sRegion,
                                const std::string& sBez) {
  const int iCount = CountOf(qCount, GFeiertageCountAllSql(sRegion));
  if (iCount <= 0 || bSilent) return;
  if (!AskYes("Feiertagskalender für das Bundesland %b löschen?", 0, sBez)) return;
  GSqlExec(GFeiertageDeleteSql(sRegion));
}

}  // namespace

std::string GFeiertageCountSql(int iYear, const std::string& sRegion) {
  return "select count(DATUM) ANZ from PZKALEND where" +
         GSqlCondition("DATUM", ">=", TVarDateTime{EncodeDate(iYear, 1, 1)}) + "and" +
         GSqlCondition("DATUM", "<=", TVarDateTime{EncodeDate(iYear, 12, 31)}) + "and" +
         GSqlCondition("BUNDESLAND", "=", sRegion);
}

std::string GFeiertageCountAllSql(const std::string& sRegion) {
  return "select count(DATUM) ANZ from PZKALEND where" + GSqlCondition("BUNDESLAND", "=", sRegion);
}

std::string GFeiertageDeleteSql(const std::string& sRegion) {
  return "delete from PZKALEND where" + GSqlCondition("BUNDESLAND", "=", sRegion);
}

std::string GFeiertageInsertSql(TDateTime dDate, const std::string& sRegion,
                                const std::string& sDayType, const std::string& sName) {
  return "insert into PZKALEND(DATUM, BUNDESLAND, TAGESART, BEZ) values(" +
         GDateTimeToSqlQuoted(dDate) + "," + GSqlTextLiteral(sRegion) + "," +
         GSqlTextLiteral(sDayType) + "," + GSqlTextLiteral(sName) + ")";
}

void SysFeiertageCheck(bool bSilent) {
  const int iYear = GYearOf(Date());
  for (int iOffset = -1; iOffset <= 1; ++iOffset) SysFeiertageJahr(iYear + iOffset, bSilent, false);
}

void SysFeiertageJahr(int iYear, bool bSilent, bool bForce) {
  if (GConfigRead("NOFEIERTAGE", 0, false, 0) == "1") return;

  TQRNkbmMemTable& qRegions = SysDS->m_qDiverse;
  TQRNkbmMemTable& qCount = SysDS->m_qDiverse2;
  TCloseOnExit closeRegions(qRegions);
  TCloseOnExit closeCount(qCount);

  GSqlOpenShared(qRegions, "select * from PZBUNDES");
  for (qRegions.First(); !qRegions.Eof(); qRegions.Next()) {
    const std::string sKalender = qRegions.FieldByName("KALENDER").AsString();
    const std::string sRegion = qRegions.FieldByName("BUNDESLAND").AsString();
    const std::string sBez = qRegions.FieldByName("BEZ").AsString();
    if (sKalender == "1")
      CheckRegionWithCalendar(qCount, iYear, bSilent, bForce, sRegion, sBez);
    else
      CheckRegionWithoutCalendar(qCount, bSilent, sRegion, sBez);
    GSqlClose(&qCount);
  }
}

void SysFeiertageErzeugen(int16_t iYear, const std::string& sRegion) {
  std::array<TDateTime, FEIERTAGE_SLOTS> adDates{};
  std::array<std::string, FEIERTAGE_SLOTS> asNames;
  std::array<std::string, FEIERTAGE_SLOTS> asDayTypes;
  (g_SysConfig.FEIERTAGEGESETZ ? GGetFeiertageGesetz : GGetFeiertage)(iYear, sRegion, adDates,
                                                                      asNames, asDayTypes);

  for (int i = 0; i < FEIERTAGE_SLOTS && adDates[i] != 0.0; ++i) {
    std::string sError;
    GSqlExec(GFeiertageInsertSql(adDates[i], sRegion, asDayTypes[i], asNames[i]), true, true,
             &sError);
    // A row that is there already is the normal reason for a rejected insert; a database that
    // is gone must end the run here instead of letting it report a finished calendar.
    if (!sError.empty()) GDbConnectCheck();
  }
}
