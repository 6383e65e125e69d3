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

}  // namespace

int GSqlTransactionStart() {
  if (g_iTransactionDepth == 0) {
    TSQLConnection* pConnection = Connection();
    if (pConnection && pConnection->InTransaction()) {
      GDbMessage(Cp1252("Transaktion bereits geöffnet in GSqlTransactionStart!"), MB_DBNOTICE);
    } else if (pConnection) {
      try {
        pConnection->StartTransaction(g_TransactionDesc);
      } catch (const Exception&) {
        // A transaction that cannot start shows up in the statement that follows.
      }
    }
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
