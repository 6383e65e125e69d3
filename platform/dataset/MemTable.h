#pragma once
// The in-memory table: typed fields, records, a cursor, editing, a filter, row and field
// events, versioning with checkpoints, and a resolve that hands every inserted, modified and
// deleted record to a delta handler. It is filled from a query result (LoadFromResult) and is
// disconnected from the database afterwards. Not thread-safe: one thread uses a table at a time.
//
// Records are stored compactly (one heap block per record, see RecordLayout.h); a field value
// is decoded when it is read. Errors of use (a closed table, a field that does not exist,
// setting a value outside edit mode) are EDatasetError; values that do not fit their field are
// EConvertError. An exception raised by an event handler propagates to the caller of the
// operation that fired it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dataset/Field.h"

class ISqlResult;
class TDeltaHandlerBase;
class TDataSource;

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

// What the table tells the data sources bound to it (platform/dataset/DataLink.h), apart from
// the row events: data-aware controls follow the table through these.
enum class TDataEvent {
  ActiveChange,   // opened or closed (also by loading)
  StateChange,    // edit or insert began, or ended by Post or Cancel
  DataSetChange,  // the records or the current record's values changed as a whole
  Scroll,         // the cursor moved (or tried to)
  FieldChange,    // one field of the current record was set
  UpdateRecord    // before Post and before navigation: controls write their pending text
};

// How LoadFromResult treats the table's structure.
enum class TCopyMode {
  CreateStructure,  // drop the fields and create them from the result's columns
  KeepFields        // keep the fields, replace the records (columns matched by name)
};

struct TLocateOptions {
  bool bCaseInsensitive = false;
  bool bPartialKey = false;
};

// The state of a record since the last checkpoint (tracked while EnableVersioning is on).
enum class TUpdateStatus { Unmodified, Modified, Inserted, Deleted };

class TMemTable {
public:
  using TDataSetEvent = std::function<void(TMemTable&)>;

  TMemTable();
  virtual ~TMemTable();
  TMemTable(const TMemTable&) = delete;
  TMemTable& operator=(const TMemTable&) = delete;

  // Structure. Fields are added and cleared only while the table is closed (EDatasetError
  // otherwise); a second field of the same name (any case) is an EDatasetError too. Field
  // references stay valid until ClearFields or the table's end.
  TField& AddField(const std::string& sName, TFieldType eType, int iSize = 0,
                   bool bRequired = false);
  void ClearFields();
  int FieldCount() const;
  TField& Fields(int i) const;
  TField* FindField(const std::string& sName) const;    // case-insensitive; nullptr if absent
  TField& FieldByName(const std::string& sName) const;  // EDatasetError "Feld 'X' nicht gefunden"

  // Open/close. Open() with no fields raises EDatasetError. Neither fires row events; bound data
  // sources hear ActiveChange.
  void Open();
  void Close();  // drops the records and pending edits, keeps fields
  bool Active() const;
  TDataSetState State() const;
  void EmptyTable();  // drops the records (and their versions)

  // Loading, without firing any row event and without recording versions (bound data sources
  // hear the close, the open and a DataSetChange once the records are in). CreateStructure: fields
  // (name, type, size, precision, scale, required) from the result's columns; a repeated
  // column name gets "_1", "_2" ...; an empty one "COLUMN<n>". KeepFields: the fields, their
  // properties and handlers stay; each field takes the column of its name (any case), fields
  // without a column stay null, columns without a field are ignored; values are converted to
  // the field's type (EConvertError when one does not fit). The table is open afterwards with
  // the cursor on the first record, checkpointed. When reading or converting fails, the error
  // propagates and the table is left closed without records.
  void LoadFromResult(ISqlResult& result, TCopyMode eMode);

  // Cursor over the records that pass the filter. Navigation first posts a pending edit when a
  // field was set, or cancels it otherwise; it fires BeforeScroll and AfterScroll (also when
  // the cursor cannot move). Bof after First and after Prior on the first record; Eof after
  // Last and after Next on the last record (the cursor stays on that record); both on an empty
  // table, where fields read as null.
  void First();
  void Last();
  void Next();
  void Prior();
  bool Eof() const;
  bool Bof() const;
  bool IsEmpty() const;
  int RecordCount() const;    // records passing the filter
  int RecNo() const;          // 1-based, 0 when empty
  void SetRecNo(int iRecNo);  // a number outside 1..RecordCount is ignored
  // Field names separated by ';', one value per field. Moves to the first matching record
  // (scroll events only when one is found). Options apply to text fields: without regard to
  // case, and the field's text beginning with the given text. Other fields compare the value
  // converted to their type; a null value matches a null field.
  bool Locate(const std::string& sFieldNames, const std::vector<TVariant>& aValues,
              TLocateOptions options = {});

