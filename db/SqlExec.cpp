#include "common/Globals.h"
#include "db/DbConnect.h"
#include "db/DbMessages.h"
#include "db/ProcessEnd.h"
#include "db/SqlLayer.h"
#include "db/SqlLayerInternal.h"
#include "db/SqlStatementFixes.h"
#include "platform/text/Text.h"

namespace {

constexpr int DEADLOCK_RETRIES = 10;
constexpr int DEADLOCK_WAIT_MS = 100;

// Oracle and SQL Server word their deadlocks so; lock timeouts (also the embedded client's
// busy timeout) count the same.
bool IsDeadlock(const std::string& sMessage) {
  const std::string sLower = LowerCase(sMessage);
  return sLower.find("lock conflict") != std::string::npos ||
         sLower.find("deadlock") != std::string::npos ||
         sMessage.find("timeout") != std::string::npos || sMessage.find("Timeout") != std::string::npos;
}

int64_t ExecuteOnConnection(const std::string& sSql) {
  TSQLConnection* pConnection = GSqlConnection();
  if (!pConnection) throw EDatabaseError(Cp1252("Keine Verbindung zur Datenbank geöffnet"));
  return pConnection->ExecuteDirect(sSql);
}

}  // namespace

int GSqlExec(const std::string& sSqlIn, bool bQuiet, bool bRaise, std::string* psError) {
  CSGuard guard(GSqlLock());
  if (Trim(sSqlIn).empty()) return 0;
  const std::string sSql = GSqlIsSqlServer() ? GSqlQualifyNames(sSqlIn) : sSqlIn;

  int iDeadlocks = 0;
  while (true) {
    try {
      GSqlTransactionStart();
      const int64_t iRows = ExecuteOnConnection(sSql);
      GSqlTransactionCommit();
      if (psError) psError->clear();
      return static_cast<int>(iRows);
    } catch (const Exception& e) {
      if (!bQuiet) GDbConnectCheck();
      const std::string sError = GSqlExceptionText(e) + ", in GSqlExec, Sql-String: " + sSql;
      if (sError.find("ORA-00000") != std::string::npos) {
        // Oracle's code for successful completion: the statement did its work.
        GSqlTransactionCommit();
        return 0;
      }
      GSqlTransactionRollback();
      if (IsDeadlock(e.Message())) {
        if (iDeadlocks++ >= DEADLOCK_RETRIES) {
          GDbMessage(Cp1252("Deadlock konnte nicht aufgelöst werden, Programm wird beendet!"),
                     MB_DBNOTICE);
          g_bTerminating = true;
          GDbEndProcess(DB_EXIT_CODE_LOST);
        }
        GDbMessage(sError, MB_DBNOTICE);
        GDbMessage("Deadlock oder Timeout, wiederhole...", MB_DBNOTICE);
        GDbWait(DEADLOCK_WAIT_MS);
        continue;
      }
      GSqlHandleError(sError, bRaise, bQuiet);
      if (psError) *psError = sError;
      return 0;
    }
  }
}
