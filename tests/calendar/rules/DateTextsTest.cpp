#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/DateTexts.h"
#include "common/Globals.h"
#include "db/SqlLiterals.h"
#include "log/GlobalMessageBox.h"
#include "log/MessageBox.h"
#include "platform/errors/Errors.h"
#include "platform/text/Text.h"
#include "tests/support/RecordedMessages.h"

namespace {

// A fixed clock.
class CDateTextsTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetClock([] { return EncodeDate(2025, 7, 10) + EncodeTime(9, 15, 0, 0); });
  }
};

const TDateTime SAMPLE = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 45);

TEST_F(CDateTextsTest, SqlLiteralPerDatabaseType) {
  struct TCase {
    int iType;
    const char* pszFormat;
    const char* pszExpected;
  } aCases[] = {
      {0, "", "2024-03-05T14:07:09.045"}, {2, "", "2024-03-05T14:07:09.045"},
      {1, "", "05.03.2024 14:07:09"},     {0, "yyyymmdd", "20240305"},
      {1, "yyyymmdd", "20240305"},        {2, "yyyymmdd", "20240305"},
  };
  for (const TCase& c : aCases) {
    iConfDatabaseType = c.iType;
    g_Qalmo.DateTimeFormat = c.pszFormat;
    EXPECT_EQ(GDateTimeToSql(SAMPLE), c.pszExpected) << c.iType << " " << c.pszFormat;
    EXPECT_EQ(GDateTimeToSqlQuoted(SAMPLE), std::string("'") + c.pszExpected + "'");
  }
  iConfDatabaseType = 0;
  g_Qalmo.DateTimeFormat = "";
  EXPECT_EQ(GDateTimeToSqlQuoted(EncodeDate(2024, 3, 31)), "'2024-03-31T00:00:00.000'");
  // A quote that a settings pattern produces stays inside the literal.
  g_Qalmo.DateTimeFormat = "yyyy\"' or '1'='1\"";
  EXPECT_EQ(GDateTimeToSql(SAMPLE), "2024' or '1'='1");
  EXPECT_EQ(GDateTimeToSqlQuoted(SAMPLE), "'2024'' or ''1''=''1'");
}

// The embedded database compares date-times as text: the SQL Server literal must sort as the
// values do, against stored values of the same form.
TEST_F(CDateTextsTest, SqlServerLiteralSortsLikeTheValue) {
  iConfDatabaseType = 0;
  g_Qalmo.DateTimeFormat = "";
  std::vector<TDateTime> ad = {EncodeDate(1000, 1, 1),
                               EncodeDate(1899, 12, 30) + EncodeTime(23, 59, 59, 999),
                               EncodeDate(2024, 3, 5),
                               EncodeDate(2024, 3, 5) + EncodeTime(0, 0, 0, 1),
                               EncodeDate(2024, 3, 5) + EncodeTime(9, 0, 0, 0),
                               EncodeDate(2024, 3, 5) + EncodeTime(10, 0, 0, 0),
                               EncodeDate(2024, 12, 31),
                               EncodeDate(9999, 12, 31) + EncodeTime(23, 59, 59, 0)};
  for (size_t i = 1; i < ad.size(); ++i)
    EXPECT_LT(GDateTimeToSql(ad[i - 1]), GDateTimeToSql(ad[i])) << i;
}

TEST_F(CDateTextsTest, UnknownDatabaseTypeIsReportedAndGivesEmptyText) {
  CRecordedMessages shown;
  GMessageLogOpen(MSGBOX_LOGONLY, "", nullptr);  // no messages log file in a test
  GlobalMessageBox->m_iBoxFlags = 0;             // but show, through the recording view
  iConfDatabaseType = 3;
  g_Qalmo.DateTimeFormat = "";
  EXPECT_EQ(GDateTimeToSql(SAMPLE), "");
  EXPECT_EQ(GDateTimeToSqlQuoted(SAMPLE), "''");
  const std::vector<std::string> asShown = shown.Texts();
  ASSERT_EQ(asShown.size(), 2u);
  EXPECT_NE(asShown[0].find("Variable iConfDatabaseType falsch konfiguriert!"), std::string::npos);
}

TEST(SecToHourStr, Table) {
  // clang-format off
  struct TCase {
    int iSeconds, iWidth;
    const char* pszPad;
    bool bDecimal;
    int iMode;
    const char* pszExpected;
  } aCases[] = {
      {27000, 0, "", false, 0, "7:30"},      {27015, 0, "", false, 0, "7:30:15"},
      {27000, 0, "", false, 1, "7:30:00"},   {27015, 0, "", false, 2, "7:30"},
      {-5400, 0, "", false, 0, "-1:30"},     {-5415, 0, "", false, 0, "-1:30:15"},
      {0, 0, "", false, 0, "0:00"},          {0, 0, "", false, 1, "0:00:00"},
      {0, 0, "", true, 0, "0.00"},           {5400, 0, "", true, 0, "1.50"},
      {60, 0, "", true, 0, "0.02"},          {3540, 0, "", true, 0, "0.98"},
      {3599, 0, "", true, 0, "0.98"},        {-5400, 0, "", true, 0, "-1.50"},
      {-3540, 0, "", true, 0, "-0.98"},      {27000, 6, " ", false, 0, "  7:30"},
      {27000, 4, " ", false, 0, "7:30"},     {27000, 6, "ab", false, 0, "abab7:30"},
      {27000, 7, "0", true, 0, "0007.50"},   {360000, 0, "", false, 0, "100:00"},
      {-30, 0, "", false, 0, "-0:00:30"},    {-30, 0, "", false, 2, "0:00"},
      {-30, 0, "", true, 0, "0.00"},         {30, 0, "", false, 0, "0:00:30"},
      {2147483647, 0, "", false, 0, "596523:14:07"},
      {-2147483647 - 1, 0, "", false, 0, "-596523:14:08"},
      {-2147483647 - 1, 0, "", true, 0, "-596523.23"},
  };
  // clang-format on
  for (const TCase& c : aCases)
    EXPECT_EQ(GSecToHourStr(c.iSeconds, c.iWidth, c.pszPad, c.bDecimal, c.iMode), c.pszExpected)
        << c.iSeconds << " width " << c.iWidth << " decimal " << c.bDecimal << " mode " << c.iMode;
}

