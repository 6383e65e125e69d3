// Saves of the change writer while other programs, real processes here, use the same rows: a
// record that another user changed or deleted fails the whole save instead of being
// overwritten or silently missed, and a save that cannot begin waits for the other program or
// fails whole, with its edits still pending.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/Globals.h"
#include "db/DataModules.h"
#include "db/DeltaHandler.h"
#include "db/QRNkbmMemTable.h"
#include "db/SqlLayer.h"
#include "db/SqlLayerInternal.h"
#include "platform/datetime/DateTime.h"
#include "platform/text/Text.h"
#include "tests/db/DbTestSupport.h"
#include "tests/db/OtherProgram.h"

namespace {

class CConcurrentSaveTest : public CDbTest {
protected:
  void SetUp() override {
    CDbTest::SetUp();
    ConnectEmbedded();
    ShortenLockWait();
    OtherConnection()->Execute(
        "insert into PZBUNDES(BUNDESLAND, BEZ, KALENDER) values ('BA', 'Bayern', '1'), "
        "('HH', 'Hamburg', '1')");
    // Set up as the regions' window writes its table.
    m_Regions.EnableDelta();
    m_Regions.SetDeltaTable("PZBUNDES");
    m_Regions.GetDeltaKeyFields().Add("BUNDESLAND");
    m_Regions.SetDeltaLog(true);
    m_Regions.GetLogKeyFields().Add("BUNDESLAND");
    m_Regions.SetDeltaCheckOldValues(true);
    m_Regions.SqlOpen("select BUNDESLAND, BEZ, KALENDER from PZBUNDES order by BUNDESLAND");
  }
  void TearDown() override {
    m_Regions.Close();
    CDbTest::TearDown();
  }
  void SetName(const char* pszCode, const char* pszName) {
    ASSERT_TRUE(m_Regions.Locate("BUNDESLAND", {TVariant(std::string(pszCode))}));
    m_Regions.Edit();
    m_Regions.FieldByName("BEZ").SetAsString(pszName);
    m_Regions.Post();
  }
  std::string Stored() const {
    return Scalar(
        "select group_concat(BUNDESLAND || ' ' || BEZ || ' ' || KALENDER, ', ') from "
        "(select * from PZBUNDES order by BUNDESLAND)");
  }
  std::string AuditCount() const { return Scalar("select count(*) from GLLOG"); }

  TQRNkbmMemTable m_Regions;
};

}  // namespace

TEST_F(CConcurrentSaveTest, ARecordChangedOrDeletedMeanwhileFailsTheWholeSave) {
  struct TCase {
    const char* pszOther;  // what the other program did after we read
    bool bDeleteHamburg;   // our edit of HH: a delete, else a new name
    const char* pszStored;
  };
  const TCase aCases[] = {
      {"update PZBUNDES set BUNDESLAND = 'HB' where BUNDESLAND = 'HH'", false,
       "BA Bayern 1, HB Hamburg 1"},
      {"update PZBUNDES set BEZ = 'Hansestadt' where BUNDESLAND = 'HH'", false,
       "BA Bayern 1, HH Hansestadt 1"},
      {"delete from PZBUNDES where BUNDESLAND = 'HH'", false, "BA Bayern 1"},
      {"delete from PZBUNDES where BUNDESLAND = 'HH'", true, "BA Bayern 1"},
  };
  for (const TCase& c : aCases) {
    SCOPED_TRACE(c.pszOther);
    OtherConnection()->Execute(
        "delete from PZBUNDES; delete from GLLOG; insert into PZBUNDES(BUNDESLAND, BEZ, KALENDER) "
        "values ('BA', 'Bayern', '1'), ('HH', 'Hamburg', '1')");
    m_Regions.SqlOpen(m_Regions.GetCommandText());
    ASSERT_EQ(RunInOtherProgram(m_sDbFile, c.pszOther), 0);

    SetName("BA", "Freistaat Bayern");  // written first, and taken back with the rest
    if (c.bDeleteHamburg) {
      ASSERT_TRUE(m_Regions.Locate("BUNDESLAND", {TVariant(std::string("HH"))}));
      m_Regions.Delete();
    } else {
      SetName("HH", "Freie und Hansestadt Hamburg");
    }
    try {
      m_Regions.ApplyDelta();
      ADD_FAILURE() << "saved over another user's change";
    } catch (const ERecordChanged& e) {
      EXPECT_EQ(
          e.Message().rfind(Cp1252(RECORD_CHANGED_TEXT) + " (Tabelle PZBUNDES, Datensatz HH)", 0),
          0u)
          << e.Message();
    }
    EXPECT_EQ(Stored(), c.pszStored);
    EXPECT_EQ(AuditCount(), "0");
    EXPECT_TRUE(m_Regions.Modified()) << "the edits stay pending";
    EXPECT_EQ(g_iTransactionDepth, 0);
  }
}

