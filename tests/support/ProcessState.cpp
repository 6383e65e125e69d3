#include "tests/support/ProcessState.h"

#include "common/Globals.h"
#include "common/Translation.h"
#include "config/KontoArten.h"
#include "config/SystemConfig.h"
#include "db/DbConnect.h"
#include "db/DbMessages.h"
#include "db/DbSeams.h"
#include "db/ProcessEnd.h"
#include "db/SqlLayerInternal.h"
#include "forms/InputModes.h"
#include "forms/Rights.h"
#include "log/GlobalMessageBox.h"
#include "log/MessageBox.h"
#include "log/SysLog.h"
#include "platform/datetime/DateTime.h"
#include "platform/sqlclient/SqlFaults.h"
#include "terminal/TermLeseFilter.h"

void GResetProcessState() {
  g_Qalmo = TQalmoSettings();
  iConfDatabaseType = 0;
  g_sStartDir.clear();
  g_sProgramTitle.clear();
  g_sDbName.clear();
  g_dCurrentBnr = 0;
  g_sCurrentUser.clear();
  g_sCurrentPassword.clear();
  g_bDbConnectionLost = false;
  g_bTerminating = false;
  g_bUnattended = false;

  g_slTranslation.Clear();
  g_slLanguages.Clear();
  g_aslLanguage.clear();
  g_iSprache = 0;

  // A fresh box, without the messages log of the test before (its folder went with that test).
  if (GlobalMessageBox != nullptr) {
    GlobalMessageBox->FormClose();
    GRecreateGlobalMessageBox();
  }
  g_pfnAlarmInsert = nullptr;
  g_fnSysLogBeforeCreateDir = nullptr;
  g_pStatusBar = nullptr;
  g_pStatusLog = nullptr;

  g_iTransactionDepth = 0;
  g_pfnDbMessageBox = nullptr;
  g_pfnDbProcessEnd = nullptr;
  g_pfnDbShowException = nullptr;

  g_SysConfig = TSysConfig();
  g_KontoArten = TKontoArten();
  g_pTermLeseFilter.reset();

  g_bRightsOff = false;
  g_sAdminName.clear();
  g_sPasswordKey.clear();
  g_bNoCoop4Augen = false;
  g_bHoursDecimal = false;
  g_iHourSecondsMode = 0;

  SetClock({});
  SetTickClock({});
  SetSleep({});
  SetSqlFailAfter(-1);
}
