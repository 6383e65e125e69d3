// The holiday calendar generation on a real embedded database: what is generated, asked,
// deleted and left alone, and the statements as they are sent.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "calendar/HolidayCalendar.h"
#include "calendar/Holidays.h"
#include "common/Globals.h"
#include "db/DataModules.h"
#include "db/DbConnect.h"
#include "db/SqlLayer.h"
#include "db/SqlLiterals.h"
#include "log/GlobalMessageBox.h"
#include "log/MessageBox.h"
#include "platform/datetime/DateTime.h"
#include "platform/sqlclient/SqlFaults.h"
#include "platform/sys/Files.h"
#include "platform/text/Text.h"
#include "tests/db/DbTestSupport.h"
#include "tests/support/RecordedMessages.h"

namespace {

class CHolidayCalendarTest : public CDbTest {
protected:
  void SetUp() override {
    CDbTest::SetUp();
    // A fresh box, without the messages log an earlier test's box may have in its folder.
    GRecreateGlobalMessageBox();
    ConnectEmbedded();
    m_Shown.iDefaultAnswer = ID_YES;
  }
  void TearDown() override {
    SetClock(nullptr);
    GRecreateGlobalMessageBox();
    CDbTest::TearDown();
  }

  // The questions asked, without the time-stamp line that the message box puts in front.
  std::vector<std::string> Asked() const {
    std::vector<std::string> asAsked;
    for (const TShownMessage& m : m_Shown.aShown) {
      if (m.sKind != "modal" || m.iButtonCount < 2) continue;
      const size_t iBreak = m.sText.find("\r\n");
      asAsked.push_back(iBreak == std::string::npos ? m.sText : m.sText.substr(iBreak + 2));
    }
    return asAsked;
  }
  // The boxes that only inform.
  std::vector<std::string> Notices() const {
    std::vector<std::string> asNotices;
    for (const TShownMessage& m : m_Shown.aShown)
      if (m.sKind == "modeless" || (m.sKind == "modal" && m.iButtonCount < 2))
        asNotices.push_back(m.sText);
    return asNotices;
  }
  int NoticesContaining(const std::string& sPart) const {
    const std::vector<std::string> asNotices = Notices();
    return static_cast<int>(
        std::count_if(asNotices.begin(), asNotices.end(),
                      [&](const std::string& s) { return s.find(sPart) != std::string::npos; }));
  }

  void Sql(const std::string& sSql) const { OtherConnection()->Execute(sSql); }
  void AddRegion(const std::string& sCode, const std::string& sBez, const char* pszKalender) const {
    Sql("insert into PZBUNDES (BUNDESLAND, BEZ, KALENDER) values (" + GSqlTextLiteral(sCode) +
        ", " + GSqlTextLiteral(sBez) + ", '" + pszKalender + "')");
  }
  // The first iRows holidays of the rules for that region and year, as another program
  // would have stored them.
  void StoreFirst(const std::string& sCode, int iYear, size_t iRows) const {
    const std::vector<THoliday> aHolidays = GHolidayList(iYear, sCode);
    for (size_t i = 0; i < iRows && i < aHolidays.size(); ++i)
      Sql(GFeiertageInsertSql(aHolidays[i].dDate, sCode, aHolidays[i].sDayType,
                              aHolidays[i].sName));
  }
  int Rows(const std::string& sCode, int iYear) const {
    return LeadingInt(Scalar(GFeiertageCountSql(iYear, sCode)));
  }
  int AllRows(const std::string& sCode) const {
    return LeadingInt(Scalar(GFeiertageCountAllSql(sCode)));
  }
  static int RuleCount(const std::string& sCode, int iYear) {
    return static_cast<int>(GHolidayList(iYear, sCode).size());
  }

