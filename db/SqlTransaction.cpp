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

// Opens the transaction of depth 0 unless the connection has one already (reported). An error
// of starting reaches the caller when bRaise(e) says so, with the depth unchanged; otherwise
// it is dropped.
template <class TRaise>
int Start(TRaise bRaise) {
  if (g_iTransactionDepth == 0) {
    TSQLConnection* pConnection = Connection();
    if (pConnection && pConnection->InTransaction()) {
      GDbMessage(Cp1252("Transaktion bereits geöffnet in GSqlTransactionStart!"), MB_DBNOTICE);
    } else if (pConnection) {
      try {
        pConnection->StartTransaction(g_TransactionDesc);
      } catch (const Exception& e) {
        if (bRaise(e)) throw;
        // A transaction that cannot start shows up in the statement that follows.
      }
    }
  }
  return ++g_iTransactionDepth;
}

}  // namespace

int GSqlTransactionStart() {
  return Start([](const Exception&) { return false; });
}

int GSqlTransactionStartForStatement() { return Start(GSqlIsLockConflict); }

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

CSqlTransaction::CSqlTransaction(TBeginFailure eFailure) {
  TSQLConnection* pConnection = GSqlConnection();
  if (g_iTransactionDepth != 0 || !pConnection || !pConnection->Connected() ||
      pConnection->InTransaction())
    return;
  try {
    Start([](const Exception&) { return true; });
  } catch (const Exception&) {
    if (eFailure == TBeginFailure::Raise) throw;
    // The depth stays 0: each statement of the work opens and commits its own.
    return;
  }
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
