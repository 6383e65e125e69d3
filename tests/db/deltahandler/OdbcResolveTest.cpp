// The change writer through the odbc client: a data source of Debian's SQLite ODBC driver on
// the test's database file, written as the SQL Server ODBC type would be.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "common/Globals.h"
#include "db/DataModules.h"
#include "db/DbConnect.h"
#include "db/SqlLayer.h"
#include "platform/datetime/DateTime.h"
#include "platform/text/Text.h"
#include "tests/db/DbTestSupport.h"
#include "tests/db/deltahandler/Scenarios.h"

namespace {

class COdbcResolveTest : public CDbTest {
protected:
  void SetUp() override {
    CDbTest::SetUp();
    OtherConnection()->Execute(
        "insert into PZVAR3ST(NR, BEZ, WERT, BILD) values (1, 'Bild', null, x'00FF'), (2, 'Leer', 'w', null)");
    // The test's odbc.ini lives as long as the program: one data source name per test.
    static int s_iDataSource = 0;
    const std::string sDataSource = "velqordelta" + std::to_string(++s_iDataSource);
    EnsureOdbcTestEnvironment();
    std::ofstream(std::getenv("ODBCINI"), std::ios::app)
        << "[" << sDataSource << "]\nDriver=SQLite3\nDatabase=" << m_sDbFile << "\nTimeout=2000\n";
    g_Qalmo.client = "odbc";
    iConfDatabaseType = 2;
    ASSERT_TRUE(
        GDbConnect(&QalmoDS->m_dbExpressQalmo, 2, sDataSource, "", "", true, true, "ODBC32.DLL"))
        << (m_aMessages.empty() ? "" : m_aMessages.back().first);
    ASSERT_EQ(QalmoDS->m_dbExpressQalmo.Client()->ClientName(), "odbc");
    SetClock([] { return EncodeDate(2025, 3, 4) + EncodeTime(10, 11, 12, 13); });
  }
  void TearDown() override {
    SetClock({});
    CDbTest::TearDown();
  }
};

}  // namespace

TEST_F(COdbcResolveTest, EditsAndAuditRowsReachTheDatabase) {
  TQRNkbmMemTable& q = SysDS->m_qPzvar3st;
  q.SetDeltaLog(true);
  q.SqlOpen("select * from PZVAR3ST order by NR");
  ASSERT_EQ(q.RecordCount(), 2);
  q.First();
  q.Edit();
  q.FieldByName("BEZ").SetAsString(Cp1252("Grün 'x'"));
  q.FieldByName("BILD").SetAsBytes(TBytes{0x27, 0x00, 0x80});
  q.Post();
  q.Next();
  q.Delete();
  q.Append();
  q.FieldByName("NR").SetAsInteger(3);
  q.FieldByName("BILD").SetAsBytes(TBytes{1, 2});
  q.Post();

  GSqlTransactionStart();
  ASSERT_TRUE(q.ApplyDelta());
  GSqlTransactionCommit();

  EXPECT_EQ(
      Scalar(
          "select group_concat(R, char(10)) from (select NR || '|' || coalesce(BEZ, '-') || '|' || "
          "coalesce(hex(BILD), '-') as R from PZVAR3ST order by NR)"),
      Cp1252("1|Grün 'x'|270080\n3|-|0102"));
  EXPECT_EQ(
      Scalar(
          "select group_concat(R, char(10)) from (select FUNKTION || '|' || FELD || '|' || INFO || '|' || "
          "NR as R from GLLOG order by rowid)"),
      Cp1252("8|NR|2 -> gelöscht|2\n"
             "8|BEZ|Leer -> gelöscht|2\n"
             "8|WERT|w -> gelöscht|2\n"
             "8|BILD|null -> gelöscht|2\n"
             "32|NR|1 -> Keine Änderung|1\n"
             "32|BEZ|Bild -> Grün x|1\n"
             "32|WERT|null -> Keine Änderung|1\n"
             "32|BILD|(BLOB)|1\n"
             "48|NR|eingefügt -> 3|3\n"
             "48|BEZ|eingefügt -> null|3\n"
             "48|WERT|eingefügt -> null|3\n"
             "48|BILD|eingefügt -> (BLOB)|3"));
  EXPECT_TRUE(m_aMessages.empty()) << m_aMessages.front().first;
}

TEST_F(COdbcResolveTest, RollbackOfTheCallerLeavesNothing) {
  TQRNkbmMemTable& q = SysDS->m_qPzvar3st;
  EditWithTakenKey(q);

  GSqlTransactionStart();
  EXPECT_THROW(q.ApplyDelta(), EDatabaseError);
  GSqlTransactionRollback();

  EXPECT_EQ(Scalar("select group_concat(BEZ) from (select BEZ from PZVAR3ST order by NR)"),
            "Bild,Leer");
  EXPECT_EQ(Scalar("select count(*) from GLLOG"), "0");
}
