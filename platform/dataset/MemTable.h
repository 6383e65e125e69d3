#pragma once
// The in-memory table: typed fields, records, a cursor, editing, a filter, row and field
// events, versioning with checkpoints, and a resolve that hands every inserted, modified and
// deleted record to a delta handler. It is filled from a query result (LoadFromResult) and is
// disconnected from the database afterwards. Not thread-safe.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dataset/Field.h"

class ISqlResult;
class TDeltaHandlerBase;

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

// How LoadFromResult treats the table's structure.
enum class TCopyMode {
  CreateStructure,   // drop the fields and create them from the result's columns
  KeepFields         // keep the fields, replace the records (columns matched by name)
};

struct TLocateOptions {
  bool bCaseInsensitive = false;
  bool bPartialKey = false;
};

class TMemTable {
public:
  using TDataSetEvent = std::function<void(TMemTable&)>;

  TMemTable();
  virtual ~TMemTable();
  TMemTable(const TMemTable&) = delete;
  TMemTable& operator=(const TMemTable&) = delete;

  // Structure
  TField& AddField(const std::string& sName, TFieldType eType, int iSize = 0, bool bRequired = false);
  void ClearFields();                        // table must be closed
  int FieldCount() const;
  TField& Fields(int i) const;
  TField* FindField(const std::string& sName) const;     // case-insensitive; nullptr if absent
  TField& FieldByName(const std::string& sName) const;   // EDatasetError "Feld 'X' nicht gefunden"

  // Open/close. Open() with no fields raises EDatasetError.
  void Open();
  void Close();                              // drops the records, keeps the fields
  bool Active() const;
  TDataSetState State() const;
  void EmptyTable();                         // drops the records (and their versions)

  // Loading; the table is open afterwards with the cursor on the first record.
  void LoadFromResult(ISqlResult& result, TCopyMode eMode);

  // Cursor (over the records that pass the filter)
  void First();
  void Last();
  void Next();
  void Prior();
  bool Eof() const;
  bool Bof() const;
  bool IsEmpty() const;
  int RecordCount() const;                   // records passing the filter
  int RecNo() const;                         // 1-based, 0 when empty
  void SetRecNo(int iRecNo);
  // Field names separated by ';', one value per field. Moves to the first matching record.
  bool Locate(const std::string& sFieldNames, const std::vector<TVariant>& aValues,
              TLocateOptions options = {});

  // Editing
  void Edit();
  void Insert();                             // new record before the current one
  void Append();                             // new record at the end
  void Post();
  void Cancel();
  void Delete();

  // Filter: records pass when OnFilterRecord accepts them (a handler that returns false hides
  // the record). Filtered switches the filter on and off.
  std::function<bool(TMemTable&)> OnFilterRecord;
  bool Filtered() const;
  void SetFiltered(bool b);

  // The ten row events
  TDataSetEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit, BeforePost, AfterPost,
      BeforeScroll, AfterScroll, OnNewRecord;
  // (OnFilterRecord above is the tenth)

  // Versioning: when on, the table keeps the old version of every record changed, inserted or
  // deleted since the last checkpoint.
  bool EnableVersioning = false;
  void CheckPoint();                         // all records count as unchanged
  bool Modified() const;                     // any change since the checkpoint
  // Hands every changed record to the handler: inserted (also inserted-then-modified),
  // modified, deleted (inserted-then-deleted is skipped). An exception of the handler
  // propagates; the changes stay pending. After a full resolve the table is checkpointed.
  void Resolve(TDeltaHandlerBase& handler);

  // Record storage used by fields (not for general use).
  const TVariant& CurrentValue(int iField) const;
  const TVariant& CurrentOldValue(int iField) const;
  void SetCurrentValue(int iField, const TVariant& v);

private:
  struct TImpl;
  std::unique_ptr<TImpl> m_pImpl;
};

// What a delta handler sees of one changed record.
enum class TUpdateStatus { Unmodified, Modified, Inserted, Deleted };

struct TDeltaField {
  std::string sName;
  TFieldType eType;
  TVariant vValue;      // current (new) value; null for a deleted record's new value
  TVariant vOldValue;   // value at the last checkpoint; null for an inserted record
};

struct TDeltaRecord {
  TUpdateStatus eStatus;
  std::vector<TDeltaField> aFields;   // all fields of the table, in field order
};

class TDeltaHandlerBase {
public:
  virtual ~TDeltaHandlerBase() = default;
  virtual void InsertRecord(const TDeltaRecord& record) = 0;
  virtual void ModifyRecord(const TDeltaRecord& record) = 0;
  virtual void DeleteRecord(const TDeltaRecord& record) = 0;
};
