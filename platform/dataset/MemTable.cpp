// Structure, cursor, filter and editing of the memory table.

#include "platform/dataset/MemTable.h"

#include <algorithm>

#include "platform/dataset/DataLink.h"
#include "platform/dataset/FieldValue.h"
#include "platform/dataset/MemTableImpl.h"
#include "platform/errors/Errors.h"
#include "platform/text/Text.h"

namespace {

// Lets the filter handler read the candidate record through the fields, and restores the
// previous candidate (filters may look at other records of the same table) on every exit.
class TFilterCandidate {
public:
  // Points the shared slot at the candidate and saves its previous value. The destructor puts that
  // value back even when the filter throws, so nested filter calls unwind in order.
  TFilterCandidate(const uint8_t*& pSlot, const uint8_t* pRecord)
      : m_pSlot(pSlot), m_pSaved(pSlot) {
    m_pSlot = pRecord;
  }
  ~TFilterCandidate() { m_pSlot = m_pSaved; }
  TFilterCandidate(const TFilterCandidate&) = delete;
  TFilterCandidate& operator=(const TFilterCandidate&) = delete;

private:
  const uint8_t*& m_pSlot;
  const uint8_t* m_pSaved;
};

// Locate compares these types by their text, not by a converted value.
bool IsTextLike(TFieldType eType) {
  const TVariant::Kind eKind = FieldStorageKind(eType);
  return eKind == TVariant::Kind::String || eKind == TVariant::Kind::Null;
}

// One field of a Locate, with its search value prepared once.
struct TLocateKey {
  const TField* pField;
  bool bText;
  bool bNull;         // search for a null field
  bool bImpossible;   // the value does not fit the field: no record matches
  std::string sText;  // text fields
  TVariant vValue;    // other fields, in the field's stored kind
};

// Prepares the search value once. A null matches only null fields, and text-like fields use the
// value's text. Other fields convert the value to their stored kind: a conversion that yields null
// (a blank text for an integer field) becomes a null search, and a failing one ("abc" for
// ftInteger) marks the key impossible instead of raising.
TLocateKey MakeLocateKey(const TField& field, const TVariant& v) {
  TLocateKey key{&field, IsTextLike(field.DataType()), v.IsNull(), false, {}, {}};
  if (key.bNull) return key;
  if (key.bText) {
    key.sText = v.AsString();
    return key;
  }
  try {
    key.vValue = ConvertToFieldType(field.DataType(), field.FieldName(), v);
    key.bNull = key.vValue.IsNull();
  } catch (const EConvertError&) {
    key.bImpossible = true;
  }
  return key;
}

bool KeyMatches(const TLocateKey& key, const TVariant& vStored, const TLocateOptions& options) {
  if (key.bImpossible) return false;
  if (key.bNull) return vStored.IsNull();
  // Non-text keys compare values of the same stored kind by equality, so the options do not apply
  // to them.
  if (!key.bText) return vStored == key.vValue;
  std::string sStored = FieldValueText(key.pField->DataType(), vStored);
  // A partial key cuts the stored text to the search text's length: stored "Mueller" and key "Mue"
  // match. A stored text shorter than the key is kept whole and fails.
  if (options.bPartialKey && sStored.size() > key.sText.size()) sStored.resize(key.sText.size());
  return options.bCaseInsensitive ? SameText(sStored, key.sText) : sStored == key.sText;
}

}  // namespace

// ---- TImpl helpers ----------------------------------------------------------------------

void TMemTable::TImpl::CheckActive() const {
  if (eState == dsInactive)
    throw EDatasetError(
        "Operation kann bei einer geschlossenen Datenmenge nicht ausgeführt werden");
}

void TMemTable::TImpl::CheckInactive() const {
  if (eState != dsInactive)
    throw EDatasetError("Operation kann bei einer geöffneten Datenmenge nicht ausgeführt werden");
}

