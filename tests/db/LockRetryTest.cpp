// Deadlocks and lock timeouts: GSqlExec repeats the statement after 100 ms and ends the
// program after the 11th failure in a row. A second connection to the same embedded database
// holds the write lock, as another program would.

#include "common/Globals.h"
#include "db/DataModules.h"
#include "db/ProcessEnd.h"
#include "db/SqlLayer.h"
#include "db/SqlLayerInternal.h"
#include "db/SqlTransaction.h"
#include "platform/datetime/DateTime.h"
#include "platform/text/Text.h"
#include "tests/db/DbTestSupport.h"

namespace {

class CLockRetryTest : public CDbTest {
protected:
  void SetUp() override {
    CDbTest::SetUp();
    ConnectEmbedded();
    ShortenLockWait();
    m_pOther = OtherConnection(50);
    m_pOther->StartTransaction();
    m_pOther->Execute("insert into PZBUNDES(BUNDESLAND) values('HH')");
  }
  void TearDown() override {
    m_pOther.reset();
    CDbTest::TearDown();
  }
  std::unique_ptr<ISqlConnection> m_pOther;
};

const char* const INSERT_REGION = "insert into PZBUNDES(BUNDESLAND) values('BA')";

}  // namespace

TEST_F(CLockRetryTest, LockTimeoutIsRepeatedUntilTheOtherWriterIsDone) {
  SetSleep([this](int iMs) {
    m_aWaits.push_back(iMs);
    if (m_aWaits.size() == 2) m_pOther->Commit();
  });
  EXPECT_EQ(GSqlExec(INSERT_REGION), 1);
  EXPECT_EQ(m_aWaits, (std::vector<int>{100, 100}));
  EXPECT_EQ(MessagesContaining("Deadlock oder Timeout, wiederhole..."), 2);
  EXPECT_EQ(MessagesContaining(std::string(", in GSqlExec, Sql-String: ") + INSERT_REGION), 2);
  EXPECT_EQ(MessagesContaining("Timeout"), 4);
  EXPECT_EQ(g_iTransactionDepth, 0);
  EXPECT_EQ(Scalar("select count(*) from PZBUNDES"), "2");
}

TEST_F(CLockRetryTest, EleventhLockTimeoutInARowEndsTheProgram) {
  int iExitCode = -1;
  try {
    GSqlExec(INSERT_REGION, true, true);  // the flags do not matter here
  } catch (const TProcessEnded& end) {
    iExitCode = end.iExitCode;
  }
  EXPECT_EQ(iExitCode, 2);
  EXPECT_EQ(m_aWaits.size(), 10u);
  EXPECT_EQ(MessagesContaining("Deadlock oder Timeout, wiederhole..."), 10);
  ASSERT_FALSE(m_aMessages.empty());
  EXPECT_EQ(m_aMessages.back().first,
            Cp1252("Deadlock konnte nicht aufgelöst werden, Programm wird beendet!"));
  EXPECT_TRUE(g_bTerminating);
  EXPECT_EQ(g_iTransactionDepth, 0);
}

TEST_F(CLockRetryTest, ATransactionThatCannotBeginIsTheAttempt) {
  // A temporary table needs no lock of the file: only the statement's transaction waits for
  // the other writer, and that wait counts as the attempt; the statement never runs without it.
  QalmoDS->m_dbExpressQalmo.ExecuteDirect("create temp table SCRATCH (V integer)");
  SetSleep([this](int iMs) {
    m_aWaits.push_back(iMs);
    if (m_aWaits.size() == 1) m_pOther->Commit();
  });
  EXPECT_EQ(GSqlExec("insert into SCRATCH values (1)"), 1);
  EXPECT_EQ(m_aWaits, std::vector<int>{100});
  EXPECT_EQ(MessagesContaining("Deadlock oder Timeout, wiederhole..."), 1);

  // A lock that never goes away: ten waits of the layer, then the end, and nothing written.
  m_aWaits.clear();
  m_pOther->StartTransaction();
  m_pOther->Execute("insert into PZBUNDES(BUNDESLAND) values('HB')");
  SetSleep([this](int iMs) { m_aWaits.push_back(iMs); });
  int iExitCode = -1;
  try {
    GSqlExec("insert into SCRATCH values (2)", true, true);
  } catch (const TProcessEnded& end) {
    iExitCode = end.iExitCode;
  }
  EXPECT_EQ(iExitCode, 2);
  EXPECT_EQ(m_aWaits.size(), 10u);
  EXPECT_EQ(g_iTransactionDepth, 0);
  std::unique_ptr<ISqlResult> pResult =
      QalmoDS->m_dbExpressQalmo.OpenResult("select count(*) from SCRATCH");
  ASSERT_TRUE(pResult->Next());
  EXPECT_EQ(pResult->Value(0).AsInteger(), 1);
}

TEST_F(CLockRetryTest, ATransactionThatCannotBeginRaisesAndLeavesNoDepth) {
  // Before, the start said nothing and counted a level without a transaction under it: the
  // statements that followed then committed one by one.
  EXPECT_THROW(GSqlTransactionStart(), EDatabaseError);
  EXPECT_EQ(g_iTransactionDepth, 0);
  EXPECT_THROW({ CSqlTransaction work; }, EDatabaseError);
  EXPECT_EQ(g_iTransactionDepth, 0);
  EXPECT_TRUE(m_aMessages.empty());
}
