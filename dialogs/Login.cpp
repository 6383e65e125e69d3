#include "dialogs/Login.h"

#include <QInputDialog>

#include <cstdlib>

#include "common/Globals.h"
#include "db/QRNkbmMemTable.h"
#include "db/SqlLayer.h"
#include "db/SqlLiterals.h"
#include "forms/QtText.h"
#include "forms/Rights.h"
#include "platform/text/Text.h"
#include "schema/DbInit.h"

void GLogInUser(const std::string& sUser, bool bMayAsk, const char* pszRightsFunction) {
  g_sAdminName = "ADMIN";
  const char* pszKey = std::getenv("VELQOR_ADMIN_PASSWORD_KEY");
  g_sPasswordKey = pszKey ? std::string(pszKey) : DBINIT_DEFAULT_PASSWORD_KEY;
  if (sUser.empty()) return;
  g_sCurrentUser = sUser;
  if (const char* psz = std::getenv("VELQOR_USER_PASSWORD")) {
    g_sCurrentPassword = Cp1252(psz);
  } else if (bMayAsk) {
    const QString sPassword = QInputDialog::getText(
        nullptr, GSourceText("Anmeldung"), GSourceText("Kennwort für %1:").arg(GToQString(sUser)),
        QLineEdit::Password);
    g_sCurrentPassword = GFromQString(sPassword);
  }
  if (GCheckRights(g_sCurrentUser, g_sCurrentPassword, pszRightsFunction, true) == 0) return;
  TkbmMemTable qUser;
  GSqlOpen(&qUser, "select BNR from GLBENUTZ where" + GSqlCondition("NAME", "=", g_sCurrentUser),
           true);
  if (!qUser.IsEmpty()) g_dCurrentBnr = qUser.FieldByName("BNR").AsFloat();
  GSqlClose(&qUser);
}