void TMemTable::TImpl::Fire(TDataSetEvent TMemTable::*pEvent) {
  // Calls a copy, so a handler that reassigns its own event during the call does not destroy the
  // function that is running.
  const TDataSetEvent fnHandler = self.*pEvent;
  if (fnHandler) fnHandler(self);
}

void TMemTable::TImpl::Notify(TDataEvent eEvent, TField* pField) {
  if (apSources.empty()) return;
  // Loops over a copy and checks each source again, because a source's DataEvent may attach or
  // detach sources; a source detached earlier in the loop is skipped.
  const std::vector<TDataSource*> apCopy = apSources;
  for (TDataSource* pSource : apCopy)
    if (std::find(apSources.begin(), apSources.end(), pSource) != apSources.end())
      pSource->DataEvent(eEvent, pField);
}

// An iCur of -1 means there is no current record.
uint8_t* TMemTable::TImpl::CurrentRecord() const {
  return iCur < 0 ? nullptr : aRecords[static_cast<size_t>(iCur)].get();
}

bool TMemTable::TImpl::Passes(int iRecord) {
  // With the filter off, or with no handler, every record passes.
  if (!bFiltered || !self.OnFilterRecord) return true;
  const auto fnFilter = self.OnFilterRecord;
  TFilterCandidate candidate(pFilterRecord, aRecords[static_cast<size_t>(iRecord)].get());
  return fnFilter(self);
}

// Walks from iFrom in steps of iStep (+1 or -1) and returns the first passing index, or -1 once it
// leaves the vector; an iFrom out of range gives -1 at once.
int TMemTable::TImpl::FindVisible(int iFrom, int iStep) {
  for (int i = iFrom; i >= 0 && i < static_cast<int>(aRecords.size()); i += iStep)
    if (Passes(i)) return i;
  return -1;
}

// Used when a record leaves the view. It prefers the first visible record at or after iFrom;
// otherwise it takes the last visible record before it and sets Eof, and Bof as well when none is
// left. Example: with records 0..2, deleting 2 leaves iFrom 2 past the end, so the cursor goes to
// 1 with Eof set.
void TMemTable::TImpl::StandOnVisible(int iFrom) {
  const int iNext = FindVisible(iFrom, 1);
  if (iNext >= 0) {
    iCur = iNext;
    bEof = false;
    return;
  }
  iCur = FindVisible(iFrom - 1, -1);
  bEof = true;
  if (iCur < 0) bBof = true;
}

void TMemTable::TImpl::ScrollToEnd(int iStep) {
  CheckActive();
  CheckBrowseMode();
  Fire(&TMemTable::BeforeScroll);
  // First starts at index 0 and walks forward; Last starts at the last index and walks back.
  iCur = FindVisible(iStep > 0 ? 0 : static_cast<int>(aRecords.size()) - 1, iStep);
  // First sets Bof and sets Eof only when no record is visible; Last mirrors this.
  bool& bAtEnd = iStep > 0 ? bBof : bEof;
  bool& bAtOtherEnd = iStep > 0 ? bEof : bBof;
  bAtEnd = true;
  bAtOtherEnd = iCur < 0;
  Notify(TDataEvent::Scroll);
  Fire(&TMemTable::AfterScroll);
}

void TMemTable::TImpl::ScrollBy(int iStep) {
  CheckActive();
  CheckBrowseMode();
  Fire(&TMemTable::BeforeScroll);
  bool& bAtLimit = iStep > 0 ? bEof : bBof;
  bool& bAtOtherLimit = iStep > 0 ? bBof : bEof;
  // Stepping past a limit that is already reached leaves the cursor as it is, but the scroll
  // events below still fire.
  if (!bAtLimit) {
    // With no current record (an empty view) the limit is set at once.
    const int iFound = iCur < 0 ? -1 : FindVisible(iCur + iStep, iStep);
    if (iFound < 0) {
      bAtLimit = true;
    } else {
      iCur = iFound;
      bAtOtherLimit = false;
    }
  }
  Notify(TDataEvent::Scroll);
  Fire(&TMemTable::AfterScroll);
}

