#include "common/Globals.h"
#include "db/DataModules.h"
#include "db/DbMessages.h"
#include "db/SqlLayer.h"
#include "db/SqlLayerInternal.h"

std::string GSqlExceptionText(const Exception& e) {
  return std::string("Exception ") + e.ClassName() + ", " + e.Message();
}

void GSqlHandleError(const std::string& sText, bool bRaise, bool bQuiet) {
  if (sText.find("Abort") != std::string::npos) {
    if (!bQuiet) Abort();
    return;
  }
  if (bRaise) {
    if (!bQuiet) throw Exception(sText);
    return;
  }
  GDbMessage(sText, MB_DBNOTICE);
  if (!bQuiet) Abort();
}

TSQLConnection* GSqlConnection() { return QalmoDS ? &QalmoDS->m_dbExpressQalmo : nullptr; }

bool GSqlIsSqlServer() { return iConfDatabaseType == 0 || iConfDatabaseType == 2; }

int GSqlReportError(const std::string& sText, bool bAsk) {
  if (sText.find("Abort") != std::string::npos || sText.find("Verschachtelte") != std::string::npos)
    return 1;
  if (sText.find("Index") != std::string::npos) {
    GDbMessage(sText, MB_DBNOTICE);
    return 2;
  }
  return GDbMessage(sText, bAsk ? MB_DBASK : MB_DBNOTICE);
}

void GSqlUpdateError(TMemTable*, const Exception& E, TUpdateKind UpdateKind,
                     TUpdateAction& UpdateAction) {
  const char* pszMode = "Unknown";
  switch (UpdateKind) {
    case ukModify: pszMode = "Update"; break;
    case ukInsert: pszMode = "Insert"; break;
    case ukDelete: pszMode = "Delete"; break;
    default: break;
  }
  const int iResult = GSqlReportError(E.Message() + " bei ApplyUpdates, Modus: " + pszMode, true);
  UpdateAction = iResult == 2 ? uaAbort : uaSkip;
}
