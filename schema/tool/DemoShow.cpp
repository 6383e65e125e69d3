// demoshow: what the holiday check generated, in a form a person reads at a glance.
//
//   demoshow FILE [REGION [YEAR]]   rows per region and year (the year before YEAR, YEAR and the
//                                   one after), then the calendar of REGION for YEAR with its
//                                   holidays marked and listed (default: BA, this year)
//   demoshow --total FILE           the number of rows in PZKALEND
//
// Reads the embedded database only; exit code 2 when it cannot.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "calendar/HolidayCalendar.h"
#include "calendar/Holidays.h"
#include "calendar/HolidaysLaw.h"
#include "common/ProgramOptions.h"
#include "db/SqlLiterals.h"
#include "platform/datetime/DateTime.h"
#include "platform/errors/Errors.h"
#include "platform/sqlclient/SqlClient.h"
#include "platform/sys/Terminal.h"
#include "platform/text/Text.h"

namespace {

struct THolidayRow {
  TDateTime dDate = 0;
  std::string sDayType;
  std::string sName;
};

struct TRegionRow {
  std::string sCode;
  std::string sName;
  bool bWanted = false;
};

// The literal builders write the SQL Server dialect (iConfDatabaseType 0), which the embedded
// database speaks.
std::unique_ptr<ISqlConnection> OpenDatabase(const std::string& sFile) {
  TSqlConnectParams params;
  params.sClient = "sqlite";
  params.sDatabaseFile = sFile;
  return CreateSqlConnection(params);
}

std::string PadRight(const std::string& s, size_t n) {
  return s.size() >= n ? s : s + std::string(n - s.size(), ' ');
}
std::string PadLeft(const std::string& s, size_t n) {
  return s.size() >= n ? s : std::string(n - s.size(), ' ') + s;
}

std::vector<TRegionRow> ReadRegions(ISqlConnection& db) {
  std::vector<TRegionRow> aRegions;
  auto pResult = db.Open("select BUNDESLAND, BEZ, KALENDER from PZBUNDES order by BUNDESLAND");
  while (pResult->Next())
    aRegions.push_back({pResult->Value(0).AsString(), pResult->Value(1).AsString(),
                        pResult->Value(2).AsString() == "1"});
  return aRegions;
}

// The stored dates (midnight) of one region-year.
std::set<TDateTime> StoredDates(ISqlConnection& db, const std::string& sRegion, int iYear) {
  std::set<TDateTime> dates;
  auto pResult = db.Open(GStoredHolidaysSql(sRegion, iYear));
  while (pResult->Next()) dates.insert(pResult->Value(0).AsDateTime());
  return dates;
}

// The holidays the console generates for this database: by the law of each year when its
// configuration asks so (FEIERTAGEGESETZ, the value in force today), else the rule book.
bool UsesHolidayLaw(ISqlConnection& db) {
  auto pResult =
      db.Open("select WERT from CONFIG where NAME = 'FEIERTAGEGESETZ' and BNR = 0 and DATUM <= " +
              GSqlDateLiteral(Now()) + " order by DATUM desc");
  return pResult->Next() && LeadingInt(pResult->Value(0).AsString()) != 0;
}

// A row count alone cannot tell a year cut short from a complete one (the check itself takes
// five rows for done), so every region-year is compared with the rule book.
void ShowCounts(ISqlConnection& db, int iYear) {
  const bool bLaw = UsesHolidayLaw(db);
  std::string sOut =
      "Feiertage je Region und Jahr (gespeichert/laut Regeln)\n\n  " + PadRight("Region", 34);
  for (int i = -1; i <= 1; ++i) sOut += PadLeft(IntToStr(iYear + i), 8);
  sOut += "\n";
  std::string sMissing;
  int iWanted = 0, iComplete = 0;
  for (const TRegionRow& region : ReadRegions(db)) {
    const std::string sCode = ControlsToBlanks(region.sCode);
    sOut += "  " + PadRight(sCode, 4) + PadRight(ControlsToBlanks(region.sName), 30);
    bool bAll = true;
    for (int i = -1; i <= 1; ++i) {
      const std::set<TDateTime> stored = StoredDates(db, region.sCode, iYear + i);
      if (!region.bWanted) {
        sOut += PadLeft(stored.empty() ? "-" : IntToStr(static_cast<int64_t>(stored.size())), 8);
        continue;
      }
      // Years before the law set are generated from the rule book (calendar/HolidaySource.h).
      const std::vector<THoliday> aRules = bLaw && GHolidayLawClaims(iYear + i)
                                               ? GHolidayLawList(iYear + i, region.sCode)
                                               : GHolidayList(iYear + i, region.sCode);
      std::string sYearMissing;
      int64_t nFound = 0;
      for (const THoliday& day : aRules) {
        if (stored.count(day.dDate) != 0) {
          ++nFound;
        } else {
          sYearMissing +=
              "    " + FormatDateTime("dd.mm.yyyy", day.dDate) + "  " + day.sName + "\n";
        }
      }
      sOut += PadLeft(IntToStr(nFound) + "/" + IntToStr(static_cast<int64_t>(aRules.size())), 8);
      if (!sYearMissing.empty()) {
        bAll = false;
        sMissing += "  " + sCode + " " + IntToStr(iYear + i) + " fehlt:\n" + sYearMissing;
      }
    }
    if (!region.bWanted) sOut += Cp1252("   (kein Kalender gewünscht)");
    sOut += "\n";
    if (region.bWanted) {
      ++iWanted;
      if (bAll) ++iComplete;
    }
  }
  sOut += "\n  " + IntToStr(iComplete) + " von " + IntToStr(iWanted) +
          Cp1252(" Regionen mit Kalenderwunsch haben alle drei Jahre vollständig.\n");
  if (!sMissing.empty()) sOut += "\n  Fehlende Feiertage:\n" + sMissing;
  WriteStdout(sOut + "\n");
}

std::vector<THolidayRow> ReadHolidays(ISqlConnection& db, const std::string& sRegion, int iYear) {
  std::vector<THolidayRow> aRows;
  auto pResult = db.Open(GStoredHolidaysSql(sRegion, iYear));
  while (pResult->Next())
    aRows.push_back({pResult->Value(0).AsDateTime(), pResult->Value(1).AsString(),
                     pResult->Value(2).AsString()});
  return aRows;
}

// One month as 8 lines of 21 columns: name, weekdays, up to six weeks. A holiday is marked
// by '*' after its day ('+' for a half day), and in colour on a terminal.
std::vector<std::string> MonthLines(int iYear, int iMonth, const std::map<int, std::string>& marks,
                                    bool bColour) {
  std::vector<std::string> aLines;
  const std::string sTitle = FormatSettings().LongMonthNames[iMonth - 1];
  const size_t iPad = (21 - sTitle.size()) / 2;
  aLines.push_back(PadRight(std::string(iPad, ' ') + sTitle, 21));
  aLines.push_back("Mo Di Mi Do Fr Sa So ");
  const int iFirstColumn = DayOfTheWeek(EncodeDate(iYear, iMonth, 1)) - 1;
  std::string sWeek(static_cast<size_t>(iFirstColumn) * 3, ' ');
  int iColumn = iFirstColumn;
  for (int iDay = 1; iDay <= DaysInMonth(iYear, iMonth); ++iDay) {
    auto it = marks.find(iMonth * 100 + iDay);
    std::string sCell = PadLeft(IntToStr(iDay), 2);
    if (it == marks.end()) {
      sCell += " ";
    } else {
      const std::string sMark = it->second == DAYTYPE_HALFDAY ? "+" : "*";
      sCell = bColour ? "\x1b[1;31m" + sCell + sMark + "\x1b[0m" : sCell + sMark;
    }
    sWeek += sCell;
    if (++iColumn == 7) {
      aLines.push_back(sWeek);
      sWeek.clear();
      iColumn = 0;
    }
  }
  if (iColumn != 0)
    aLines.push_back(sWeek + std::string(static_cast<size_t>(7 - iColumn) * 3, ' '));
  while (aLines.size() < 8) aLines.push_back(std::string(21, ' '));
  return aLines;
}

void ShowCalendar(ISqlConnection& db, const std::string& sRegion, int iYear) {
  const std::vector<THolidayRow> aRows = ReadHolidays(db, sRegion, iYear);
  std::map<int, std::string> marks;
  for (const THolidayRow& row : aRows) {
    int iY, iM, iD;
    DecodeDate(row.dDate, iY, iM, iD);
    marks[iM * 100 + iD] = row.sDayType;
  }
  std::string sName = ControlsToBlanks(sRegion);
  for (const TRegionRow& region : ReadRegions(db))
    if (region.sCode == sRegion) sName = ControlsToBlanks(region.sName + " (" + sRegion + ")");
  const bool bColour = StdoutIsTerminal();
  std::string sOut = "Feiertagskalender " + IntToStr(iYear) + ", " + sName + "\n\n";
  for (int iRow = 0; iRow < 4; ++iRow) {
    std::vector<std::vector<std::string>> aMonths;
    for (int i = 1; i <= 3; ++i) aMonths.push_back(MonthLines(iYear, iRow * 3 + i, marks, bColour));
    for (size_t iLine = 0; iLine < 8; ++iLine) {
      std::string sLine = "  ";
      for (const auto& aMonth : aMonths) sLine += aMonth[iLine] + "   ";
      sOut += TrimRight(sLine) + "\n";
    }
  }
  sOut += "  * Feiertag   + halber Tag (Heiligabend, Silvester)\n\n";
  for (const THolidayRow& row : aRows)
    sOut += "  " + FormatDateTime("ddd dd.mm.yyyy", row.dDate) + "  " + row.sDayType + "  " +
            ControlsToBlanks(row.sName) + "\n";
  if (aRows.empty()) sOut += "  (keine Feiertage gespeichert)\n";
  WriteStdout(sOut);
}

const TProgramHelp HELP = {
    "demoshow", "FILE [REGION [YEAR]]\n  or:  demoshow --total FILE",
    "Shows the holiday calendar of an embedded database: the rows per region for the year\n"
    "before YEAR, YEAR and the year after, then the calendar of REGION for YEAR with its\n"
    "holidays marked and listed (default: BA, this year).\n",
    "  --total      print only the number of rows of the holiday calendar\n",
    "Exit status: 0 shown, 2 bad command line or unreadable database.\n"};

int Usage() { return GUsageError(HELP, ""); }

}  // namespace

int main(int argc, char** argv) {
  if (const std::optional<int> iExit = GAnswerStandardOption(argc, argv, HELP)) return *iExit;
  const std::vector<std::string> aArgs(argv + 1, argv + argc);
  try {
    if (!aArgs.empty() && aArgs[0] == "--total") {
      if (aArgs.size() != 2) return Usage();
      auto pDb = OpenDatabase(Cp1252(aArgs[1]));
      auto pResult = pDb->Open("select count(*) from PZKALEND");
      WriteStdout(IntToStr(pResult->Next() ? pResult->Value(0).AsInt64() : 0) + "\n");
      return 0;
    }
    if (aArgs.empty() || aArgs.size() > 3) return Usage();
    const std::string sRegion = aArgs.size() > 1 ? Cp1252(aArgs[1]) : "BA";
    const int iYear = aArgs.size() > 2 ? StrToInt(aArgs[2]) : YearOf(Date());
    auto pDb = OpenDatabase(Cp1252(aArgs[0]));
    ShowCounts(*pDb, iYear);
    ShowCalendar(*pDb, sRegion, iYear);
  } catch (const Exception& e) {
    WriteStderr("demoshow: " + e.Message() + "\n");
    return 2;
  }
  return 0;
}
