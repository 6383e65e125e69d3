#include "db/SqlTransaction.h"

#include "common/Globals.h"
#include "db/DataModules.h"
#include "db/DbMessages.h"
#include "db/SqlLayer.h"
#include "db/SqlLayerInternal.h"
#include "platform/text/Text.h"

int g_iTransactionDepth = 0;
const TTransactionDesc g_TransactionDesc{1, xilREADCOMMITTED};

namespace {

void ReportOrderError() { GDbMessage("Fehler in Reihenfolge GSqlTransaktion!", MB_DBNOTICE); }

TSQLConnection* Connection() { return GSqlConnection(); }

// What a retried unit shows of the conflict that stopped it: the layer's text when GSqlExec
// built one, else the driver's error as the layer words it.
std::string ConflictText(const Exception& e) {
  if (dynamic_cast<const ESqlLockConflict*>(&e)) return e.Message();
  return GSqlExceptionText(e) + ", in GSqlRunUnit";
}

bool IsUnitConflict(const Exception& e) {
  // Only the database's own errors are judged: the text of any other error may quote a
  // statement, and a word of a statement is no lock conflict.
  return dynamic_cast<const EDatabaseError*>(&e) && GSqlIsLockConflict(e);
}

}  // namespace

bool GSqlInTransaction() {
  const TSQLConnection* pConnection = Connection();
  return g_iTransactionDepth > 0 || (pConnection && pConnection->InTransaction());
}

int GSqlTransactionStart() {
  if (g_iTransactionDepth == 0) {
    TSQLConnection* pConnection = Connection();
    if (pConnection && pConnection->InTransaction())
      GDbMessage(Cp1252("Transaktion bereits geöffnet in GSqlTransactionStart!"), MB_DBNOTICE);
    else if (pConnection)
      pConnection->StartTransaction(g_TransactionDesc);  // raises with the depth unchanged
  }
  return ++g_iTransactionDepth;
}

int GSqlTransactionCommit() {
  if (g_iTransactionDepth <= 0) ReportOrderError();
  if (g_iTransactionDepth == 1) {
    // Without an open transaction (its start failed, or a client ended it) there is nothing
    // to commit; the statement ran on its own.
    TSQLConnection* pConnection = Connection();
    if (pConnection && pConnection->InTransaction()) pConnection->Commit(g_TransactionDesc);
  }
  return --g_iTransactionDepth;
}

int GSqlTransactionRollback() {
  if (g_iTransactionDepth <= 0) ReportOrderError();
  if (g_iTransactionDepth == 1) {
    try {
      TSQLConnection* pConnection = Connection();
      if (pConnection && pConnection->InTransaction()) pConnection->Rollback(g_TransactionDesc);
    } catch (const Exception&) {
      // Nothing more to undo when the rollback itself fails.
    }
  }
  return --g_iTransactionDepth;
}

CSqlTransaction::CSqlTransaction() {
  TSQLConnection* pConnection = GSqlConnection();
  if (g_iTransactionDepth != 0 || !pConnection || !pConnection->Connected() ||
      pConnection->InTransaction())
    return;
  GSqlTransactionStart();
  m_bOwned = true;
}

CSqlTransaction::~CSqlTransaction() { Rollback(); }

void CSqlTransaction::Commit() {
  if (!m_bOwned) return;
  GSqlTransactionCommit();
  m_bOwned = false;
}

void CSqlTransaction::Rollback() noexcept {
  if (!m_bOwned) return;
  m_bOwned = false;
  try {
    GSqlTransactionRollback();
  } catch (...) {
    // A rollback that fails has nothing left to undo; the work's own error is on its way.
  }
}

void GSqlRunUnit(const std::function<void()>& fnUnit) {
  if (GSqlInTransaction()) {
    fnUnit();
    return;
  }
  for (int iConflicts = 0;; ++iConflicts) {
    try {
      CSqlTransaction unit;
      fnUnit();
      unit.Commit();
      return;
    } catch (const Exception& e) {
      // The unit's transaction is rolled back by now (CSqlTransaction's destructor).
      if (!IsUnitConflict(e)) throw;
      const std::string sText = ConflictText(e);
      if (iConflicts >= SQL_LOCK_RETRIES) {
        const auto& dbError = dynamic_cast<const EDatabaseError&>(e);
        throw ESqlLockConflict(sText, dbError.NativeCode(), dbError.SqlState());
      }
      GSqlWaitAfterLockConflict(sText);
    }
  }
}
