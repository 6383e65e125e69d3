// CONFIG with valid-from history: reading the value in force, writing with the questions, and
// the forms for older databases without DATUM.

#include <map>
#include <sstream>

#include "config/ConfigTable.h"
#include "platform/datetime/DateTime.h"
#include "platform/text/Text.h"
#include "tests/config/ConfigTestSupport.h"

namespace {

// Runs on the database of CConfigDbTest with the clock fixed. A read without a day, or with
// TDateTime(0), then falls after every row these tests make, up to the 2026 row.
class CConfigTableTest : public CConfigDbTest {
protected:
  void SetUp() override {
    CConfigDbTest::SetUp();
    // Noon of 2025-03-10 lies after user 5's row of 2025-03-05, which therefore is the newest row
    // "today".
    SetClock([] { return EncodeDate(2025, 3, 10) + EncodeTime(12, 0, 0, 0); });
  }
  // "day=value" of every row of the name, oldest first.
  std::string History(const std::string& sName) const {
    // substr(DATUM || '', 1, 10) turns DATUM into text and keeps the day, for example
    // "2000-01-01=a ". Every row is followed by a blank, so expected strings end in one.
    std::string s;
    for (const std::string& sRow :
         Column("select substr(DATUM || '', 1, 10) || '=' || WERT from CONFIG where NAME = '" +
                sName + "' order by DATUM")) {
      s += sRow + " ";
    }
    return s;
  }
  // X: a from 01.01.2000, b from 01.03.2025.
  void HistoryOfX() {
    Row("X", "a", 0, IsoDay(2000, 1, 1));
    Row("X", "b", 0, IsoDay(2025, 3, 1));
  }
};

TEST_F(CConfigTableTest, ReadsTheValueInForceOnADay) {
  HistoryOfX();
  Row("X", "user5", 5, IsoDay(2025, 3, 5));
  // A read on a day returns the newest row not later than that day. On 2025-02-28 that is "a". On
  // 2025-03-01 it is "b", because a row counts on its own day. On 1999-12-31, before every row,
  // the read is empty.
  EXPECT_EQ(GConfigRead("X", 0, false, EncodeDate(2025, 2, 28)), "a");
  EXPECT_EQ(GConfigRead("X", 0, false, EncodeDate(2025, 3, 1)), "b");
  EXPECT_EQ(GConfigRead("X", 0, false, EncodeDate(1999, 12, 31)), "");
  // The default day is today, and all users count, so user 5's row is newest; with only user 0 the
  // newest is "b".
  EXPECT_EQ(GConfigRead("X"), "user5");       // today, rows of all users
  EXPECT_EQ(GConfigRead("X", 0, true), "b");  // only user 0
  EXPECT_EQ(GConfigRead("X", 5, false), "user5");
  EXPECT_EQ(GConfigRead("Y"), "");
  EXPECT_TRUE(m_Shown.aShown.empty()) << MessageList();
}

// All names at once give on every day what each name read alone gives: the newest row not
// later than the day among all users, nothing for a name without such a row.
TEST_F(CConfigTableTest, ReadingAllNamesAtOnceGivesWhatEachReadingGives) {
  HistoryOfX();
  Row("X", "user5", 5, IsoDay(2025, 3, 5));
  Row("Y", "later", 0, IsoDay(2026, 1, 1));
  Row("Z", "O''Neil", 3, IsoDay(2000, 1, 1));
  const std::string sLong = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  Row(sLong.substr(0, 30), "lang", 0, IsoDay(2000, 1, 1));
  // "W" has no row, so the combined map must lack it, just as its single read is empty.
  const std::vector<std::string> aNames = {"X", "Y", "Z", "W", sLong};
  // The days fall before all rows, between rows and on row days. TDateTime(0) stands for the fixed
  // clock, and the last day is the first one on which "Y" holds.
  for (const TDateTime dt : {EncodeDate(1999, 12, 31), EncodeDate(2025, 2, 28),
                             EncodeDate(2025, 3, 1), TDateTime(0), EncodeDate(2026, 1, 1)}) {
    SCOPED_TRACE(dt == 0 ? std::string("today") : FormatDateTime("yyyy-mm-dd", dt));
    const auto values = GConfigReadAll(aNames, dt);
    ASSERT_TRUE(values.has_value());
    std::map<std::string, std::string> mapEach;
    for (const std::string& sName : aNames) {
      const std::string sValue = GConfigRead(sName, 0, false, dt);
      // The expected map is keyed by the name cut to thirty characters, the key GConfigReadAll
      // gives for sLong; empty single reads are left out.
      if (!sValue.empty()) mapEach[sName.substr(0, 30)] = sValue;
    }
    EXPECT_EQ(*values, mapEach);
  }
  EXPECT_EQ(GConfigReadAll({"X"})->at("X"), "user5");
  EXPECT_TRUE(m_Shown.aShown.empty()) << MessageList();
}

TEST_F(CConfigTableTest, LongNamesAreCutToThirtyCharacters) {
  const std::string sLong = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  // The call returns the day it wrote for; the stored name is cut to thirty characters and the
  // quote in the value survives.
  EXPECT_EQ(GConfigWrite(sLong, "O'Neil", 0, nullptr, "", EncodeDate(2025, 1, 1)),
            EncodeDate(2025, 1, 1));
  EXPECT_EQ(Column("select NAME from CONFIG where WERT = 'O''Neil'"),
            std::vector<std::string>{sLong.substr(0, 30)});
  // The lookup name is cut to thirty as well, so "-anders" is dropped and the row is found.
  EXPECT_EQ(GConfigRead(sLong.substr(0, 30) + "-anders"), "O'Neil");
}

TEST_F(CConfigTableTest, FirstValueOfANameIsValidFrom2000) {
  std::ostringstream protocol;
  // The first row of a name is stored as from 2000-01-01 although the call asked for 2025-02-15
  // and returns that day. The protocol gets "CONFIG$name$value" and a line end.
  EXPECT_EQ(GConfigWrite("NEU", "1", 0, &protocol, "", EncodeDate(2025, 2, 15)),
            EncodeDate(2025, 2, 15));
  EXPECT_EQ(History("NEU"), "2000-01-01=1 ");
  EXPECT_EQ(protocol.str(), "CONFIG$NEU$1\r\n");
}

TEST_F(CConfigTableTest, SameValueInForceWritesNothing) {
  HistoryOfX();
  // "a" is already in force on 2025-02-15, so nothing is asked or written.
  EXPECT_EQ(GConfigWrite("X", "a", 0, nullptr, "Feld", EncodeDate(2025, 2, 15)),
            GConfigNothingWritten());
  EXPECT_EQ(History("X"), "2000-01-01=a 2025-03-01=b ");
  EXPECT_TRUE(m_Shown.aShown.empty());
}

TEST_F(CConfigTableTest, CancelledDateQuestionWritesNothing) {
  HistoryOfX();  // stdin is no terminal: the date question counts as cancelled
  // "c" differs from the value in force, so a date is asked; without a terminal the question
  // counts as cancelled.
  EXPECT_EQ(GConfigWrite("X", "c", 0, nullptr, "Feld", EncodeDate(2025, 2, 15)),
            GConfigNothingWritten());
  EXPECT_EQ(History("X"), "2000-01-01=a 2025-03-01=b ");
}

// One write case: the typed reply to the date question, the reply to the overwrite question, the
// day expected back, and the history afterwards.
struct TWriteCase {
  const char* pszName;
  std::string sTyped;    // answer to the date question
  int iOverwriteAnswer;  // answer to "Sollen neuere Änderungen ..."
  TDateTime dtExpected;
  std::string sHistory;
};

TEST_F(CConfigTableTest, ChangeBeforeANewerChangeAsksTwice) {
  // "\r" takes the offered day 2025-02-15, which lies before the "b" row, so the overwrite
  // question decides whether that row is deleted. "1.3\r" moves the write onto 2025-03-01, where
  // it replaces "b".
  const std::vector<TWriteCase> aCases = {
      {"Ja deletes the newer row", "\r", 6, EncodeDate(2025, 2, 15), "2000-01-01=a 2025-02-15=c "},
      {"Nein keeps it", "\r", 7, EncodeDate(2025, 2, 15),
       "2000-01-01=a 2025-02-15=c 2025-03-01=b "},
      {"another date typed", "1.3\r", 7, EncodeDate(2025, 3, 1), "2000-01-01=a 2025-03-01=c "},
  };
  for (const TWriteCase& c : aCases) {
    // The table is emptied and refilled because the previous case changed the history.
    Exec("delete from CONFIG");
    HistoryOfX();
    m_Shown.aShown.clear();
    m_Shown.aAnswers = {c.iOverwriteAnswer};
    TypeAhead(c.sTyped);
    EXPECT_EQ(GConfigWrite("X", "c", 0, nullptr, "Feld", EncodeDate(2025, 2, 15)), c.dtExpected)
        << c.pszName;
    EXPECT_EQ(History("X"), c.sHistory) << c.pszName;
    // When "c" lands on 2025-03-01 no newer row remains, so the overwrite question is not asked:
    // zero questions, otherwise one.
    const int iQuestions = c.sHistory.find("2025-03-01=c") != std::string::npos ? 0 : 1;
    EXPECT_EQ(Messages("Sollen neuere Änderungen des Wertes überschrieben werden?"), iQuestions)
        << c.pszName << "\n"
        << MessageList();
  }
}

TEST_F(CConfigTableTest, WriteOn2000UpdatesWithoutComparing) {
  HistoryOfX();
  m_Shown.aAnswers = {7};
  // A write for the first date changes the 2000 row in place. The overwrite question still comes
  // once, and its answer keeps "b".
  EXPECT_EQ(GConfigWrite("X", "z", 0, nullptr, "", GConfigFirstDate()), GConfigFirstDate());
  EXPECT_EQ(History("X"), "2000-01-01=z 2025-03-01=b ");
  EXPECT_EQ(Messages("Sollen neuere Änderungen"), 1);
}

class COldConfigTableTest : public CConfigTableTest {
protected:
  void SetUp() override {
    CConfigTableTest::SetUp();
    Exec("drop table CONFIG");
    // The old form has no DATUM column, so every name has a single row per user without history.
    Exec(
        "create table CONFIG (NAME varchar(30) not null, WERT varchar(2000), BNR numeric(10) "
        "not null default 0)");
    Exec("insert into CONFIG(NAME, WERT, BNR) values('X', 'alt', 0)");
  }
};

TEST_F(COldConfigTableTest, ReadsWithoutHistoryOnlyBeforeVersion_2_6_05) {
  // Without history, the plain row is read only while DBVERSION is below 2.6.05; from that version
  // on "X" reads empty.
  Exec("insert into CONFIG(NAME, WERT, BNR) values('DBVERSION', '2.5.10', 0)");
  EXPECT_EQ(GConfigRead("X"), "alt");
  EXPECT_EQ(GConfigRead("Y"), "");
  Exec("update CONFIG set WERT = '2.6.05' where NAME = 'DBVERSION'");
  EXPECT_EQ(GConfigRead("X"), "");
  EXPECT_TRUE(m_Shown.aShown.empty()) << MessageList();
}

TEST_F(COldConfigTableTest, ReadingAllNamesAtOnceLeavesTheTableWithoutHistoryToEachReading) {
  // nullopt without a message leaves the caller to read each name on its own.
  EXPECT_EQ(GConfigReadAll({"X"}), std::nullopt);
  EXPECT_TRUE(m_Shown.aShown.empty()) << MessageList();
}

TEST_F(COldConfigTableTest, WritesWithoutHistory) {
  EXPECT_EQ(GConfigWrite("X", "it's", 0, nullptr, "", EncodeDate(2025, 2, 1)),
            EncodeDate(2025, 2, 1));
  EXPECT_EQ(GConfigWrite("Y", "neu", 3, nullptr, "", EncodeDate(2025, 2, 1)),
            EncodeDate(2025, 2, 1));
  // Writes on the old table need no date: "X" is replaced in its row and "Y" is inserted for user
  // 3, and ordering by NAME lists X before Y.
  EXPECT_EQ(Column("select WERT || '/' || BNR from CONFIG order by NAME"),
            (std::vector<std::string>{"it's/0", "neu/3"}));
  EXPECT_TRUE(m_Shown.aShown.empty()) << MessageList();
}

TEST_F(CConfigTableTest, FailedStatementLeavesTheHistoryAlone) {
  HistoryOfX();
  // A value that the table refuses: the insert fails after the question, is shown, and no row
  // of the history is touched.
  Exec(
      "create trigger NOC before insert on CONFIG when new.WERT = 'c' "
      "begin select raise(abort, 'verweigert'); end");
  m_Shown.aAnswers = {7};
  TypeAhead("\r");
  EXPECT_EQ(GConfigWrite("X", "c", 0, nullptr, "Feld", EncodeDate(2025, 2, 15)),
            GConfigNothingWritten());
  EXPECT_EQ(History("X"), "2000-01-01=a 2025-03-01=b ");
  EXPECT_EQ(Messages("verweigert"), 1) << MessageList();
}

}  // namespace
