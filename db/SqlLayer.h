#pragma once
// The query and statement layer: every read of the database goes through GSqlOpen into a
// memory table, every write through GSqlExec, all on the one connection
// QalmoDS->m_dbExpressQalmo (db/DbConnect.h).
//
// Error convention of every routine, by the caller's flags:
//   bRaise  bQuiet  after a database error
//   false   false   the text is shown (GMessageBox 0x40), then EAbort ends the operation
//   true    false   Exception(text) is raised; nothing is shown
//   false   true    the text is shown; the call returns normally
//   true    true    nothing is shown or raised; the call returns normally
// On a normal return psError (when given) receives the error text, empty on success; after an
// exception it is left alone. Without bQuiet a failed open or statement first runs
// GDbConnectCheck, which ends the program (exit code 2) when the connection is gone. A text
// containing "Abort" is never shown: without bQuiet it ends in EAbort, with bQuiet it is
// ignored.
//
// Threads: g_csSql serialises the query step of GSqlOpen and whole GSqlExec calls (waits and
// messages included). The transaction depth is a plain value: transactions belong to the
// thread that runs the database work (the console has one).

#include <string>

#include "db/SqlConnection.h"
#include "platform/dataset/MemTable.h"
#include "platform/errors/Errors.h"

// Fills pTable with the result of sSql: on SQL Server the names are qualified
// (GSqlQualifyNames) and the ORDER BY list fixed (GSqlFixOrderBy); a pooled query runs the
// text; the table is closed, its row and field event handlers detached (at most 500 fields'
// OnChange), the records loaded (fields created from the result when the table has none,
// otherwise kept), checkpointed so that they count as unchanged, the handlers restored and
// AfterScroll called once. psError receives the loading step's text.
// A full pool ("Connection Pool von GSqlOpen ist voll, ...") is shown and ends in EAbort,
// whatever the flags. A loading error reads "Fehler beim Einlesen der Daten: " + class + ", "
// + message.
void GSqlOpen(TMemTable* pTable, const std::string& sSql, bool bRaise = false, bool bQuiet = false,
              std::string* psError = nullptr);
// The query step: opens pQuery on sSql (ORDER BY fixed on SQL Server) under g_csSql. Error
// text "Exception " + class + ", " + message + ", in GSqlOpen, Sql-String: " + text.
void GSqlOpen(TSQLQuery* pQuery, const std::string& sSql, bool bRaise = false, bool bQuiet = false,
              std::string* psError = nullptr);

// Close and unfilter; true. An error is shown (unless it says "Abort") and ends in EAbort,
// after the connection check.
bool GSqlClose(TSQLQuery* pQuery);
bool GSqlClose(TMemTable* pTable);

// Executes one statement in a transaction of its own level and returns the rows it affected
// (0 for a text of blanks, which leaves psError alone, and after an error). Deadlocks and lock
// timeouts (by the client's codes, see GSqlIsLockConflict in db/SqlLayerInternal.h; a
// transaction that could not begin counts as such an attempt) depend on where the statement
// runs:
// - on its own (no transaction open): shown with "Deadlock oder Timeout, wiederhole..." and
//   repeated after 100 ms (SleepMs); the 11th in a row ends the program with exit code 2
//   after "Deadlock konnte nicht aufgelöst werden, Programm wird beendet!";
// - inside a caller's transaction: never repeated alone, since SQL Server and PostgreSQL have
//   rolled back the whole transaction of a deadlock victim and the work before the statement
//   is gone. ESqlLockConflict (the error text T) is raised whatever the flags, nothing is
//   shown, and the unit that opened the transaction runs again or fails whole (GSqlRunUnit,
//   db/SqlTransaction.h).
// A driver message with "ORA-00000" counts as success (0 rows) once the commit succeeds; a
// failing commit is the statement's error, the level is rolled back and the flags decide as
// for any error.
// Note the order of the flags, which differs from GSqlOpen.
int GSqlExec(const std::string& sSql, bool bQuiet = false, bool bRaise = false,
             std::string* psError = nullptr);

// Start at depth 0 opens a transaction ("Transaktion bereits geöffnet in
// GSqlTransactionStart!" when the connection has one already, and none is started). A
// transaction that cannot begin (another program holds the lock past the wait, the connection
// is gone) raises the database's error and leaves the depth as it was: the caller must not
// go on as if its work were one transaction.
// Commit and rollback act at depth 1 and report "Fehler in Reihenfolge GSqlTransaktion!" at
// depth 0 or below. Each returns the new depth. A failing commit raises and leaves the depth
// unchanged, so that the caller's rollback balances it; rollback errors are ignored.
int GSqlTransactionStart();
int GSqlTransactionCommit();
int GSqlTransactionRollback();

// "Abort" or "Verschachtelte" in the text: 1 without a message; "Index": shown, 2; otherwise
// shown with OK/Abbruch (bAsk) or OK, and the message box result.
int GSqlReportError(const std::string& sText, bool bAsk);

// The update-error event of a dataset's apply.
enum TUpdateKind { ukModify, ukInsert, ukDelete, ukUnknown };
enum TUpdateAction { uaFail, uaAbort, uaSkip, uaRetry, uaApplied };
// Reports E's message + " bei ApplyUpdates, Modus: " + Update/Insert/Delete/Unknown with
// GSqlReportError (bAsk); a result of 2 aborts the apply, any other skips the record.
void GSqlUpdateError(TMemTable* pDataSet, const Exception& E, TUpdateKind UpdateKind,
                     TUpdateAction& UpdateAction);

// A deadlock or lock timeout met inside a transaction that the statement did not open: the
// transaction's work is lost or must be undone, so only its owner can go on (by running its
// unit again). Keeps the driver's codes; the message is the layer's error text.
VELQOR_EXCEPTION_CLASS(ESqlLockConflict, EDatabaseError);

// Most field OnChange handlers GSqlOpen detaches while loading.
constexpr int SQL_OPEN_MAX_FIELD_HANDLERS = 500;
