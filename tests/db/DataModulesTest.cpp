// The eight data modules: created in order, the tables with change tracking as the start-up
// describes, the alarm writer registered with the connection's module, the console's shut-down.

#include <gtest/gtest.h>

#include "db/DataModules.h"
#include "db/SqlLiterals.h"
#include "log/MessageBox.h"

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

  // Versioning where the start-up gives a change writer, and only there.
  struct {
    const TMemTable* pTable;
    bool bTracked;
  } aTables[] = {
      {&QalmoDS->m_qDiverseWrite, true},
      {&QalmoDS->m_qDiverse, false},
      {&QalmoDS->m_qBCheckPerm, false},
      {&SysZeDS->m_qPzbuchun, true},
      {&SysDS->m_qDiverseWrite, true},
      {&SysDS->m_qDBUpdatePictureBlob, true},
      {&SysDS->m_qDBUpdatePictureBlob2, true},
      {&SysDS->m_qPzvar3st, true},
      {&SysDS->m_qDiverse, false},
      {&SysTermUtilsDS->m_qPztermlesefilter, false},
  };
  for (const auto& t : aTables) EXPECT_EQ(t.pTable->EnableVersioning, t.bTracked);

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