void TMemTable::TImpl::ClearRecords() {
  aRecords.clear();
  // The versions of changed records outlive the records; those cut from the pool get blocks
  // of their own before the pool goes.
  for (std::vector<TRecordBuf>* paVersions : {&aOldVersions, &aDeleted})
    for (TRecordBuf& pVersion : *paVersions)
      if (pVersion && TRecordLayout::IsPooled(pVersion.get()))
        pVersion = layout.Copy(pVersion.get());
  // The pool is cleared only after the loop above has copied out every version it held.
  pool.Clear();
  aEditValues.clear();
  bEditModified = false;
  iCur = -1;
  bBof = bEof = true;
}

// Ends a pending edit before navigation or a search. UpdateRecord comes first because controls may
// write pending text and set bEditModified. A record with a field set is posted; an untouched one
// is cancelled, so an untouched new record disappears.
void TMemTable::TImpl::CheckBrowseMode() {
  if (eState != dsEdit && eState != dsInsert) return;
  Notify(TDataEvent::UpdateRecord);
  if (bEditModified)
    self.Post();
  else
    self.Cancel();
}

void TMemTable::TImpl::BeginInsert(bool bAppend) {
  CheckActive();
  CheckBrowseMode();
  Fire(&TMemTable::BeforeInsert);
  Fire(&TMemTable::BeforeScroll);
  // Insert puts the record before the current one (position 0 on an empty table); Append puts it
  // after the last.
  iInsertPos = bAppend ? static_cast<int>(aRecords.size()) : std::max(iCur, 0);
  // Saved so that Cancel can give the cursor back the flags it had; iCur itself is not changed by
  // an insert.
  bSavedBof = bBof;
  bSavedEof = bEof;
  aEditValues.assign(aFields.size(), TVariant());
  bEditModified = false;
  eState = dsInsert;
  bBof = bEof = false;
  Notify(TDataEvent::StateChange);
  Notify(TDataEvent::DataSetChange);
  // If OnNewRecord throws, the insert is cancelled so the table is back in browse state before the
  // exception goes on.
  try {
    Fire(&TMemTable::OnNewRecord);
  } catch (...) {
    self.Cancel();
    throw;
  }
  // Defaults from OnNewRecord alone do not make the record worth keeping.
  bEditModified = false;
  Fire(&TMemTable::AfterInsert);
  Fire(&TMemTable::AfterScroll);
}

void TMemTable::TImpl::StoreEdit() {
  std::vector<const TVariant*> apValues(aEditValues.size());
  for (size_t i = 0; i < aEditValues.size(); ++i) apValues[i] = &aEditValues[i];
  if (eState == dsInsert) {
    TRecordBuf pRecord = layout.Encode(apValues.data());
    // New records are marked Inserted only while versioning is on.
    if (self.EnableVersioning)
      TRecordLayout::SetStatus(pRecord.get(), static_cast<uint8_t>(TUpdateStatus::Inserted));
    aRecords.insert(aRecords.begin() + iInsertPos, std::move(pRecord));
    iCur = iInsertPos;
    bBof = bEof = false;
    bChanged = true;
  } else if (bEditModified) {
    TRecordBuf pRecord = layout.Encode(apValues.data());
    TRecordBuf& pSlot = aRecords[static_cast<size_t>(iCur)];
    // Called while the slot still holds the previous block, before it is replaced.
    RecordPostedEdit(pSlot, pRecord.get());
    pSlot = std::move(pRecord);
    bChanged = true;
  }
  eState = dsBrowse;
  aEditValues.clear();
  bEditModified = false;
  // A posted record that the filter now rejects is left, and the cursor moves on to the next
  // visible record.
  if (!Passes(iCur)) StandOnVisible(iCur + 1);
}

// ---- Structure --------------------------------------------------------------------------

