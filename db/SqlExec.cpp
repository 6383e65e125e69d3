#include <algorithm>

#include "common/Globals.h"
#include "db/DbConnect.h"
#include "db/DbMessages.h"
#include "db/ProcessEnd.h"
#include "db/SqlLayer.h"
#include "db/SqlLayerInternal.h"
#include "db/SqlStatementFixes.h"
#include "platform/datetime/DateTime.h"
#include "platform/text/Text.h"

namespace {

int64_t ExecuteOnConnection(const std::string& sSql) {
  TSQLConnection* pConnection = GSqlConnection();
  if (!pConnection) throw EDatabaseError(Cp1252("Keine Verbindung zur Datenbank geöffnet"));
  return pConnection->ExecuteDirect(sSql);
}

// One GSqlExec call: its statement, flags and deadlock counter.
struct TExecCall {
  const std::string& sSql;
  bool bQuiet;
  bool bRaise;
  std::string* psError;
  bool bInUnit;  // a transaction was open before the call: the caller's unit
  int iDeadlocks = 0;

  // After a failed attempt E (bStarted: its transaction level was counted): the level is
  // rolled back; a deadlock or lock timeout of a statement on its own is shown, waited for and
  // answered with true (repeat), or the program ends after the last one; inside a unit it is
  // raised for the unit's owner; any other error follows the flags (which may raise) and
  // gives false.
  bool RepeatAfter(const Exception& e, bool bStarted) {
    const std::string sError = GSqlExceptionText(e) + ", in GSqlExec, Sql-String: " + sSql;
    if (bStarted) GSqlTransactionRollback();
    if (GSqlIsLockConflict(e)) {
      if (bInUnit) {
        const auto* pDbError = dynamic_cast<const EDatabaseError*>(&e);
        throw ESqlLockConflict(sError, pDbError ? pDbError->NativeCode() : 0,
                               pDbError ? pDbError->SqlState() : std::string());
      }
      if (iDeadlocks++ >= SQL_LOCK_RETRIES) {
        GDbMessage(Cp1252("Deadlock konnte nicht aufgelöst werden, Programm wird beendet!"),
                   MB_DBNOTICE);
        g_bTerminating = true;
        GDbEndProcess(DB_EXIT_CODE_LOST);
      }
      GSqlWaitAfterLockConflict(sError);
      return true;
    }
    GSqlHandleError(sError, bRaise, bQuiet);
    if (psError) *psError = sError;
    return false;
  }
};

}  // namespace

void GSqlWaitAfterLockConflict(const std::string& sText) {
  GDbMessage(sText, MB_DBNOTICE);
  GDbMessage("Deadlock oder Timeout, wiederhole...", MB_DBNOTICE);
  SleepMs(SQL_LOCK_WAIT_MS);
}

int GSqlExec(const std::string& sSqlIn, bool bQuiet, bool bRaise, std::string* psError) {
  CSGuard guard(GSqlLock());
  if (std::all_of(sSqlIn.begin(), sSqlIn.end(),
                  [](char c) { return static_cast<unsigned char>(c) <= ' '; }))
    return 0;
  const std::string sSql = GSqlQualifiesNames() ? GSqlQualifyNames(sSqlIn) : sSqlIn;

  TExecCall call{sSql, bQuiet, bRaise, psError, GSqlInTransaction()};
  while (true) {
    bool bStarted = false;
    try {
      // A transaction that could not begin has already waited out the busy timeout when it
      // was for a lock: that wait is this attempt, not a reason to wait once more.
      GSqlTransactionStart();
      bStarted = true;
      const int64_t iRows = ExecuteOnConnection(sSql);
      GSqlTransactionCommit();
      if (psError) psError->clear();
      return static_cast<int>(iRows);
    } catch (const Exception& e) {
      if (!bQuiet) GDbConnectCheck();
      if (bStarted && GSqlIsOracleSuccess(e)) {
        // Oracle's code for successful completion: the statement did its work. Its commit
        // can still fail (a deferred constraint); that failure is the statement's error.
        try {
          GSqlTransactionCommit();
          return 0;
        } catch (const Exception& eCommit) {
          if (call.RepeatAfter(eCommit, true)) continue;
          return 0;
        }
      }
      if (call.RepeatAfter(e, bStarted)) continue;
      return 0;
    }
  }
}
