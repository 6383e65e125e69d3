// A region-year is one unit of work against other programs on the same database, which are
// real processes here: a lock conflict inside the year writes it again from its first row, a
// year that cannot begin waits for the other program, and a year that cannot be written at
// all is counted as not written, never left half written.

#include <gtest/gtest.h>

#include <string>

#include "calendar/HolidayCalendar.h"
#include "calendar/Holidays.h"
#include "common/Globals.h"
#include "db/DataModules.h"
#include "db/DbConnect.h"
#include "db/SqlLayer.h"
#include "db/SqlLayerInternal.h"
#include "log/GlobalMessageBox.h"
#include "platform/datetime/DateTime.h"
#include "tests/db/DbTestSupport.h"
#include "tests/db/OtherProgram.h"

namespace {

constexpr int YEAR = 2025;
const char* const BAYERN = "BA";

class CYearUnitTest : public CDbTest {
protected:
  void SetUp() override {
    CDbTest::SetUp();
    GRecreateGlobalMessageBox();
  }
  void TearDown() override {
    GRecreateGlobalMessageBox();
    CDbTest::TearDown();
  }
  // Connects the layer with a short wait for the other program's locks.
  void Connect() {
    ConnectEmbedded();
    ShortenLockWait();
  }
  std::string StoredRows() const {
    return Scalar("select count(*) from PZKALEND where BUNDESLAND = '" + std::string(BAYERN) + "'");
  }
  const int m_nHolidays = static_cast<int>(GHolidayList(YEAR, BAYERN).size());
};

}  // namespace

TEST_F(CYearUnitTest, AConflictInsideTheYearWritesItAgainFromItsFirstRow) {
  // Another program reads with the rollback journal: our commit needs the file to itself and
  // meets its lock after every row of the year is in the transaction.
  Connect();
  QalmoDS->m_dbExpressQalmo.Close();
  OtherConnection()->Execute("PRAGMA journal_mode=DELETE");
  COtherProgram reader(m_sDbFile, "select count(*) from PZBUNDES", COtherProgram::TLock::Read);
  QalmoDS->m_dbExpressQalmo.Open();  // the reader keeps the connection from switching back
  std::unique_ptr<ISqlResult> pMode = QalmoDS->m_dbExpressQalmo.OpenResult("PRAGMA journal_mode");
  ASSERT_TRUE(pMode->Next());
  ASSERT_EQ(pMode->Value(0).AsString(), "delete");
  pMode.reset();
  SetSleep([&](int iMs) {
    m_aWaits.push_back(iMs);
    if (m_aWaits.size() == 1) {
      EXPECT_EQ(reader.Release(), 0);
    }
  });

  int iWritten = 0;
  EXPECT_EQ(SysFeiertageErzeugen(YEAR, BAYERN, nullptr, &iWritten), 0);
  EXPECT_EQ(iWritten, m_nHolidays);
  EXPECT_EQ(StoredRows(), std::to_string(m_nHolidays));
  EXPECT_EQ(m_aWaits, std::vector<int>{100});
  EXPECT_EQ(MessagesContaining("Deadlock oder Timeout, wiederhole..."), 1);
  EXPECT_EQ(g_iTransactionDepth, 0);
}

TEST_F(CYearUnitTest, AYearThatCannotBeginWaitsForTheOtherProgramOrIsNotWrittenAtAll) {
  Connect();
  // The other program writes a row of the same year and holds the write lock.
  auto pWriter =
      std::make_unique<COtherProgram>(m_sDbFile,
                                      "insert into PZKALEND(DATUM, BUNDESLAND, TAGESART, BEZ) "
                                      "values('2025-01-01T00:00:00.000', 'BA', 'F001', 'Neujahr')");
  SetSleep([&](int iMs) {
    m_aWaits.push_back(iMs);
    if (m_aWaits.size() == 2) {
      EXPECT_EQ(pWriter->Release(), 0);
    }
  });
  int iWritten = 0;
  EXPECT_EQ(SysFeiertageErzeugen(YEAR, BAYERN, nullptr, &iWritten), 0);
  EXPECT_EQ(StoredRows(), std::to_string(m_nHolidays));
  EXPECT_EQ(iWritten, m_nHolidays - 1) << "the other program's row is not ours";
  EXPECT_EQ(m_aWaits, (std::vector<int>{100, 100}));

  // A lock that outlasts the layer's ten waits: nothing of the year, and the count says so.
  OtherConnection()->Execute("delete from PZKALEND");
  m_aWaits.clear();
  pWriter = std::make_unique<COtherProgram>(m_sDbFile, "delete from PZBUNDES where 1 = 0");
  SetSleep([&](int iMs) { m_aWaits.push_back(iMs); });
  std::string sError;
  iWritten = 0;
  EXPECT_EQ(SysFeiertageErzeugen(YEAR, BAYERN, &sError, &iWritten), m_nHolidays);
  EXPECT_EQ(iWritten, 0);
  EXPECT_NE(sError.find("database is locked"), std::string::npos) << sError;
  EXPECT_EQ(m_aWaits.size(), 10u);
  EXPECT_EQ(g_iTransactionDepth, 0);
  EXPECT_EQ(pWriter->Release(), 0);
  EXPECT_EQ(StoredRows(), "0");
}