TMemTable::TMemTable() : m_pImpl(std::make_unique<TImpl>(*this)) {}

TMemTable::~TMemTable() {
  // Copies and clears the list before notifying, so a source that detaches itself in
  // DataSetDestroyed does not change the list being walked.
  const std::vector<TDataSource*> apSources = m_pImpl->apSources;
  m_pImpl->apSources.clear();
  for (TDataSource* pSource : apSources) pSource->DataSetDestroyed();
}

void TMemTable::AttachDataSource(TDataSource* pSource) {
  auto& apSources = m_pImpl->apSources;
  // Attaching the same source twice keeps a single entry.
  if (std::find(apSources.begin(), apSources.end(), pSource) == apSources.end())
    apSources.push_back(pSource);
}

void TMemTable::DetachDataSource(TDataSource* pSource) {
  auto& apSources = m_pImpl->apSources;
  apSources.erase(std::remove(apSources.begin(), apSources.end(), pSource), apSources.end());
}

TField& TMemTable::AddField(const std::string& sName, TFieldType eType, int iSize, bool bRequired) {
  TImpl& d = *m_pImpl;
  d.CheckInactive();
  if (Trim(sName).empty()) throw EDatasetError("Ein Feld braucht einen Namen");
  // The name map is keyed by upper case, so "Name" followed by "NAME" is rejected.
  if (FindField(sName)) throw EDatasetError("Doppelter Feldname '" + sName + "'");
  // The field's index is its position in aFields and also the map's value; ClearFields clears both
  // together to keep them in step.
  const int iIndex = static_cast<int>(d.aFields.size());
  d.aFields.push_back(std::make_unique<TField>(*this, sName, eType, iSize, iIndex));
  d.mapFieldIndex.emplace(UpperCase(sName), iIndex);
  d.aFields.back()->Required = bRequired;
  return *d.aFields.back();
}

void TMemTable::ClearFields() {
  TImpl& d = *m_pImpl;
  d.CheckInactive();
  d.aFields.clear();
  d.mapFieldIndex.clear();
}

int TMemTable::FieldCount() const { return static_cast<int>(m_pImpl->aFields.size()); }

TField& TMemTable::Fields(int i) const {
  if (i < 0 || i >= FieldCount())
    throw EDatasetError("Feldindex " + IntToStr(i) + " außerhalb des gültigen Bereichs");
  return *m_pImpl->aFields[static_cast<size_t>(i)];
}

TField* TMemTable::FindField(const std::string& sName) const {
  const auto it = m_pImpl->mapFieldIndex.find(UpperCase(sName));
  return it == m_pImpl->mapFieldIndex.end()
             ? nullptr
             : m_pImpl->aFields[static_cast<size_t>(it->second)].get();
}

TField& TMemTable::FieldByName(const std::string& sName) const {
  TField* pField = FindField(sName);
  if (!pField) throw EDatasetError("Feld '" + sName + "' nicht gefunden");
  return *pField;
}

// ---- Open, close --------------------------------------------------------------------------

void TMemTable::Open() {
  TImpl& d = *m_pImpl;
  // Opening a table that is already open does nothing and sends no event.
  if (d.eState != dsInactive) return;
  if (d.aFields.empty())
    throw EDatasetError("Die Datenmenge hat keine Felder und kann nicht geöffnet werden");
  std::vector<TFieldType> aTypes;
  aTypes.reserve(d.aFields.size());
  for (const auto& pField : d.aFields) aTypes.push_back(pField->DataType());
  d.ClearRecords();  // with the layout its records were made with
  // Column i of the layout follows field i, in the order in which the fields were added.
  d.layout.Build(aTypes);
  d.eState = dsBrowse;
  d.Notify(TDataEvent::ActiveChange);
}

void TMemTable::Close() {
  TImpl& d = *m_pImpl;
  if (d.eState == dsInactive) return;
  d.DropVersions();
  d.ClearRecords();
  d.bChanged = false;
  d.eState = dsInactive;
  d.Notify(TDataEvent::ActiveChange);
}

