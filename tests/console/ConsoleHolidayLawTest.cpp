// Key f on a database that asks for the holidays by the law of each year (FEIERTAGEGESETZ).

#include <set>
#include <string>
#include <vector>

#include "tests/console/ConsoleFixture.h"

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

// The law's holidays as the calendar keeps them: one row per day, the first holiday of a day.
std::vector<std::string> ByLaw(const std::string& sRegion, int iYear) {
  std::vector<std::string> as;
  std::set<TDateTime> seen;
  for (const THoliday& day : GHolidayLawList(iYear, sRegion))
    if (seen.insert(day.dDate).second)
      as.push_back(FormatDateTime("yyyy-mm-dd", day.dDate) + ";" + day.sDayType + ";" + day.sName);
  return as;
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
  std::vector<std::string> asWanted;
  {
    auto pResult = pDb->Open("select BUNDESLAND from PZBUNDES where KALENDER = '1'");
    while (pResult->Next()) asWanted.push_back(pResult->Value(0).AsString());
  }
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

TEST_F(CConsoleHolidayLawTest, ValueZeroKeepsTheRuleBook) {
  Sql("insert into CONFIG (NAME, WERT, BNR, DATUM) values ('FEIERTAGEGESETZ', '0', 0, "
      "'2001-01-01T00:00:00.000')");
  ASSERT_EQ(RunConsole("f").iExitCode, 0);
  ExpectCompleteCalendar(YearOf(Date()));
  EXPECT_EQ(Scalar("select count(*) from PZKALEND where BEZ = 'Internationaler Frauentag'"), "0");
}

}  // namespace
