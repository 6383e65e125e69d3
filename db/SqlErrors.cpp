#include <algorithm>
#include <iterator>

#include "common/Globals.h"
#include "db/DataModules.h"
#include "db/DbMessages.h"
#include "db/SqlLayer.h"
#include "db/SqlLayerInternal.h"
#include "platform/text/Text.h"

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

bool GSqlQualifiesNames() {
  const TSQLConnection* pConnection = GSqlConnection();
  return GSqlIsSqlServer() && pConnection && pConnection->KnowsOwnerNames();
}

namespace {

// A client gave codes when it named a SQLSTATE other than the general HY000, or a native
// code along with it.
bool GaveCodes(const EDatabaseError& e) {
  return !e.SqlState().empty() && (e.SqlState() != "HY000" || e.NativeCode() != 0);
}

constexpr int SQLSERVER_DEADLOCK_VICTIM = 1205;
// Oracle's deadlock, and its lock waits that ran out: NOWAIT or its wait expired (ORA-00054),
// WAIT n expired (ORA-30006).
constexpr const char* ORACLE_LOCK_CODES[] = {"ORA-00060", "ORA-00054", "ORA-30006"};

}  // namespace

bool GSqlIsLockConflict(const Exception& e) {
  if (dynamic_cast<const ESqlLockConflict*>(&e)) return true;
  const std::string& sMessage = e.Message();
  if (const auto* pDbError = dynamic_cast<const EDatabaseError*>(&e);
      pDbError && GaveCodes(*pDbError)) {
    const std::string& sState = pDbError->SqlState();
    return sState == "HYT00" || sState == "HYT01" || sState == "40001" || sState == "40P01" ||
           sState == "55P03" || pDbError->NativeCode() == SQLSERVER_DEADLOCK_VICTIM ||
           std::any_of(
               std::begin(ORACLE_LOCK_CODES), std::end(ORACLE_LOCK_CODES),
               [&](const char* pszCode) { return sMessage.find(pszCode) != std::string::npos; });
  }
  const std::string sLower = LowerCase(sMessage);
  return sLower.find("lock conflict") != std::string::npos ||
         sLower.find("deadlock") != std::string::npos ||
         sMessage.find("timeout") != std::string::npos ||
         sMessage.find("Timeout") != std::string::npos;
}

bool GSqlIsOracleSuccess(const Exception& e) {
  return e.Message().find("ORA-00000") != std::string::npos;
}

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
