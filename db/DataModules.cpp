#include "db/DataModules.h"

#include "db/AuditRows.h"

TGlobalDS* GlobalDS = nullptr;
TQalmoDS* QalmoDS = nullptr;
TSysZeDS* SysZeDS = nullptr;
TSysDS* SysDS = nullptr;
TSysGetDS* SysGetDS = nullptr;
TSysUrlaubDS* SysUrlaubDS = nullptr;
TSysTermUtilsDS* SysTermUtilsDS = nullptr;
TSysTermLadenDS* SysTermLadenDS = nullptr;

TGlobalDS::TGlobalDS() {
  // Bound to QalmoDS's connection when used: QalmoDS is created after this module.
  m_qExceptionTestDbx.MaxBlobSize = -1;
  m_qExceptionTestDbx.ParamCheck = false;
}

TQalmoDS::TQalmoDS() : m_qRegenerateFields(&m_dbExpressQalmo) {
  m_dbExpressQalmo.LoginPrompt = false;
  m_qRegenerateFields.MaxBlobSize = -1;
  m_qRegenerateFields.ParamCheck = false;
  m_qDiverseWrite.EnableDelta();
  GRegisterAlarmInsert();
}

TQalmoDS::~TQalmoDS() {
  GUnregisterAlarmInsert();
  m_qRegenerateFields.Close();
  m_dbExpressQalmo.Close();
}

TSysZeDS::TSysZeDS() {
  m_qPzbuchun.EnableDelta();
  m_qPzbuchun.SetDeltaTable("PZBUCHUN");
  m_qPzbuchun.GetDeltaKeyFields().Add("LFD");
}

TSysDS::TSysDS() {
  m_qPzvar3st.SetCommandText("       Select * from PZVAR3ST  ");
  m_qDiverseWrite.EnableDelta();
  m_qDBUpdatePictureBlob.EnableDelta();
  m_qDBUpdatePictureBlob2.EnableDelta();
  m_qPzvar3st.EnableDelta();
}

void GCreateDataModules() {
  GCreateDataModule(GlobalDS);
  GCreateDataModule(QalmoDS);
  GCreateDataModule(SysZeDS);
  GCreateDataModule(SysDS);
  GCreateDataModule(SysGetDS);
  GCreateDataModule(SysUrlaubDS);
  GCreateDataModule(SysTermUtilsDS);
  GCreateDataModule(SysTermLadenDS);
}

void GFreeDataModules() {
  GFreeDataModule(QalmoDS);
  GFreeDataModule(GlobalDS);
  GFreeDataModule(SysZeDS);
  GFreeDataModule(SysDS);
  GFreeDataModule(SysTermUtilsDS);
}

void GFreeAllDataModules() {
  GFreeDataModules();
  GFreeDataModule(SysGetDS);
  GFreeDataModule(SysUrlaubDS);
  GFreeDataModule(SysTermLadenDS);
}
