#include "calendar/HolidayCalendar.h"

#include <algorithm>
#include <array>

#include "calendar/HolidaySource.h"
#include "calendar/Holidays.h"
#include "common/Host.h"
#include "common/Translation.h"
#include "config/ConfigTable.h"
#include "db/DataModules.h"
#include "db/DbConnect.h"
#include "db/SharedTable.h"
#include "db/SqlLayer.h"
#include "db/SqlLiterals.h"
#include "db/SqlTransaction.h"
#include "log/MessageBox.h"
#include "platform/text/Text.h"

namespace {

// The rule book's arrays are handed over with room to spare, as the product always did.
constexpr int FEIERTAGE_SLOTS = 31;

constexpr int MB_ICONEXCLAMATION = 0x30;
const char* const FEIERTAGE_UNWRITTEN_TEXT =
    "Feiertagskalender: %n Feiertage konnten nicht gespeichert werden. Bitte prüfen, ob die "
    "Datenbank beschreibbar ist und ihr Datenträger Platz hat, dann die Prüfung wiederholen "
    "(Taste f); die fehlenden Jahre werden dabei ergänzt.";

bool RowExists(TQRNkbmMemTable& qCheck, TDateTime dDate, const std::string& sRegion) {
  GSqlOpenShared(qCheck, "select count(DATUM) ANZ from PZKALEND where" +
                             GSqlCondition("DATUM", "=", TVarDateTime{dDate}) + "and" +
                             GSqlCondition("BUNDESLAND", "=", sRegion));
  return LeadingInt(qCheck.FieldByName("ANZ").AsString()) > 0;
}

// Holidays of the rule book that are not in the table (after a rolled-back year).
int CountMissing(TQRNkbmMemTable& qCheck, const TDateTime* pdDates, int nRows,
                 const std::string& sRegion) {
  int iMissing = 0;
  for (int i = 0; i < nRows; ++i)
    if (!RowExists(qCheck, pdDates[i], sRegion)) ++iMissing;
  return iMissing;
}

int CountOf(TQRNkbmMemTable& qCount, const std::string& sSql, bool bRaise = false) {
  GSqlOpenShared(qCount, sSql, bRaise);
  return LeadingInt(qCount.FieldByName("ANZ").AsString());
}

// The question with its placeholders translated first, then filled in.
bool AskYes(const char* pszQuestionUtf8, int iYear, const std::string& sBez) {
  std::string sQuestion = GTranslate(Cp1252(pszQuestionUtf8));
  if (iYear != 0) sQuestion = GStrReplace(sQuestion, "%y", IntToStr(iYear));
  sQuestion = GStrReplace(sQuestion, "%b", sBez);
  return GMessageBox(sQuestion, MB_YESNO_QUESTION) == ID_YES;
}

// A region code as a message can show it: control characters (a NUL among them) as \xNN.
std::string ReadableCode(const std::string& sCode) {
  static const char HEX[] = "0123456789ABCDEF";
  std::string sReadable;
  for (const char c : sCode) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b != 0x7F) {
      sReadable += c;
    } else {
      sReadable += "\\x";
      sReadable += HEX[b >> 4];
      sReadable += HEX[b & 0x0F];
    }
  }
  return sReadable;
}

// A code with a control character cannot travel in a statement: a NUL would end the text
// early on one client and be refused by another.
bool IsUsableCode(const std::string& sCode) {
  return std::none_of(sCode.begin(), sCode.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) == 0x7F;
  });
}

// A region whose year cannot be checked is reported and skipped, so that one bad row of
// PZBUNDES does not keep every other region from its calendar; its holidays count as not
// written.
int SkipRegion(int iYear, const std::string& sRegion, const std::string& sBez,
               const std::string& sReason, std::string* psError) {
  const std::string sText = Cp1252("Feiertagskalender: Region \"") + ReadableCode(sRegion) +
                            "\" (" + sBez + ") " + Cp1252("für ") + IntToStr(iYear) +
                            Cp1252(" übersprungen: ") + sReason;
  GMessageBox(sText, MB_ICONEXCLAMATION);
  if (psError && psError->empty()) *psError = sText;
  return static_cast<int>(GHolidayList(iYear, sRegion).size());
}