bool TMemTable::Active() const { return m_pImpl->eState != dsInactive; }

TDataSetState TMemTable::State() const { return m_pImpl->eState; }

void TMemTable::EmptyTable() {
  TImpl& d = *m_pImpl;
  if (d.eState == dsInactive) return;
  d.DropVersions();
  d.ClearRecords();
  d.bChanged = false;
  d.eState = dsBrowse;
  d.Notify(TDataEvent::DataSetChange);
}

// ---- Cursor -------------------------------------------------------------------------------

void TMemTable::First() { m_pImpl->ScrollToEnd(1); }

void TMemTable::Last() { m_pImpl->ScrollToEnd(-1); }

void TMemTable::Next() { m_pImpl->ScrollBy(1); }

void TMemTable::Prior() { m_pImpl->ScrollBy(-1); }

// A closed table reports both Eof and Bof.
bool TMemTable::Eof() const { return m_pImpl->eState == dsInactive || m_pImpl->bEof; }

bool TMemTable::Bof() const { return m_pImpl->eState == dsInactive || m_pImpl->bBof; }

// In insert state the table is not empty even with no stored records, because a record is being
// edited.
bool TMemTable::IsEmpty() const { return m_pImpl->eState != dsInsert && m_pImpl->iCur < 0; }

int TMemTable::RecordCount() const {
  TImpl& d = *m_pImpl;
  if (d.eState == dsInactive) return 0;
  // With the filter on, every record is passed to the handler on each call.
  if (!d.bFiltered || !OnFilterRecord) return static_cast<int>(d.aRecords.size());
  int n = 0;
  for (int i = 0; i < static_cast<int>(d.aRecords.size()); ++i)
    if (d.Passes(i)) ++n;
  return n;
}

int TMemTable::RecNo() const {
  TImpl& d = *m_pImpl;
  if (d.eState == dsInactive || d.iCur < 0) return 0;
  // Counts the passing records up to and including the current one: with records 0..4 where 1 and
  // 3 are hidden and the cursor on 4, RecNo is 3.
  if (!d.bFiltered || !OnFilterRecord) return d.iCur + 1;
  int n = 0;
  for (int i = 0; i <= d.iCur; ++i)
    if (d.Passes(i)) ++n;
  return n;
}

void TMemTable::SetRecNo(int iRecNo) {
  TImpl& d = *m_pImpl;
  d.CheckActive();
  // A pending edit is ended even when the number is then ignored.
  d.CheckBrowseMode();
  if (iRecNo < 1) return;
  int iFound = -1;
  for (int i = 0, n = 0; i < static_cast<int>(d.aRecords.size()); ++i)
    if (d.Passes(i) && ++n == iRecNo) {
      iFound = i;
      break;
    }
  if (iFound < 0) return;
  d.Fire(&TMemTable::BeforeScroll);
  d.iCur = iFound;
  d.bBof = d.bEof = false;
  d.Notify(TDataEvent::Scroll);
  d.Fire(&TMemTable::AfterScroll);
}

