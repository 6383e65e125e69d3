#include "dialogs/RegionenScreenshots.h"

#include <QTemporaryDir>

#include <cstdio>

#include "common/Globals.h"
#include "db/DataModules.h"
#include "db/DbConnect.h"
#include "dialogs/regionen/RegionenDialog.h"
#include "dialogs/regionen/Screenshots.h"
#include "forms/QtText.h"
#include "forms/Rights.h"
#include "platform/errors/Errors.h"
#include "schema/DbInit.h"

bool GWriteRegionenScreenshots(const QString& sDir) {
  QTemporaryDir dbDir;
  if (!dbDir.isValid()) {
    std::fprintf(stderr, "dialogs: no temporary folder for the regions' demo database\n");
    return false;
  }
  bool bWritten = false;
  GCreateDataModules();
  try {
    TDbInitOptions options = GDbInitDefaults();
    options.sFile = GFromQString(dbDir.filePath("regionen.db"));
    options.bDemo = true;
    GDbInitCreate(options);
    g_Qalmo.client = "sqlite";
    g_Qalmo.type = "MSSQL";
    g_Qalmo.mssqldatabase = options.sFile;
    iConfDatabaseType = 0;
    if (GDbConnect(true)) {
      // The administrator may change the regions: the holidays are generated and the
      // buttons shown enabled, as in the README's pictures made by regionen --user ADMIN.
      g_sAdminName = options.sAdminName;
      g_sPasswordKey = options.sPasswordKey;
      g_sCurrentUser = options.sAdminName;
      g_sCurrentPassword = options.sAdminPassword;
      TRegionenDialog dialog;
      dialog.LoadRegions();
      GMakeScreenshots(dialog, GFromQString(sDir));
      bWritten = true;
    } else {
      std::fprintf(stderr, "dialogs: the regions' demo database could not be opened\n");
    }
  } catch (const Exception& e) {
    std::fprintf(stderr, "dialogs: regions' pictures: %s\n", e.Message().c_str());
  }
  g_sCurrentUser.clear();
  g_sCurrentPassword.clear();
  GFreeAllDataModules();
  return bWritten;
}