int CheckRegionWithCalendar(TQRNkbmMemTable& qCount, int iYear, bool bSilent, bool bForce,
                            const std::string& sRegion, const std::string& sBez,
                            std::string* psError, int* piWritten) {
  if (!IsUsableCode(sRegion))
    return SkipRegion(iYear, sRegion, sBez,
                      Cp1252("der Code enthält ein Steuerzeichen; bitte in PZBUNDES berichtigen."),
                      psError);
  int iCount = 0;
  try {
    iCount = CountOf(qCount, GFeiertageCountSql(iYear, sRegion), true);
  } catch (const EAbort&) {
    throw;
  } catch (const Exception& e) {
    return SkipRegion(iYear, sRegion, sBez, e.Message(), psError);
  }
  if (iCount >= FEIERTAGE_MIN_ROWS && !bForce) return 0;
  if ((bForce || !bSilent) &&
      !AskYes("Feiertagskalender für das Jahr %y für %b generieren?", iYear, sBez))
    return 0;
  return SysFeiertageErzeugen(static_cast<int16_t>(iYear), sRegion, psError, piWritten);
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

std::string GStoredHolidaysSql(const std::string& sRegion, int iYear) {
  return "select DATUM, TAGESART, BEZ from PZKALEND where" +
         GSqlCondition("BUNDESLAND", "=", sRegion) + "and" +
         GSqlCondition("DATUM", ">=", TVarDateTime{EncodeDate(iYear, 1, 1)}) + "and" +
         GSqlCondition("DATUM", "<=", TVarDateTime{EncodeDate(iYear, 12, 31)}) + "order by DATUM";
}

std::string GFeiertageInsertSql(TDateTime dDate, const std::string& sRegion,
                                const std::string& sDayType, const std::string& sName) {
  return "insert into PZKALEND(DATUM, BUNDESLAND, TAGESART, BEZ) values(" +
         GDateTimeToSqlQuoted(dDate) + "," + GSqlTextLiteral(sRegion) + "," +
         GSqlTextLiteral(sDayType) + "," + GSqlTextLiteral(sName) + ")";
}

int SysFeiertageCheck(bool bSilent, int* piWritten, std::string* psError) {
  const int iYear = GYearOf(Date());
  int iUnwritten = 0;
  std::string sError;
  for (int iOffset = -1; iOffset <= 1; ++iOffset)
    iUnwritten += SysFeiertageJahr(iYear + iOffset, bSilent, false, &sError, piWritten);
  if (psError) {
    *psError = sError;
  } else if (iUnwritten > 0) {
    GMessageBox(
        GStrReplace(GTranslate(Cp1252(FEIERTAGE_UNWRITTEN_TEXT)), "%n", IntToStr(iUnwritten)) +
            "|" + sError,
        MB_ICONEXCLAMATION);
  }
  return iUnwritten;
}

int SysFeiertageJahr(int iYear, bool bSilent, bool bForce, std::string* psError, int* piWritten) {
  if (GConfigRead("NOFEIERTAGE", 0, false, 0) == "1") return 0;

  TQRNkbmMemTable& qRegions = SysDS->m_qDiverse;
  TQRNkbmMemTable& qCount = SysDS->m_qDiverse2;
  CSharedTableGuard closeRegions(qRegions);
  CSharedTableGuard closeCount(qCount);

  GSqlOpenShared(qRegions, "select * from PZBUNDES");
  int iUnwritten = 0;
  for (qRegions.First(); !qRegions.Eof(); qRegions.Next()) {
    const std::string sKalender = qRegions.FieldByName("KALENDER").AsString();
    const std::string sRegion = qRegions.FieldByName("BUNDESLAND").AsString();
    const std::string sBez = qRegions.FieldByName("BEZ").AsString();
    if (sKalender == "1")
      iUnwritten += CheckRegionWithCalendar(qCount, iYear, bSilent, bForce, sRegion, sBez, psError,
                                            piWritten);
    else
      CheckRegionWithoutCalendar(qCount, bSilent, sRegion, sBez);
    GSqlClose(&qCount);
  }
  return iUnwritten;
}

int SysFeiertageErzeugen(int16_t iYear, const std::string& sRegion, std::string* psError,
                         int* piWritten) {
  std::array<TDateTime, FEIERTAGE_SLOTS> adDates{};
  std::array<std::string, FEIERTAGE_SLOTS> asNames;
  std::array<std::string, FEIERTAGE_SLOTS> asDayTypes;
  GGetFeiertageKalender(iYear, sRegion, adDates, asNames, asDayTypes);
  int nRows = 0;
  while (nRows < FEIERTAGE_SLOTS && adDates[nRows] != 0.0) ++nRows;

  TQRNkbmMemTable& qCheck = SysDS->m_qDiverse2;
  CSharedTableGuard closeCheck(qCheck);
  // The whole region-year or nothing: a year cut short (a kill, a full disk, another console's
  // deadlock) would otherwise keep enough rows to count as done and never be completed. A
  // lock conflict writes the year again from its first row; rows that another console stored
  // meanwhile are then skipped.
  int iWritten = 0;
  try {
    GSqlRunUnit([&] {
      iWritten = 0;
      for (int i = 0; i < nRows; ++i) {
        std::string sError;
        iWritten += GSqlExec(GFeiertageInsertSql(adDates[i], sRegion, asDayTypes[i], asNames[i]),
                             true, true, &sError);
        if (sError.empty()) continue;
        // A database that is gone must end the run here instead of letting it report a year.
        GDbConnectCheck();
        // A row that is there already is the normal reason for a rejected insert.
        if (RowExists(qCheck, adDates[i], sRegion)) continue;
        throw Exception(sError);
      }
    });
  } catch (const Exception& e) {
    if (psError && psError->empty()) *psError = e.Message();
    return CountMissing(qCheck, adDates.data(), nRows, sRegion);
  }
  // Accepted is not stored: a trigger or rule may drop the rows without an error, and the
  // year would then be generated again, in vain, on every run.
  const bool bAllThere = CountOf(qCheck, GFeiertageCountSql(iYear, sRegion)) >= nRows;
  const int iMissing = bAllThere ? 0 : CountMissing(qCheck, adDates.data(), nRows, sRegion);
  if (iMissing > 0) {
    if (psError && psError->empty())
      *psError = Cp1252("Feiertage für ") + ReadableCode(sRegion) + " " + IntToStr(iYear) +
                 Cp1252(
                     " wurden angenommen, stehen aber nicht in PZKALEND (verwirft ein "
                     "Trigger oder eine Regel sie?)");
    return iMissing;
  }
  if (piWritten) *piWritten += iWritten;
  return 0;
}
