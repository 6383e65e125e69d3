#pragma once
// The system's own memory table: remembers the select text it was filled from (CommandText)
// and carries the settings with which the change writer (TDeltaHandler, db/DeltaHandler.h)
// writes its edits back. Reading goes through SqlOpen, saving through EnableDelta's writer
// and ApplyDelta. Not thread-safe (a memory table).

#include <memory>
#include <string>

#include "platform/dataset/MemTable.h"
#include "platform/text/StringList.h"

// The memory table of the original's component pack.
using TkbmMemTable = TMemTable;

class TQRNkbmMemTable : public TkbmMemTable {
public:
  TQRNkbmMemTable();
  ~TQRNkbmMemTable() override;

  // Sets CommandText to sSql (before opening, so it stays set when the open fails), then
  // GSqlOpen (db/SqlLayer.h) for this table with the same flags.
  void SqlOpen(const std::string& sSql, bool bRaise = false, bool bQuiet = false,
               std::string* psError = nullptr);

  // Switches versioning on and attaches a new change writer, owned by the table, from
  // CreateDeltaHandler(). Called once per table by the data modules, before data is loaded.
  void EnableDelta();
  // The attached change writer, nullptr without EnableDelta (or without a writer linked in).
  TDeltaHandlerBase* DeltaHandler() const { return m_pDeltaHandler.get(); }
  // Hands the edits to the attached writer (TMemTable::Resolve) as one unit of work
  // (GSqlRunUnit, db/SqlTransaction.h): written whole, or not at all with the edits still
  // pending; a deadlock or lock conflict resolves the pending edits again from the first.
  // Inside a caller's transaction the caller's unit decides. false, and nothing written, when
  // the table has no writer: its edits stay in memory.
  bool ApplyDelta();

  // Properties (lists compare names without regard to case; setting a list copies its lines
  // into the table's own list).
  const std::string& GetCommandText() const { return m_sCommandText; }
  void SetCommandText(const std::string& s) { m_sCommandText = s; }
  bool GetDeltaLog() const { return m_bDeltaLog; }
  void SetDeltaLog(bool b) { m_bDeltaLog = b; }
  TStringList& GetLogKeyFields() { return m_slLogKeyFields; }
  void SetLogKeyFields(const TStringList& sl) { CopyList(sl, m_slLogKeyFields); }
  bool GetIsKeyFieldLfd() const { return m_bIsKeyFieldLfd; }
  void SetIsKeyFieldLfd(bool b) { m_bIsKeyFieldLfd = b; }
  const std::string& GetDeltaTable() const { return m_sDeltaTable; }
  void SetDeltaTable(const std::string& s) { m_sDeltaTable = s; }
  TStringList& GetDeltaKeyFields() { return m_slDeltaKeyFields; }
  void SetDeltaKeyFields(const TStringList& sl) { CopyList(sl, m_slDeltaKeyFields); }
  TStringList& GetDeltaUpdateFields() { return m_slDeltaUpdateFields; }
  void SetDeltaUpdateFields(const TStringList& sl) { CopyList(sl, m_slDeltaUpdateFields); }
  TStringList& GetDeltaNoUpdateFields() { return m_slDeltaNoUpdateFields; }
  void SetDeltaNoUpdateFields(const TStringList& sl) { CopyList(sl, m_slDeltaNoUpdateFields); }
  // With key fields, an update also requires the stored values of the fields it changes to
  // be those the table read: an edit of another user in between makes the update match no
  // row (a failed save) instead of being overwritten, and the audit trail's old values are
  // the stored ones.
  bool GetDeltaCheckOldValues() const { return m_bDeltaCheckOldValues; }
  void SetDeltaCheckOldValues(bool b) { m_bDeltaCheckOldValues = b; }
  TStringList& GetDeltaAlwaysUpdateFields() { return m_slDeltaAlwaysUpdateFields; }
  void SetDeltaAlwaysUpdateFields(const TStringList& sl) {
    CopyList(sl, m_slDeltaAlwaysUpdateFields);
  }

protected:
  // The attachment point of the change writer: GNewDeltaHandler(*this) unless a derived
  // table supplies its own.
  virtual std::unique_ptr<TDeltaHandlerBase> CreateDeltaHandler();

private:
  static void CopyList(const TStringList& slFrom, TStringList& slTo);

  std::string m_sCommandText;
  bool m_bDeltaLog = false;
  TStringList m_slLogKeyFields;
  std::string m_sDeltaTable;
  TStringList m_slDeltaKeyFields;
  bool m_bIsKeyFieldLfd = false;
  TStringList m_slDeltaUpdateFields;
  TStringList m_slDeltaNoUpdateFields;
  TStringList m_slDeltaAlwaysUpdateFields;
  bool m_bDeltaCheckOldValues = false;
  std::unique_ptr<TDeltaHandlerBase> m_pDeltaHandler;
};

// The change writer for a table, defined by db/DeltaHandler.cpp (a TDeltaHandler owned by the
// table); while the writer is not linked in, db/NoDeltaHandler.cpp returns nullptr.
std::unique_ptr<TDeltaHandlerBase> GNewDeltaHandler(TQRNkbmMemTable& table);