TEST(HourStrToSec, Table) {
  // clang-format off
  struct TCase {
    const char* pszText;
    bool bAsHours, bDecimalDefault;
    double dExpected;
  } aCases[] = {
      {"7:30", false, false, 27000},  {"7.5", false, false, 27000},
      {"7,25", false, false, 26100},  {"-0.5", false, false, -1800},
      {":45", false, false, 2700},    {"730", false, false, 27000},
      {"730", false, true, 26280},    {"1230", false, false, 45000},
      {"8:5", false, false, 31800},   {"8:05", false, false, 29100},
      {"  7:30\t", false, false, 27000}, {"24", false, false, 1440},
      {"24", true, false, 86400},     {"12", false, false, 43200},
      {"45", false, false, 2700},     {"7:30:15", false, false, 27015},
      {"7:30:", false, false, 27000}, {"7:305", false, false, 27000},
      {"5.", false, false, 18000},    {"5:", false, false, 18000},
      {"7.333", false, false, 26400}, {"7::30", false, false, 27000},
      {"", false, false, 0},          {"-", false, false, 0},
      {"abc", false, false, 0},       {"x:y", false, false, 0},
      {"1234567", true, false, 1234567.0 * 3600}, {".", false, false, 0},
      {"7.30.99", false, false, 26280}, {"-7:30", false, false, -27000},
      {"99999999999:00", false, false, 2147483647.0 * 3600},
      // 31 characters are read, longer texts are refused
      {"0000000000000000000000000007:30", false, false, 27000},
      {"00000000000000000000000000007:30", false, false, 0},
  };
  // clang-format on
  for (const TCase& c : aCases)
    EXPECT_EQ(GHourStrToSec(c.pszText, c.bAsHours, c.bDecimalDefault), c.dExpected)
        << "'" << c.pszText << "' asHours " << c.bAsHours << " decimal " << c.bDecimalDefault;
}

TEST_F(CDateTextsTest, DateInputTable) {
  const TDateTime dDefault = EncodeDate(2024, 3, 5);
  // clang-format off
  struct TCase {
    const char* pszText;
    const char* pszExpected;
  } aCases[] = {
      {"", "05.03.2024"},          {"h", "10.07.2025"},         {"H", "10.07.2025"},
      {"g", "09.07.2025"},         {"M", "11.07.2025"},         {"3/5/2024", "05.03.2024"},
      {"12/31/1999", "31.12.1999"}, {"2024-03-05", "05.03.2024 00:00:00"},
      {"2024-3-5 x", "05.03.2024 00:00:00"},
      {"5.3", "05.03.2025"},       {"5.3.x", "05.03.2025"},     {"5.3.24", "05.03.2024"},
      {"5", "5.03.2024"},          {"12", "12.03.2024"},        {"101", "10.01.2024"},
      {"0503", "05.03.2024"},      {"050324", "05.03.2024"},    {"05032024", "05.03.2024"},
      {"5.3.2024", "05.03.2024"},  {"31.12.2023", "31.12.2023"}, {"5.", "5.03.2024"},
      {"3.313", "1.3.313"},       {" 3(", " 3.03.2024"},
  };
  // clang-format on
  for (const TCase& c : aCases)
    EXPECT_EQ(GDateInput(c.pszText, dDefault), c.pszExpected) << "'" << c.pszText << "'";
  EXPECT_EQ(GDateInput("", -1), "10.07.2025");
  EXPECT_EQ(GDateInput("5", -1), "5.07.2025");
}

TEST_F(CDateTextsTest, DateInputRefusesWhatIsNoDate) {
  const TDateTime dDefault = EncodeDate(2024, 3, 5);
  for (const char* psz : {"31/02/2024", "abc", "32", "2024-02-30", "1/2", "-", "/", "99.99",
                          "31.02.2024", "0", "x-y-z"})
    EXPECT_THROW(GDateInput(psz, dDefault), EConvertError) << "'" << psz << "'";
  EXPECT_THROW(GDateInput(std::string(500, '7'), dDefault), EConvertError);
  EXPECT_THROW(GDateInput(std::string(300, '/'), dDefault), EConvertError);
}

TEST(WeekdayTables, MondayFirst) {
  const char* aShort[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
  const char* aLong[] = {"Montag",  "Dienstag", "Mittwoch", "Donnerstag",
                         "Freitag", "Samstag",  "Sonntag"};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(g_asWeekdayShort[i], aShort[i]);
    EXPECT_EQ(g_asWeekdayLong[i], aLong[i]);
  }
  // 5 March 2024 was a Tuesday: ISO weekday 2 is index 1.
  EXPECT_EQ(g_asWeekdayLong[DayOfTheWeek(EncodeDate(2024, 3, 5)) - 1], "Dienstag");
}

}  // namespace