TEST_F(CConcurrentSaveTest, AnotherUsersChangeOfOtherFieldsIsKept) {
  ASSERT_EQ(
      RunInOtherProgram(m_sDbFile, "update PZBUNDES set KALENDER = '0' where BUNDESLAND = 'BA'"),
      0);
  SetName("BA", "Freistaat Bayern");
  EXPECT_TRUE(m_Regions.ApplyDelta());
  EXPECT_EQ(Stored(), "BA Freistaat Bayern 0, HH Hamburg 1");
  EXPECT_EQ(Scalar("select group_concat(FELD || ' ' || INFO, '; ') from (select * from GLLOG "
                   "order by rowid)"),
            Cp1252("BUNDESLAND BA -> Keine Änderung; BEZ Bayern -> Freistaat Bayern"));
}

TEST_F(CConcurrentSaveTest, ASaveThatCannotBeginWaitsForTheOtherProgramOrFailsWhole) {
  // The lock is let go during the layer's second wait: the save is written once.
  auto pWriter = std::make_unique<COtherProgram>(
      m_sDbFile, "update PZBUNDES set KALENDER = '0' where BUNDESLAND = 'HH'");
  SetSleep([&](int iMs) {
    m_aWaits.push_back(iMs);
    if (m_aWaits.size() == 2) {
      EXPECT_EQ(pWriter->Release(), 0);
    }
  });
  SetName("BA", "Freistaat Bayern");
  EXPECT_TRUE(m_Regions.ApplyDelta());
  EXPECT_EQ(m_aWaits, (std::vector<int>{100, 100}));
  EXPECT_EQ(MessagesContaining("Deadlock oder Timeout, wiederhole..."), 2);
  EXPECT_EQ(Stored(), "BA Freistaat Bayern 1, HH Hamburg 0");
  EXPECT_EQ(AuditCount(), "2");
  EXPECT_FALSE(m_Regions.Modified());

  // A lock that outlasts the ten waits: nothing written, the edits pending, no depth left.
  m_aWaits.clear();
  pWriter = std::make_unique<COtherProgram>(m_sDbFile, "delete from PZBUNDES where 1 = 0");
  SetSleep([&](int iMs) { m_aWaits.push_back(iMs); });
  SetName("HH", "Hansestadt");
  EXPECT_THROW(m_Regions.ApplyDelta(), ESqlLockConflict);
  EXPECT_EQ(m_aWaits.size(), 10u);
  EXPECT_EQ(g_iTransactionDepth, 0);
  EXPECT_TRUE(m_Regions.Modified());
  EXPECT_EQ(pWriter->Release(), 0);
  EXPECT_EQ(Stored(), "BA Freistaat Bayern 1, HH Hamburg 0");
  EXPECT_EQ(AuditCount(), "2");

  // Saved again once the other program is done: written once.
  EXPECT_TRUE(m_Regions.ApplyDelta());
  EXPECT_EQ(Stored(), "BA Freistaat Bayern 1, HH Hansestadt 0");
  EXPECT_EQ(AuditCount(), "4");
}
