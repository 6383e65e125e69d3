// The eight data modules: created in order, the alarm writer registered with the connection's
// module, the one connection that the module holds and releases, the console's shut-down.
// Which tables write their changes back is shown by the change writer's tests
// (tests/db/deltahandler).

#include <gtest/gtest.h>

#include "db/DataModules.h"
#include "db/SqlConnection.h"
#include "db/SqlLiterals.h"
#include "log/MessageBox.h"
#include "tests/db/DbTestSupport.h"

TEST(DataModules, CreatedWithTheirTablesAndChangeTracking) {
  ASSERT_EQ(QalmoDS, nullptr);
  EXPECT_FALSE(static_cast<bool>(g_pfnAlarmInsert));
  GCreateDataModules();
  for (const void* p :
       {static_cast<const void*>(GlobalDS), static_cast<const void*>(QalmoDS),
        static_cast<const void*>(SysZeDS), static_cast<const void*>(SysDS),
        static_cast<const void*>(SysGetDS), static_cast<const void*>(SysUrlaubDS),
        static_cast<const void*>(SysTermUtilsDS), static_cast<const void*>(SysTermLadenDS)})
    EXPECT_NE(p, nullptr);

  EXPECT_EQ(SysZeDS->m_qPzbuchun.GetDeltaTable(), "PZBUCHUN");
  EXPECT_EQ(SysZeDS->m_qPzbuchun.GetDeltaKeyFields().IndexOf("lfd"), 0);
  EXPECT_EQ(SysDS->m_qPzvar3st.GetCommandText(), "       Select * from PZVAR3ST  ");
  EXPECT_EQ(GSqlExtractTableName(SysDS->m_qPzvar3st.GetCommandText()), "PZVAR3ST");
  EXPECT_FALSE(QalmoDS->m_dbExpressQalmo.Connected());
  EXPECT_TRUE(static_cast<bool>(g_pfnAlarmInsert));

  // Creating again keeps the existing modules.
  TQalmoDS* pQalmo = QalmoDS;
  GCreateDataModule(QalmoDS);
  EXPECT_EQ(QalmoDS, pQalmo);

  GFreeDataModules();
  EXPECT_EQ(QalmoDS, nullptr);
  EXPECT_EQ(GlobalDS, nullptr);
  EXPECT_EQ(SysZeDS, nullptr);
  EXPECT_EQ(SysDS, nullptr);
  EXPECT_EQ(SysTermUtilsDS, nullptr);
  EXPECT_NE(SysGetDS, nullptr);
  EXPECT_NE(SysUrlaubDS, nullptr);
  EXPECT_NE(SysTermLadenDS, nullptr);
  EXPECT_FALSE(static_cast<bool>(g_pfnAlarmInsert));

  GFreeAllDataModules();
  EXPECT_EQ(SysGetDS, nullptr);
  EXPECT_EQ(SysUrlaubDS, nullptr);
  EXPECT_EQ(SysTermLadenDS, nullptr);
}

namespace {

class CDataModulesTest : public CDbTest {};

}  // namespace

// QalmoDS holds the process's one connection: its own query reads through it once it is open,
// and the console's shut-down closes it, so that work left in a transaction is undone and the
// database is free for the next program at once.
TEST_F(CDataModulesTest, TheConnectionsModuleReadsThroughItAndReleasesItWhenFreed) {
  ConnectEmbedded();
  TSQLQuery& q = QalmoDS->m_qRegenerateFields;
  q.SetSqlText("select count(*) from PZBUNDES");
  q.Open();
  EXPECT_TRUE(q.Active());
  q.Close();

  TSQLConnection& connection = QalmoDS->m_dbExpressQalmo;
  connection.StartTransaction(TTransactionDesc());
  connection.ExecuteDirect("insert into PZBUNDES(BUNDESLAND, BEZ) values('XX', 'offen')");
  GFreeDataModules();

  EXPECT_EQ(Scalar("select count(*) from PZBUNDES where BUNDESLAND = 'XX'"), "0");
  // Another program waits no longer than a moment for a lock the program left behind.
  std::unique_ptr<ISqlConnection> pOther = OtherConnection(50);
  EXPECT_NO_THROW(pOther->Execute("insert into PZBUNDES(BUNDESLAND, BEZ) values('YY', 'frei')"));
}
