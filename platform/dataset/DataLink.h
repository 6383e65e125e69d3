#pragma once
// How data-aware controls follow a memory table: a data source stands between one table and
// any number of data links; the table tells the source its data events (MemTable.h), the
// source hands them to its links. A field data link binds one control to one field: it hears
// that the data changed (open, close, scroll, a new or cancelled edit, a post, a field set
// elsewhere), puts the table into edit mode for the control, writes the control's value back
// when the record is posted or the cursor moves, and gives the field's value back on reset.
//
// Not thread-safe: the thread that uses the table uses its sources and links. An exception
// raised by a link's handler propagates to the caller of the table operation that fired it
// (so a value that does not fit its field stops the Post, and the edit stays pending).
// A source or link detaches itself when it ends; a table that ends first leaves its sources
// without a data set, and a source that ends first leaves its links without a source.

#include <functional>
#include <string>
#include <vector>

#include "platform/dataset/MemTable.h"

class TDataLink;

class TDataSource {
public:
  TDataSource() = default;
  explicit TDataSource(TMemTable* pDataSet);
  ~TDataSource();
  TDataSource(const TDataSource&) = delete;
  TDataSource& operator=(const TDataSource&) = delete;

  TMemTable* DataSet() const { return m_pDataSet; }
  void SetDataSet(TMemTable* pDataSet);

  // Whether a link may put the table into edit mode on its own (a key typed into a control).
  bool AutoEdit = true;

  // The table's state, dsInactive without a table.
  TDataSetState State() const;
  // Puts a browsing table into edit mode when AutoEdit is set.
  void Edit();

  // For the table (MemTable.cpp), not for general use.
  void DataEvent(TDataEvent eEvent, TField* pField);
  void DataSetDestroyed();

private:
  friend class TDataLink;
  void AddLink(TDataLink* pLink);
  void RemoveLink(TDataLink* pLink);
  void StateMayHaveChanged();

  TMemTable* m_pDataSet = nullptr;
  std::vector<TDataLink*> m_apLinks;
  TDataSetState m_eState = dsInactive;  // the state the links were last told
};

// A link to a data source's table as a whole: active and editing follow the table; derived
// links react through the virtual hooks.
class TDataLink {
public:
  TDataLink() = default;
  virtual ~TDataLink();
  TDataLink(const TDataLink&) = delete;
  TDataLink& operator=(const TDataLink&) = delete;

  TDataSource* DataSource() const { return m_pDataSource; }
  void SetDataSource(TDataSource* pSource);
  TMemTable* DataSet() const { return m_pDataSource ? m_pDataSource->DataSet() : nullptr; }

  bool Active() const { return m_bActive; }
  bool Editing() const { return m_bEditing; }
  bool ReadOnly() const { return m_bReadOnly; }
  void SetReadOnly(bool b);

  // Puts the table into edit mode (through the source, so AutoEdit decides) unless the link is
  // read-only; answers whether it is editing afterwards.
  virtual bool Edit();
  // Writes the control's pending value (UpdateData), without hearing its own field change.
  void UpdateRecord();

  // Called when the table opens or closes (or the link is bound to an open or closed one).
  std::function<void()> OnActiveChange;

protected:
  virtual void ActiveChanged();
  virtual void EditingChanged() {}
  // pField: the one field that changed; nullptr: the whole record.
  virtual void RecordChanged(TField* /*pField*/) {}
  virtual void UpdateData() {}
  bool Updating() const { return m_bUpdating; }

private:
  friend class TDataSource;
  void SourceStateChanged(bool bForceActive);
  void SourceEvent(TDataEvent eEvent, TField* pField);
  void SourceDestroyed();

  TDataSource* m_pDataSource = nullptr;
  bool m_bActive = false;
  bool m_bEditing = false;
  bool m_bReadOnly = false;
  bool m_bUpdating = false;
};

// A link from one control to one field of the table, found by name whenever the table opens.
class TFieldDataLink : public TDataLink {
public:
  const std::string& FieldName() const { return m_sFieldName; }
  void SetFieldName(const std::string& sName);
  TField* Field() const { return m_pField; }

  // Whether the control may change the field: a field is bound, and neither the link nor the
  // field is read-only.
  bool CanModify() const;
  // Editing, as the control sees it: the table is in edit mode and the field may be changed.
  bool FieldEditing() const { return m_bFieldEditing; }
  bool Edit() override;
  // The control's value differs from the field's: UpdateRecord will write it.
  void Modified() { m_bModified = true; }
  bool IsModified() const { return m_bModified; }
  // The field's value goes back into the control (Escape); the pending value is dropped.
  void Reset() { RecordChanged(nullptr); }

  // The control's handlers: show the field's value; the editing state changed; write the
  // control's value into the field (only called while a value is pending).
  std::function<void()> OnDataChange;
  std::function<void()> OnEditingChange;
  std::function<void()> OnUpdateData;

protected:
  void ActiveChanged() override;
  void EditingChanged() override;
  void RecordChanged(TField* pField) override;
  void UpdateData() override;

private:
  void UpdateField();
  void UpdateFieldEditing();

  std::string m_sFieldName;
  TField* m_pField = nullptr;
  bool m_bModified = false;
  bool m_bFieldEditing = false;
};
