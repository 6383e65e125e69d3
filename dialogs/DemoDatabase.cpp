#include "dialogs/DemoDatabase.h"

#include <cstdio>

#include "common/Globals.h"
#include "config/Settings.h"
#include "db/DataModules.h"
#include "db/DbConnect.h"
#include "forms/QtText.h"
#include "forms/Rights.h"
#include "platform/errors/Errors.h"
#include "platform/sys/Terminal.h"
#include "schema/DbInit.h"

CDemoDatabase::CDemoDatabase(const char* pszName, const char* pszUse) {
  if (!m_Dir.isValid()) {
    std::fprintf(stderr, "dialogs: no temporary folder for the demo database of the %s\n", pszUse);
    return;
  }
  GCreateDataModules();
  try {
    TDbInitOptions options = GDbInitDefaults();
    options.sFile = GFromQString(m_Dir.filePath(GSourceText(pszName)));
    options.bDemo = true;
    GDbInitCreate(options);
    GUseEmbeddedDatabase(options.sFile);
    m_bConnected = GDbConnect(true);
    if (!m_bConnected) {
      std::fprintf(stderr, "dialogs: the demo database of the %s could not be opened\n", pszUse);
      return;
    }
    // The administrator may change what the windows show: their buttons are enabled, as in
    // the README's pictures made by regionen --user ADMIN.
    g_sAdminName = options.sAdminName;
    g_sPasswordKey = options.sPasswordKey;
    g_sCurrentUser = options.sAdminName;
    g_sCurrentPassword = options.sAdminPassword;
  } catch (const Exception& e) {
    WriteStderr("dialogs: " + std::string(pszUse) + ": " + e.Message() + "\n");
    m_bConnected = false;
  }
}

CDemoDatabase::~CDemoDatabase() {
  g_sAdminName.clear();
  g_sPasswordKey.clear();
  g_sCurrentUser.clear();
  g_sCurrentPassword.clear();
  GFreeAllDataModules();
}