bool TMemTable::Locate(const std::string& sFieldNames, const std::vector<TVariant>& aValues,
                       TLocateOptions options) {
  TImpl& d = *m_pImpl;
  d.CheckActive();
  std::vector<TLocateKey> aKeys;
  std::string_view sRest = sFieldNames;
  // Splits at ';' and trims each name, so "A; B" gives A and B. FieldByName raises for an unknown
  // name. Too few values raise inside the loop, and too many raise after it.
  for (size_t i = 0;; ++i) {
    const size_t iSep = sRest.find(';');
    const std::string sName = Trim(sRest.substr(0, iSep));
    if (i >= aValues.size())
      throw EDatasetError("Locate: zu wenige Werte für die Felder '" + sFieldNames + "'");
    aKeys.push_back(MakeLocateKey(FieldByName(sName), aValues[i]));
    if (iSep == std::string_view::npos) break;
    sRest.remove_prefix(iSep + 1);
  }
  if (aKeys.size() != aValues.size())
    throw EDatasetError("Locate: zu viele Werte für die Felder '" + sFieldNames + "'");
  // Names and value counts are checked before the pending edit is ended, so a bad call leaves the
  // edit untouched.
  d.CheckBrowseMode();
  for (int i = 0; i < static_cast<int>(d.aRecords.size()); ++i) {
    const uint8_t* pRecord = d.aRecords[static_cast<size_t>(i)].get();
    bool bMatch = true;
    for (const TLocateKey& key : aKeys)
      if (!KeyMatches(key, d.layout.Value(pRecord, key.pField->Index()), options)) {
        bMatch = false;
        break;
      }
    // The filter is tested after the keys, so the handler runs only for records that match.
    if (!bMatch || !d.Passes(i)) continue;
    d.Fire(&TMemTable::BeforeScroll);
    d.iCur = i;
    d.bBof = d.bEof = false;
    d.Notify(TDataEvent::Scroll);
    d.Fire(&TMemTable::AfterScroll);
    return true;
  }
  return false;
}

// ---- Filter -------------------------------------------------------------------------------

bool TMemTable::Filtered() const { return m_pImpl->bFiltered; }

void TMemTable::SetFiltered(bool b) {
  TImpl& d = *m_pImpl;
  // Setting the current value again does nothing and fires no event.
  if (d.bFiltered == b) return;
  if (d.eState != dsInactive) d.CheckBrowseMode();
  d.bFiltered = b;
  if (d.eState == dsInactive) return;
  // Switching the filter moves the cursor to the first visible record, without scroll events.
  d.iCur = d.FindVisible(0, 1);
  d.bBof = true;
  d.bEof = d.iCur < 0;
  d.Notify(TDataEvent::DataSetChange);
}

// ---- Editing ------------------------------------------------------------------------------

void TMemTable::Edit() {
  TImpl& d = *m_pImpl;
  d.CheckActive();
  if (d.eState == dsEdit || d.eState == dsInsert) return;
  // With no current record, Edit becomes Insert.
  if (d.iCur < 0) {
    Insert();
    return;
  }
  d.Fire(&TMemTable::BeforeEdit);
  const uint8_t* pRecord = d.CurrentRecord();
  d.aEditValues.clear();
  d.aEditValues.reserve(d.aFields.size());
  // The edit buffer starts as a decoded copy of every field of the current record.
  for (int i = 0; i < FieldCount(); ++i) d.aEditValues.push_back(d.layout.Value(pRecord, i));
  d.bEditModified = false;
  d.eState = dsEdit;
  d.Notify(TDataEvent::StateChange);
  d.Fire(&TMemTable::AfterEdit);
}

void TMemTable::Insert() { m_pImpl->BeginInsert(false); }

void TMemTable::Append() { m_pImpl->BeginInsert(true); }

void TMemTable::Post() {
  TImpl& d = *m_pImpl;
  d.CheckActive();
  if (d.eState != dsEdit && d.eState != dsInsert) return;
  d.Notify(TDataEvent::UpdateRecord);
  d.Fire(&TMemTable::BeforePost);
  // A BeforePost handler may have called Cancel, so the state is checked again.
  if (d.eState != dsEdit && d.eState != dsInsert) return;  // the handler cancelled
  d.StoreEdit();
  d.Notify(TDataEvent::StateChange);
  d.Notify(TDataEvent::DataSetChange);
  d.Fire(&TMemTable::AfterPost);
}

void TMemTable::Cancel() {
  TImpl& d = *m_pImpl;
  // Cancelling an insert restores the saved flags; iCur was never moved, so the cursor is where it
  // was.
  if (d.eState == dsInsert) {
    d.bBof = d.bSavedBof;
    d.bEof = d.bSavedEof;
  } else if (d.eState != dsEdit) {
    return;
  }
  d.eState = dsBrowse;
  d.aEditValues.clear();
  d.bEditModified = false;
  d.Notify(TDataEvent::StateChange);
  d.Notify(TDataEvent::DataSetChange);
}