  // Editing. Edit on an empty table inserts. Insert puts the new record before the current
  // one, Append at the end; both fire BeforeInsert, BeforeScroll, OnNewRecord, AfterInsert,
  // AfterScroll (values set in OnNewRecord alone do not make the record worth posting when
  // the cursor moves away). Post fires BeforePost and AfterPost; an exception of BeforePost
  // keeps the edit pending. Cancel drops the pending edit. Delete fires BeforeScroll and
  // AfterScroll; in insert state it cancels, in edit state it drops the edit and deletes.
  // Required is not enforced here: the database checks its own NOT NULL columns.
  void Edit();
  void Insert();  // new record before the current one
  void Append();  // new record at the end
  void Post();
  void Cancel();
  void Delete();

  // Filter: records pass when OnFilterRecord accepts them (a handler that returns false hides
  // the record). Filtered switches the filter on and off. The handler reads the candidate
  // record through the fields and is asked again whenever the cursor looks for a record.
  std::function<bool(TMemTable&)> OnFilterRecord;
  bool Filtered() const;
  void SetFiltered(bool b);

  // The ten row events
  TDataSetEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit, BeforePost, AfterPost,
      BeforeScroll, AfterScroll, OnNewRecord;
  // (OnFilterRecord above is the tenth)

  // Versioning: when on, the table keeps the old version of every record changed, inserted or
  // deleted since the last checkpoint. Switch it on before the data is loaded.
  bool EnableVersioning = false;
  void CheckPoint();                   // all records count as unchanged
  bool Modified() const;               // any record posted or deleted since the checkpoint
  TUpdateStatus UpdateStatus() const;  // of the current record (Unmodified when none)
  // Hands every changed record to the handler: deleted records first, in the order of their
  // deletion (so that a key freed by a delete can be taken by an insert), then inserted (also
  // inserted-then-modified) and modified records in table order; inserted-then-deleted is
  // skipped. A pending edit is posted first. An exception of the handler propagates; the
  // changes stay pending. After a full resolve the handler's ResolveDone runs, then the table
  // is checkpointed. EDatasetError when
  // versioning is off (there would be no old values to write with).
  void Resolve(TDeltaHandlerBase& handler);

  // Data sources bound to the table (DataLink.h does this; not for general use). The table
  // tells each of them its data events; a table that ends first detaches them.
  void AttachDataSource(TDataSource* pSource);
  void DetachDataSource(TDataSource* pSource);

  // Record storage used by fields (not for general use). Values are returned by value: records
  // are stored compactly, not as variants.
  TVariant CurrentValue(int iField) const;
  TVariant CurrentOldValue(int iField) const;
  void SetCurrentValue(int iField, const TVariant& v);  // converts, then fires OnChange

private:
  struct TImpl;
  std::unique_ptr<TImpl> m_pImpl;
};

// What a delta handler sees of one changed record.
struct TDeltaField {
  std::string sName;
  TFieldType eType;
  TVariant vValue;     // current (new) value; null for a deleted record's new value
  TVariant vOldValue;  // value at the last checkpoint; null for an inserted record
};

struct TDeltaRecord {
  TUpdateStatus eStatus;
  std::vector<TDeltaField> aFields;  // all fields of the table, in field order
};

class TDeltaHandlerBase {
public:
  virtual ~TDeltaHandlerBase() = default;
  virtual void InsertRecord(const TDeltaRecord& record) = 0;
  virtual void ModifyRecord(const TDeltaRecord& record) = 0;
  virtual void DeleteRecord(const TDeltaRecord& record) = 0;
  // The end of a resolve: ResolveDone after the last record, before the table counts its
  // changes as written (a handler that holds its writes open finishes them here; raising keeps
  // the changes pending), ResolveFailed when the resolve ends by an exception instead.
  virtual void ResolveDone() {}
  virtual void ResolveFailed() noexcept {}
};