  CRecordedMessages m_Shown;
};

TEST_F(CHolidayCalendarTest, StatementsReadAsTheDatabaseGetsThem) {
  EXPECT_EQ(GFeiertageCountSql(2024, "BA"),
            "select count(DATUM) ANZ from PZKALEND where (DATUM >= '2024-01-01T00:00:00.000') and "
            "(DATUM <= '2024-12-31T00:00:00.000') and (BUNDESLAND = 'BA') ");
  EXPECT_EQ(GFeiertageInsertSql(EncodeDate(2024, 1, 1), "BA", "F001", "Neujahr"),
            "insert into PZKALEND(DATUM, BUNDESLAND, TAGESART, BEZ) "
            "values('2024-01-01T00:00:00.000','BA','F001','Neujahr')");
  EXPECT_EQ(GFeiertageInsertSql(EncodeDate(2024, 1, 1), "O'X", "F001", "St. Patrick's"),
            "insert into PZKALEND(DATUM, BUNDESLAND, TAGESART, BEZ) "
            "values('2024-01-01T00:00:00.000','O''X','F001','St. Patrick''s')");
  EXPECT_EQ(GFeiertageDeleteSql("BA"), "delete from PZKALEND where (BUNDESLAND = 'BA') ");
  EXPECT_EQ(GStoredHolidaysSql("O'X", 2024),
            "select DATUM, TAGESART, BEZ from PZKALEND where (BUNDESLAND = 'O''X') and "
            "(DATUM >= '2024-01-01T00:00:00.000') and (DATUM <= '2024-12-31T00:00:00.000') "
            "order by DATUM");
}

TEST_F(CHolidayCalendarTest, SilentModeGeneratesMissingYearsAndNeitherAsksNorDeletes) {
  AddRegion("BA", "Bayern", "1");
  AddRegion("NRW", "Nordrhein-Westfalen", "1");
  AddRegion("BG", "Belgien", "0");
  StoreFirst("BG", 2031, 3);

  SysFeiertageJahr(2031, true, false);

  EXPECT_EQ(Rows("BA", 2031), RuleCount("BA", 2031));
  EXPECT_EQ(Rows("NRW", 2031), RuleCount("NRW", 2031));
  EXPECT_EQ(Rows("BA", 2030), 0);
  EXPECT_EQ(AllRows("BG"), 3);
  EXPECT_TRUE(Asked().empty());
  EXPECT_FALSE(SysDS->m_qDiverse.Active());
  EXPECT_FALSE(SysDS->m_qDiverse2.Active());
  // The stored rows are the rules' rows, names and day types included.
  EXPECT_EQ(Scalar("select TAGESART || '/' || BEZ from PZKALEND where BUNDESLAND = 'BA' and "
                   "DATUM = '2031-12-24T00:00:00.000'"),
            "F003/Heiligabend");
}

TEST_F(CHolidayCalendarTest, BelowFiveRowsAYearCountsAsMissing) {
  struct TCase {
    size_t iStored;
    bool bGenerated;
  };
  const std::string asCodes[] = {"R0", "R1", "R4", "R5", "R6"};
  const TCase aCases[] = {{0, true}, {1, true}, {4, true}, {5, false}, {6, false}};
  for (size_t i = 0; i < std::size(aCases); ++i) {
    AddRegion(asCodes[i], "Region " + asCodes[i], "1");
    StoreFirst(asCodes[i], 2027, aCases[i].iStored);
  }

  SysFeiertageJahr(2027, true, false);

  for (size_t i = 0; i < std::size(aCases); ++i) {
    const int iExpected =
        aCases[i].bGenerated ? RuleCount(asCodes[i], 2027) : static_cast<int>(aCases[i].iStored);
    EXPECT_EQ(Rows(asCodes[i], 2027), iExpected) << asCodes[i];
  }
  // The rejected duplicates of the regions with 1 and 4 rows went by without a message.
  EXPECT_EQ(MessagesContaining("PZKALEND"), 0);
}

TEST_F(CHolidayCalendarTest, TheLastDayCountsOnlyAtMidnight) {
  AddRegion("ATM", "Mitternacht", "1");
  AddRegion("ATN", "Mittag", "1");
  StoreFirst("ATM", 2026, 4);
  StoreFirst("ATN", 2026, 4);
  Sql("insert into PZKALEND (DATUM, BUNDESLAND, TAGESART, BEZ) values "
      "('2026-12-31T00:00:00.000', 'ATM', 'F003', 'Silvester'), "
      "('2026-12-31T12:00:00.000', 'ATN', 'F003', 'Silvester mittags')");

  SysFeiertageJahr(2026, true, false);

  EXPECT_EQ(Rows("ATM", 2026), 5);                       // left alone
  EXPECT_EQ(Rows("ATN", 2026), RuleCount("ATN", 2026));  // generated again
}

TEST_F(CHolidayCalendarTest, QuestionsAskedWithoutSilenceOrWithForce) {
  struct TCase {
    bool bSilent;
    bool bForce;
    int iAnswer;
    size_t iStoredBa;
    int iExpectedBa;  // -1: the rules' count
    size_t iQuestions;
  };
  const TCase aCases[] = {
      {false, false, ID_YES, 0, -1, 1},  // asked, "Ja" generates
      {false, false, ID_NO, 0, 0, 1},    // asked, "Nein" skips
      {true, true, ID_NO, 6, 6, 1},      // force asks even in silent mode
      {true, true, ID_YES, 6, -1, 1},    // and ignores the threshold
      {false, false, ID_YES, 6, 6, 0},   // a complete year is not asked about
  };
  for (const TCase& c : aCases) {
    Sql("delete from PZBUNDES");
    Sql("delete from PZKALEND");
    m_Shown.aShown.clear();
    AddRegion("BA", "Bayern", "1");
    StoreFirst("BA", 2025, c.iStoredBa);
    m_Shown.iDefaultAnswer = c.iAnswer;

    SysFeiertageJahr(2025, c.bSilent, c.bForce);

    EXPECT_EQ(Rows("BA", 2025), c.iExpectedBa < 0 ? RuleCount("BA", 2025) : c.iExpectedBa);
    ASSERT_EQ(Asked().size(), c.iQuestions);
    if (c.iQuestions > 0) {
      EXPECT_EQ(Asked()[0], Cp1252("Feiertagskalender für das Jahr 2025 für Bayern generieren?"));
    }
  }
}

TEST_F(CHolidayCalendarTest, UnwantedCalendarIsDeletedOnlyWhenTheUserAgrees) {
  for (int iAnswer : {ID_NO, ID_YES}) {
    Sql("delete from PZBUNDES");
    Sql("delete from PZKALEND");
    m_Shown.aShown.clear();
    AddRegion("BG", "Belgien", "0");
    AddRegion("NL", "Niederlande", "0");
    StoreFirst("BG", 2020, 7);
    m_Shown.iDefaultAnswer = iAnswer;

    SysFeiertageJahr(2024, false, false);

    EXPECT_EQ(AllRows("BG"), iAnswer == ID_YES ? 0 : 7);
    ASSERT_EQ(Asked().size(), 1u) << Asked().back();  // NL has no rows: not asked
    EXPECT_EQ(Asked()[0], Cp1252("Feiertagskalender für das Bundesland Belgien löschen?"));
  }
}

TEST_F(CHolidayCalendarTest, NoFeiertageSwitchesEverythingOff) {
  Sql("insert into CONFIG (NAME, WERT, BNR, DATUM) values ('NOFEIERTAGE', '1', 0, "
      "'2000-01-01T00:00:00.000')");
  // Were the region list opened, the missing table would be reported and end the call.
  Sql("drop table PZBUNDES");

  EXPECT_NO_THROW(SysFeiertageJahr(2025, true, false));
  EXPECT_EQ(Scalar("select count(*) from PZKALEND"), "0");
  EXPECT_TRUE(m_aMessages.empty());
}

TEST_F(CHolidayCalendarTest, QuotesInRegionCodesAndNamesArriveIntact) {
  AddRegion("O'B", "Region O'Brien", "1");
  const std::string sName = "St. Patrick's Day";
  ASSERT_EQ(
      GSqlExec(GFeiertageInsertSql(EncodeDate(2025, 3, 17), "O'B", "F001", sName), true, true), 1);

  SysFeiertageJahr(2025, true, false);

  EXPECT_EQ(Rows("O'B", 2025), RuleCount("O'B", 2025) + 1);
  EXPECT_EQ(Scalar("select BEZ from PZKALEND where BUNDESLAND = 'O''B' and "
                   "DATUM = '2025-03-17T00:00:00.000'"),
            sName);
}

TEST_F(CHolidayCalendarTest, CheckCoversTheYearBeforeThisAndTheNext) {
  SetClock([] { return EncodeDate(2030, 6, 15) + EncodeTime(10, 0, 0, 0); });
  AddRegion("BW", "Baden-Württemberg", "1");

  SysFeiertageCheck(true);

  for (int iYear : {2029, 2030, 2031}) {
    EXPECT_EQ(Rows("BW", iYear), RuleCount("BW", iYear)) << iYear;
  }
  EXPECT_EQ(Rows("BW", 2028), 0);
  EXPECT_EQ(Rows("BW", 2032), 0);

  // A second check finds nothing missing.
  const std::string sBefore = Scalar("select count(*) from PZKALEND");
  SysFeiertageCheck(true);
  EXPECT_EQ(Scalar("select count(*) from PZKALEND"), sBefore);
}

TEST_F(CHolidayCalendarTest, LostDatabaseDuringInsertsEndsTheProgram) {
  AddRegion("BA", "Bayern", "1");
  // The region list, the count and the configuration read pass; the inserts do not.
  SetSqlFailAfter(6);
  try {
    SysFeiertageJahr(2025, true, false);
    FAIL() << "the run went on after the database was lost";
  } catch (const TProcessEnded& ended) {
    EXPECT_EQ(ended.iExitCode, 2);
  }
  SetSqlFailAfter(-1);
  EXPECT_TRUE(g_bDbConnectionLost);
  ASSERT_EQ(m_aShownExceptions.size(), 1u);
  EXPECT_NE(m_aShownExceptions[0].find("DB-Connect fehlgeschlagen. Das Programm wird beendet!"),
            std::string::npos);
  EXPECT_TRUE(FileExists(GTerminateLogName()));
  // The year was one transaction: nothing of it stays, so the next run generates it whole.
  EXPECT_EQ(Rows("BA", 2025), 0);
}

// A row the database refuses for another reason than being there already (a trigger stands in
// for a full disk or a read-only file) rolls its region-year back whole and is counted; the
// other regions and years are written, and a later run completes the year.
TEST_F(CHolidayCalendarTest, AYearIsWrittenWholeOrNotAtAllAndRefusedRowsAreCounted) {
  AddRegion("BA", "Bayern", "1");
  AddRegion("NRW", "Nordrhein-Westfalen", "1");
  AddRegion("R4", "Region mit vier Zeilen", "1");
  StoreFirst("R4", 2028, 4);
  Sql("create trigger REFUSE before insert on PZKALEND when new.BUNDESLAND = 'BA' and "
      "new.BEZ = 'Heiligabend' begin select raise(abort, 'database or disk is full'); end");

  std::string sError;
  const int iUnwritten = SysFeiertageJahr(2028, true, false, &sError);

  EXPECT_EQ(iUnwritten, RuleCount("BA", 2028));
  EXPECT_EQ(Rows("BA", 2028), 0);
  EXPECT_EQ(Rows("NRW", 2028), RuleCount("NRW", 2028));
  // Rows that were there already are no failure.
  EXPECT_EQ(Rows("R4", 2028), RuleCount("R4", 2028));
  EXPECT_NE(sError.find("database or disk is full"), std::string::npos) << sError;
  EXPECT_FALSE(SysDS->m_qDiverse2.Active());

  Sql("drop trigger REFUSE");
  EXPECT_EQ(SysFeiertageJahr(2028, true, false), 0);
  EXPECT_EQ(Rows("BA", 2028), RuleCount("BA", 2028));
}

TEST_F(CHolidayCalendarTest, TheCheckReportsRowsItCouldNotWrite) {
  SetClock([] { return EncodeDate(2030, 6, 15); });
  AddRegion("BW", "Baden-Württemberg", "1");
  Sql("create trigger REFUSE before insert on PZKALEND when strftime('%Y', new.DATUM) = '2031' "
      "begin select raise(abort, 'attempt to write a readonly database'); end");

  EXPECT_EQ(SysFeiertageCheck(true), RuleCount("BW", 2031));

  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_EQ(NoticesContaining(IntToStr(RuleCount("BW", 2031)) +
                              " Feiertage konnten nicht gespeichert werden"),
            1)
      << Notices()[0];
  EXPECT_EQ(NoticesContaining("attempt to write a readonly database"), 1) << Notices()[0];
  EXPECT_EQ(Rows("BW", 2030), RuleCount("BW", 2030));
}

// A window words the failure itself: asked for the reason, the check shows nothing.
TEST_F(CHolidayCalendarTest, TheCheckHandsItsReasonToACallerThatReportsItself) {
  SetClock([] { return EncodeDate(2030, 6, 15); });
  AddRegion("BW", "Baden-Württemberg", "1");
  Sql("create trigger REFUSE before insert on PZKALEND when strftime('%Y', new.DATUM) = '2031' "
      "begin select raise(abort, 'attempt to write a readonly database'); end");

  std::string sError = "from before";
  int iWritten = 0;
  EXPECT_EQ(SysFeiertageCheck(true, &iWritten, &sError), RuleCount("BW", 2031));
  EXPECT_TRUE(Notices().empty()) << Notices()[0];
  EXPECT_NE(sError.find("attempt to write a readonly database"), std::string::npos) << sError;
  EXPECT_EQ(iWritten, RuleCount("BW", 2029) + RuleCount("BW", 2030));

  Sql("drop trigger REFUSE");
  EXPECT_EQ(SysFeiertageCheck(true, &iWritten, &sError), 0);
  EXPECT_EQ(sError, "");
}

TEST_F(CHolidayCalendarTest, ARegionWithAnUnusableCodeIsReportedAndTheOthersAreGenerated) {
  SetClock([] { return EncodeDate(2030, 6, 15); });
  AddRegion("BA", "Bayern", "1");
  Sql("insert into PZBUNDES (BUNDESLAND, BEZ, KALENDER) values (cast(X'420041' as text), "
      "'Kaputt', '1')");
  AddRegion("HH", "Hamburg", "1");
  const std::string sBad("B\0A", 3);

  const int iUnwritten = SysFeiertageCheck(true);

  EXPECT_EQ(iUnwritten, RuleCount(sBad, 2029) + RuleCount(sBad, 2030) + RuleCount(sBad, 2031));
  for (int iYear : {2029, 2030, 2031}) {
    EXPECT_EQ(Rows("BA", iYear), RuleCount("BA", iYear));
    EXPECT_EQ(Rows("HH", iYear), RuleCount("HH", iYear));
  }
  EXPECT_EQ(NoticesContaining(Cp1252("Region \"B\\x00A\" (Kaputt) für 2030 übersprungen")), 1);
  EXPECT_EQ(NoticesContaining(" Feiertage konnten nicht gespeichert werden"), 1);
}

TEST_F(CHolidayCalendarTest, AYearThatTheDatabaseAcceptsButDoesNotKeepCountsAsNotWritten) {
  SetClock([] { return EncodeDate(2030, 6, 15); });
  AddRegion("BA", "Bayern", "1");
  AddRegion("HH", "Hamburg", "1");
  Sql("create trigger SWALLOW before insert on PZKALEND when new.BUNDESLAND = 'HH' "
      "begin select raise(ignore); end");
  int iWritten = 0;

  EXPECT_EQ(SysFeiertageCheck(true, &iWritten),
            RuleCount("HH", 2029) + RuleCount("HH", 2030) + RuleCount("HH", 2031));

  EXPECT_EQ(iWritten, RuleCount("BA", 2029) + RuleCount("BA", 2030) + RuleCount("BA", 2031));
  EXPECT_EQ(AllRows("HH"), 0);
  EXPECT_EQ(NoticesContaining("stehen aber nicht in PZKALEND"), 1);
}

}  // namespace