void TMemTable::Delete() {
  TImpl& d = *m_pImpl;
  d.CheckActive();
  // In insert state Delete only drops the new record.
  if (d.eState == dsInsert) {
    Cancel();
    return;
  }
  if (d.iCur < 0)
    throw EDatasetError("Operation kann bei einer leeren Datenmenge nicht ausgeführt werden");
  // In edit state the pending changes are dropped before the record is deleted.
  Cancel();
  d.Fire(&TMemTable::BeforeScroll);
  const size_t iRecord = static_cast<size_t>(d.iCur);
  // The block is moved out before the erase, so RecordDeletion takes ownership of it.
  TRecordBuf pRecord = std::move(d.aRecords[iRecord]);
  d.aRecords.erase(d.aRecords.begin() + static_cast<std::ptrdiff_t>(iRecord));
  d.RecordDeletion(std::move(pRecord));
  d.bChanged = true;
  // After the erase, iCur indexes the record that followed the deleted one; past the end, the
  // cursor falls back to the last visible record with Eof set.
  d.StandOnVisible(d.iCur);
  d.Notify(TDataEvent::DataSetChange);
  d.Fire(&TMemTable::AfterScroll);
}

// ---- Values -------------------------------------------------------------------------------

TVariant TMemTable::CurrentValue(int iField) const {
  const TImpl& d = *m_pImpl;
  d.CheckActive();
  Fields(iField);  // range check
  // During a filter call, fields read the candidate record even when an edit is pending.
  if (d.pFilterRecord) return d.layout.Value(d.pFilterRecord, iField);
  if (d.eState == dsEdit || d.eState == dsInsert) return d.aEditValues[static_cast<size_t>(iField)];
  const uint8_t* pRecord = d.CurrentRecord();
  return pRecord ? d.layout.Value(pRecord, iField) : TVariant();
}

TVariant TMemTable::CurrentOldValue(int iField) const {
  const TImpl& d = *m_pImpl;
  d.CheckActive();
  Fields(iField);
  const uint8_t* pRecord = d.pFilterRecord        ? d.pFilterRecord
                           : d.eState == dsInsert ? nullptr
                                                  : d.CurrentRecord();
  if (!pRecord) return {};
  // An inserted record has no old value, so it reads as null.
  const auto eStatus = static_cast<TUpdateStatus>(TRecordLayout::Status(pRecord));
  if (eStatus == TUpdateStatus::Inserted) return {};
  // An OldSlot of 0 means no version was saved, and n means aOldVersions[n-1]. Without a version,
  // the stored record is its own old value.
  const uint32_t iSlot = TRecordLayout::OldSlot(pRecord);
  if (iSlot != 0 && d.aOldVersions[iSlot - 1])
    return d.layout.Value(d.aOldVersions[iSlot - 1].get(), iField);
  return d.layout.Value(pRecord, iField);
}

void TMemTable::SetCurrentValue(int iField, const TVariant& v) {
  TImpl& d = *m_pImpl;
  d.CheckActive();
  TField& field = Fields(iField);
  if (d.eState != dsEdit && d.eState != dsInsert)
    throw EDatasetError("Datenmenge befindet sich nicht im Editier- oder Einfügemodus");
  // Converts before anything is stored, so a value that does not fit leaves the buffer and
  // bEditModified unchanged.
  d.aEditValues[static_cast<size_t>(iField)] =
      ConvertToFieldType(field.DataType(), field.FieldName(), v);
  d.bEditModified = true;
  d.Notify(TDataEvent::FieldChange, &field);
  if (field.OnChange) {
    // A copy is called, so an OnChange handler that replaces itself stays valid during the call.
    const auto fnChange = field.OnChange;
    fnChange(field);
  }
}
