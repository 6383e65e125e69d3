// Key f on a database that asks for the holidays by the law of each year (FEIERTAGEGESETZ).

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "tests/console/ConsoleFixture.h"

#include "calendar/Holidays.h"
#include "calendar/HolidaysLaw.h"
#include "db/SqlLiterals.h"
#include "platform/datetime/DateTime.h"
#include "platform/text/Text.h"

namespace {

using CConsoleHolidayLawTest = CConsoleTest;

// The rows of one region-year as "yyyy-mm-dd;TAGESART;BEZ", in date order.
std::vector<std::string> Stored(ISqlConnection& db, const std::string& sRegion, int iYear) {
  std::vector<std::string> as;
  auto pResult = db.Open("select DATUM, TAGESART, BEZ from PZKALEND where BUNDESLAND = " +
                         GSqlTextLiteral(sRegion) + " and DATUM >= '" + IntToStr(iYear) +
                         "-01-01' and DATUM < '" + IntToStr(iYear + 1) + "-01-01' order by DATUM");
  while (pResult->Next())
    as.push_back(FormatDateTime("yyyy-mm-dd", pResult->Value(0).AsDateTime()) + ";" +
                 pResult->Value(1).AsString() + ";" + pResult->Value(2).AsString());
  return as;
}

// The holidays as the calendar keeps them: one row per day, the first holiday of a day, in
// date order.
std::vector<std::string> AsStored(const std::vector<THoliday>& aList) {
  std::vector<std::string> as;
  std::set<TDateTime> seen;
  for (const THoliday& day : aList)
    if (seen.insert(day.dDate).second)
      as.push_back(FormatDateTime("yyyy-mm-dd", day.dDate) + ";" + day.sDayType + ";" + day.sName);
  std::stable_sort(as.begin(), as.end(), [](const std::string& a, const std::string& b) {
    return a.compare(0, 10, b, 0, 10) < 0;
  });
  return as;
}

std::vector<std::string> ByLaw(const std::string& sRegion, int iYear) {
  return AsStored(GHolidayLawList(iYear, sRegion));
}

std::vector<std::string> ByRuleBook(const std::string& sRegion, int iYear) {
  return AsStored(GHolidayList(iYear, sRegion));
}

std::vector<std::string> RegionsWanted(ISqlConnection& db) {
  std::vector<std::string> as;
  auto pResult = db.Open("select BUNDESLAND from PZBUNDES where KALENDER = '1'");
  while (pResult->Next()) as.push_back(pResult->Value(0).AsString());
  return as;
}

size_t Occurrences(const std::string& sText, const std::string& sPart) {
  size_t n = 0;
  for (size_t i = sText.find(sPart); i != std::string::npos; i = sText.find(sPart, i + 1)) ++n;
  return n;
}

TEST_F(CConsoleHolidayLawTest, KeyFWritesTheLawOfEachYear) {
  Sql("insert into CONFIG (NAME, WERT, BNR, DATUM) values ('FEIERTAGEGESETZ', '1', 0, "
      "'2001-01-01T00:00:00.000')");
  Sql("insert into PZBUNDES (BUNDESLAND, BEZ, KALENDER) values ('SH', 'Schleswig-Holstein', '1')");
  const int iYear = YearOf(Date());
  const TRunResult run = RunConsole("f");
  ASSERT_EQ(run.iExitCode, 0) << run.sStderr;
  EXPECT_EQ(run.sStdout, std::string(BANNER) + MENU + CHECK_DONE + PRESS_KEY);

  auto pDb = Db();
  const std::vector<std::string> asWanted = RegionsWanted(*pDb);
  ASSERT_GT(asWanted.size(), 20u);
  for (const std::string& sRegion : asWanted)
    for (int i = -1; i <= 1; ++i)
      EXPECT_EQ(Stored(*pDb, sRegion, iYear + i), ByLaw(sRegion, iYear + i))
          << sRegion << " " << iYear + i;

  // Berlin's Frauentag, which the rule book does not have, is there in every year.
  for (int i = -1; i <= 1; ++i)
    EXPECT_EQ(Scalar("select BEZ from PZKALEND where BUNDESLAND = 'B' and DATUM = '" +
                     IntToStr(iYear + i) + "-03-08T00:00:00.000'"),
              "Internationaler Frauentag");
}

// The law set begins with 1991: run on a day of 1991, the console generates 1990 from the rule
// book and says so once (on the terminal and in the messages log), 1991 and 1992 by the law;
// a year later all three years are the law's and nothing is said.
TEST_F(CConsoleHolidayLawTest, YearsBeforeTheLawComeFromTheRuleBookWithANotice) {
  // The demo's configuration is valid from 2000, after the days the console is run on here.
  Sql("update CONFIG set DATUM = '1980-01-01T00:00:00.000'");
  Sql("insert into CONFIG (NAME, WERT, BNR, DATUM) values ('FEIERTAGEGESETZ', '1', 0, "
      "'1980-01-01T00:00:00.000')");
  const std::string sNotice =
      "Feiertagskalender 1990: Die Feiertage nach Gesetz (FEIERTAGEGESETZ) beginnen mit dem Jahr "
      "1991; das Jahr 1990 wurde nach dem Regelwerk erzeugt.";
  const struct {
    const char* pszToday;
    int iYear;
    int iFirstByLaw;  // years before it: the rule book
    size_t nNotices;
  } aCases[] = {{"1991-06-15", 1991, 1991, 1}, {"1992-01-01", 1992, 1991, 0}};
  for (const auto& c : aCases) {
    Sql("delete from PZKALEND");
    std::remove(Path("Logs/DeduDorMessages.log").c_str());
    const TRunResult run = RunConsole("f", {{"VELQOR_TODAY", c.pszToday}});
    ASSERT_EQ(run.iExitCode, 0) << c.pszToday << "\n" << run.sStderr;
    EXPECT_EQ(run.sStdout, std::string(BANNER) + MENU + CHECK_DONE + PRESS_KEY) << c.pszToday;
    EXPECT_EQ(Occurrences(run.sStderr, "Feiertagskalender 1990:"), c.nNotices) << c.pszToday << "\n"
                                                                               << run.sStderr;
    EXPECT_EQ(Occurrences(ReadFile("Logs/DeduDorMessages.log"), Cp1252(sNotice)), c.nNotices)
        << c.pszToday;

    auto pDb = Db();
    const std::vector<std::string> asWanted = RegionsWanted(*pDb);
    ASSERT_GT(asWanted.size(), 20u);
    for (const std::string& sRegion : asWanted)
      for (int iYear = c.iYear - 1; iYear <= c.iYear + 1; ++iYear)
        EXPECT_EQ(Stored(*pDb, sRegion, iYear),
                  iYear < c.iFirstByLaw ? ByRuleBook(sRegion, iYear) : ByLaw(sRegion, iYear))
            << c.pszToday << " " << sRegion << " " << iYear;
    // Told apart by Buss- und Bettag, which the law gives Bavaria until 1994.
    EXPECT_EQ(Scalar("select count(*) from PZKALEND where BUNDESLAND = 'BA' and BEZ = "
                     "'Buss- und Bettag'"),
              c.iYear == 1991 ? "2" : "3")
        << c.pszToday;
  }
}

TEST_F(CConsoleHolidayLawTest, ValueZeroKeepsTheRuleBook) {
  Sql("insert into CONFIG (NAME, WERT, BNR, DATUM) values ('FEIERTAGEGESETZ', '0', 0, "
      "'2001-01-01T00:00:00.000')");
  ASSERT_EQ(RunConsole("f").iExitCode, 0);
  ExpectCompleteCalendar(YearOf(Date()));
  EXPECT_EQ(Scalar("select count(*) from PZKALEND where BEZ = 'Internationaler Frauentag'"), "0");
}

}  // namespace
