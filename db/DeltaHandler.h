#pragma once
// The change writer: turns each inserted, modified and deleted record of a memory table with
// change tracking (TQRNkbmMemTable::EnableDelta) into one SQL statement for the table's
// DeltaTable (or the table of its CommandText) and, with DeltaLog, into one GLLOG audit row
// per logged field. Values enter the statements only through the literal builders of
// db/SqlLiterals.h; BLOB values travel as statement parameters.
//
// How each statement runs:
// - inserts and updates directly on QalmoDS->m_dbExpressQalmo, in whatever transaction is
//   open there (no deadlock repetition, no SQL Server qualification); a database error
//   propagates to the caller of the resolve;
// - deletes through GSqlExec without flags (shown, then EAbort, on failure);
// - audit rows through GSqlExec: without flags for inserts and updates, with bQuiet and
//   bRaise (failures ignored) for deletes.
// A save is all or nothing: when the caller has no transaction open (neither through
// GSqlTransactionStart nor on the connection), the writer opens one layer transaction at the
// first record it writes and commits it when the resolve is done, before the table counts its
// edits as written. A record that fails takes back the records before it, which stay pending
// in the table with it, so saving again writes each record once. A transaction that cannot
// begin (another program holds the lock) fails the save with nothing written. Inside a
// caller's transaction the records are part of it and the caller commits or rolls back.
// TQRNkbmMemTable::ApplyDelta runs the resolve as a unit of work that a deadlock repeats.
//
// Other users: an update or delete that matches no row fails the save with ERecordChanged
// (the record was changed or deleted meanwhile); with DeltaCheckOldValues an update also
// requires the old values of the fields it changes.
//
// Main thread (the query layer's lock g_csSql is held while a record is written).

#include <memory>
#include <string>
#include <vector>

#include "db/QRNkbmMemTable.h"
#include "db/SqlTransaction.h"
#include "platform/datetime/DateTime.h"
#include "platform/errors/Errors.h"
#include "platform/sqlclient/SqlClient.h"

// An update or delete of the writer found its record no longer as it was read.
VELQOR_EXCEPTION_CLASS(ERecordChanged, EDatabaseError);
inline constexpr const char* RECORD_CHANGED_TEXT =
    "Der Datensatz wurde inzwischen von einem anderen Benutzer geändert oder gelöscht";

// One record's statement as the writer builds it, before it runs.
struct TDeltaStatement {
  std::string sTable;              // target table T
  std::string sSql;                // empty: the record needs no statement
  std::vector<TSqlParam> aParams;  // BLOB values, one per ":name" in sSql
  std::string sNr;                 // record identification for GLLOG.NR, already a literal
  std::vector<std::string> aLog;   // "field;text" entries, one audit row each
  int iFunktion = 0;               // GLLOG.FUNKTION: 48 insert, 32 update, 8 delete
};

// DeltaTable when not empty, else GSqlExtractTableName(CommandText) (which raises when the
// text has no FROM).
std::string GDeltaTargetTable(TQRNkbmMemTable& table);

// The statements for one record with the table's settings. Building has no side effects.
// Modify and delete raise Exception("Fehler bei ModifyRecord|DeleteRecord, Kein Schlüsselfeld
// für Update gefunden, Tabelle T.") when the record cannot be identified by a where condition.
TDeltaStatement GDeltaInsertStatement(TQRNkbmMemTable& table, const TDeltaRecord& record);
TDeltaStatement GDeltaModifyStatement(TQRNkbmMemTable& table, const TDeltaRecord& record);
TDeltaStatement GDeltaDeleteStatement(TQRNkbmMemTable& table, const TDeltaRecord& record);

// The GLLOG insert for one log entry "field;text": FELD the field cut to 20 characters, INFO
// the text cut to 255 and then stripped of single quotes, NR placed as it is ("null" when it
// is empty), with a trailing blank.
std::string GDeltaAuditSql(const std::string& sEntry, int iFunktion, const std::string& sNr,
                           const std::string& sTable, TDateTime dtNow, double dBnr);

// The system's delta handler. Lives as long as its table, which owns it.
class TDeltaHandler : public TDeltaHandlerBase {
public:
  explicit TDeltaHandler(TQRNkbmMemTable& table) : m_Table(table) {}

  void InsertRecord(const TDeltaRecord& record) override;
  void ModifyRecord(const TDeltaRecord& record) override;
  void DeleteRecord(const TDeltaRecord& record) override;
  void ResolveDone() override;
  void ResolveFailed() noexcept override;

  TQRNkbmMemTable& Table() const { return m_Table; }

private:
  // Runs an insert or update directly on the connection, then its audit rows.
  void WriteDirect(const TDeltaStatement& statement);
  // ERecordChanged for an update or delete that changed no row.
  static void CheckChanged(const TDeltaStatement& statement, int64_t iRows);
  // The save's own transaction, at its first write (CSqlTransaction: only without the caller's).
  void OpenResolveTransaction();

  TQRNkbmMemTable& m_Table;
  std::unique_ptr<CSqlTransaction> m_pResolveTransaction;
};
