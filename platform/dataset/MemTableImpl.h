#pragma once
// The inside of TMemTable, shared by its source files (MemTable.cpp: structure, cursor,
// editing; MemTableLoad.cpp: loading; MemTableVersions.cpp: versions and resolve).
// Internal to platform/dataset.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/dataset/MemTable.h"
#include "platform/dataset/RecordLayout.h"

struct TMemTable::TImpl {
  explicit TImpl(TMemTable& table) : self(table) {}

  TMemTable& self;

  // Structure
  std::vector<std::unique_ptr<TField>> aFields;
  std::unordered_map<std::string, int> mapFieldIndex;  // upper-cased name -> index
  TRecordLayout layout;

  // The blocks that loaded records are cut from: declared before the records, so that it is
  // destroyed after them. Freed when the records are cleared (ClearRecords).
  TRecordPool pool;
  // Records in table order; the versions of changed records since the checkpoint: the old
  // version of a modified record sits in aOldVersions[slot - 1] (slot in its header), the
  // checkpoint version of each deleted record in aDeleted, in the order of deletion.
  std::vector<TRecordBuf> aRecords;
  std::vector<TRecordBuf> aOldVersions;
  std::vector<TRecordBuf> aDeleted;
  bool bChanged = false;

  // Cursor: iCur indexes aRecords (-1: no current record); it always stands on a record that
  // passes the filter, or on none.
  TDataSetState eState = dsInactive;
  int iCur = -1;
  bool bBof = true;
  bool bEof = true;
  bool bFiltered = false;
  const uint8_t* pFilterRecord = nullptr;  // the record the filter handler is looking at

  // The pending edit: values of the record being edited or inserted.
  std::vector<TVariant> aEditValues;
  bool bEditModified = false;
  int iInsertPos = 0;
  bool bSavedBof = true;
  bool bSavedEof = true;

  // Checks
  void CheckActive() const;
  void CheckInactive() const;

  // Events: a copy of the handler runs, so a handler may replace itself.
  void Fire(TDataSetEvent TMemTable::*pEvent);

  // Data sources; they are told in the order they were attached, each from a copy of the
  // list, so that a source may detach while it is told.
  std::vector<TDataSource*> apSources;
  void Notify(TDataEvent eEvent, TField* pField = nullptr);

  // Records and filter
  uint8_t* CurrentRecord() const;  // nullptr when there is none
  bool Passes(int iRecord);
  int FindVisible(int iFrom, int iStep);
  void StandOnVisible(int iFrom);  // the record at iFrom or the next visible, else the prior
  void ScrollToEnd(int iStep);     // First (1) or Last (-1), with the scroll events
  void ScrollBy(int iStep);        // Next (1) or Prior (-1), with the scroll events
  void ClearRecords();
  void CheckBrowseMode();  // posts a pending edit that set a field, cancels others
  void BeginInsert(bool bAppend);
  void StoreEdit();  // writes the pending edit into the records

  // Versions
  void RecordPostedEdit(TRecordBuf& pOld, uint8_t* pNew);
  void RecordDeletion(TRecordBuf pRecord);
  void DropVersions();
};
