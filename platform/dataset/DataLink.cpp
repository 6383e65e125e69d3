/*
 * A data source sits between one table and its links. SetDataSet attaches and detaches the source
 * at the table, which then calls DataEvent and DataSetDestroyed. The source passes a state change
 * on to its links only when State() differs from m_eState, and passes other events to each link
 * still registered. Each link derives its active and editing flags from the state and calls its
 * virtual hooks. A field data link looks up its field by name whenever it turns active, and writes
 * the control's value only after Modified() was called.
 */
#include "platform/dataset/DataLink.h"

#include <algorithm>

#include "platform/dataset/Field.h"

namespace {

bool IsEditState(TDataSetState eState) { return eState == dsEdit || eState == dsInsert; }

}  // namespace

// ---- TDataSource ------------------------------------------------------------------------

TDataSource::TDataSource(TMemTable* pDataSet) { SetDataSet(pDataSet); }

// The list is copied and emptied before any link hears of it. Each link then clears its own
// pointer in SourceDestroyed and sees itself inactive, so no link calls RemoveLink on a source
// that is being destroyed.
TDataSource::~TDataSource() {
  if (m_pDataSet) m_pDataSet->DetachDataSource(this);
  const std::vector<TDataLink*> apLinks = m_apLinks;
  m_apLinks.clear();
  for (TDataLink* pLink : apLinks) pLink->SourceDestroyed();
}

void TDataSource::SetDataSet(TMemTable* pDataSet) {
  if (pDataSet == m_pDataSet) return;
  if (m_pDataSet) m_pDataSet->DetachDataSource(this);
  m_pDataSet = pDataSet;
  if (m_pDataSet) m_pDataSet->AttachDataSource(this);
  // The state is compared first, so links turn active or inactive before DataSetChange makes the
  // active ones show the new table's record.
  StateMayHaveChanged();
  DataEvent(TDataEvent::DataSetChange, nullptr);
}

TDataSetState TDataSource::State() const { return m_pDataSet ? m_pDataSet->State() : dsInactive; }

void TDataSource::Edit() {
  if (AutoEdit && State() == dsBrowse) m_pDataSet->Edit();
}

void TDataSource::DataEvent(TDataEvent eEvent, TField* pField) {
  // These two events never reach the links directly; they only lead to a comparison of the table's
  // state with the state the links were last told.
  if (eEvent == TDataEvent::ActiveChange || eEvent == TDataEvent::StateChange) {
    StateMayHaveChanged();
    return;
  }
  // Handlers may unbind links while they run, so the loop walks a copy and skips any link that has
  // left m_apLinks since the copy was taken.
  const std::vector<TDataLink*> apLinks = m_apLinks;
  for (TDataLink* pLink : apLinks)
    if (std::find(m_apLinks.begin(), m_apLinks.end(), pLink) != m_apLinks.end())
      pLink->SourceEvent(eEvent, pField);
}

// No detach call is made here, because the table is ending.
void TDataSource::DataSetDestroyed() {
  m_pDataSet = nullptr;
  StateMayHaveChanged();
}

void TDataSource::AddLink(TDataLink* pLink) {
  // A duplicate registration is ignored, so each link hears each event once.
  if (std::find(m_apLinks.begin(), m_apLinks.end(), pLink) == m_apLinks.end())
    m_apLinks.push_back(pLink);
}

void TDataSource::RemoveLink(TDataLink* pLink) {
  m_apLinks.erase(std::remove(m_apLinks.begin(), m_apLinks.end(), pLink), m_apLinks.end());
}

void TDataSource::StateMayHaveChanged() {
  const TDataSetState eState = State();
  // For example, a table going from dsBrowse to dsEdit tells every link once. A second StateChange
  // while the table is still in dsEdit tells no link.
  if (eState == m_eState) return;
  m_eState = eState;
  const std::vector<TDataLink*> apLinks = m_apLinks;
  for (TDataLink* pLink : apLinks)
    if (std::find(m_apLinks.begin(), m_apLinks.end(), pLink) != m_apLinks.end())
      pLink->SourceStateChanged(false);
}

// ---- TDataLink --------------------------------------------------------------------------

TDataLink::~TDataLink() {
  if (m_pDataSource) m_pDataSource->RemoveLink(this);
}

void TDataLink::SetDataSource(TDataSource* pSource) {
  if (pSource == m_pDataSource) return;
  if (m_pDataSource) m_pDataSource->RemoveLink(this);
  m_pDataSource = pSource;
  if (m_pDataSource) m_pDataSource->AddLink(this);
  // Forcing ActiveChanged makes a link that moves from one open table to another still re-read its
  // data, even though its active flag stays true.
  SourceStateChanged(true);
}

void TDataLink::SetReadOnly(bool b) {
  if (b == m_bReadOnly) return;
  m_bReadOnly = b;
  SourceStateChanged(false);
}

bool TDataLink::Edit() {
  if (!m_bReadOnly && m_pDataSource) m_pDataSource->Edit();
  // The result is the editing flag as updated by any state notification that the table's Edit
  // caused. It is unchanged when the link is read-only, AutoEdit is off or the table was not
  // browsing.
  return m_bEditing;
}

void TDataLink::UpdateRecord() {
  // While the control writes its own value, FieldChange events are not handed back as
  // RecordChanged (see SourceEvent). The flag is reset before an exception is rethrown.
  m_bUpdating = true;
  try {
    UpdateData();
  } catch (...) {
    m_bUpdating = false;
    throw;
  }
  m_bUpdating = false;
}

void TDataLink::ActiveChanged() {
  if (OnActiveChange) {
    // The handler is copied before the call, so a handler that reassigns OnActiveChange does not
    // destroy the function while it runs.
    const auto fnHandler = OnActiveChange;
    fnHandler();
  }
}

void TDataLink::SourceStateChanged(bool bForceActive) {
  const TDataSetState eState = m_pDataSource ? m_pDataSource->State() : dsInactive;
  const bool bActive = eState != dsInactive;
  // A read-only link on a table in dsEdit is active but not editing. ActiveChanged runs before
  // EditingChanged.
  const bool bEditing = IsEditState(eState) && !m_bReadOnly;
  if (bActive != m_bActive || bForceActive) {
    m_bActive = bActive;
    ActiveChanged();
  }
  if (bEditing != m_bEditing) {
    m_bEditing = bEditing;
    EditingChanged();
  }
}

void TDataLink::SourceEvent(TDataEvent eEvent, TField* pField) {
  // An inactive link ignores every event.
  switch (eEvent) {
    case TDataEvent::DataSetChange:
    case TDataEvent::Scroll:
      if (m_bActive) RecordChanged(nullptr);
      break;
    case TDataEvent::FieldChange:
      if (m_bActive && !m_bUpdating) RecordChanged(pField);
      break;
    case TDataEvent::UpdateRecord:
      if (m_bActive) UpdateRecord();
      break;
    default: break;
  }
}

void TDataLink::SourceDestroyed() {
  m_pDataSource = nullptr;
  SourceStateChanged(false);
}

// ---- TFieldDataLink ---------------------------------------------------------------------

void TFieldDataLink::SetFieldName(const std::string& sName) {
  // A rename looks the field up again and refreshes the control.
  if (sName == m_sFieldName) return;
  m_sFieldName = sName;
  UpdateField();
  RecordChanged(nullptr);
}

bool TFieldDataLink::CanModify() const { return !ReadOnly() && m_pField && !m_pField->ReadOnly; }

bool TFieldDataLink::Edit() {
  if (CanModify()) TDataLink::Edit();
  return m_bFieldEditing;
}

void TFieldDataLink::ActiveChanged() {
  UpdateField();
  RecordChanged(nullptr);
  TDataLink::ActiveChanged();
}

void TFieldDataLink::EditingChanged() { UpdateFieldEditing(); }

void TFieldDataLink::RecordChanged(TField* pField) {
  if (pField && pField != m_pField) return;
  // A change to some other field is ignored; otherwise the control shows the field's value and any
  // pending value is dropped, which is what Reset relies on.
  if (OnDataChange) {
    const auto fnHandler = OnDataChange;
    fnHandler();
  }
  m_bModified = false;
}

void TFieldDataLink::UpdateData() {
  // If OnUpdateData throws, m_bModified stays set, so the value is still pending when the caller
  // tries again.
  if (!m_bModified) return;
  if (m_pField && OnUpdateData) {
    const auto fnHandler = OnUpdateData;
    fnHandler();
  }
  m_bModified = false;
}

void TFieldDataLink::UpdateField() {
  TMemTable* pTable = DataSet();
  // m_pField is left null when the link is inactive, has no table or has no field name; otherwise
  // it holds whatever FindField returns for the name.
  m_pField =
      Active() && pTable && !m_sFieldName.empty() ? pTable->FindField(m_sFieldName) : nullptr;
  UpdateFieldEditing();
}

void TFieldDataLink::UpdateFieldEditing() {
  const bool bEditing = Editing() && CanModify();
  // OnEditingChange fires only when the combination of table editing and CanModify actually flips.
  if (bEditing == m_bFieldEditing) return;
  m_bFieldEditing = bEditing;
  if (OnEditingChange) {
    const auto fnHandler = OnEditingChange;
    fnHandler();
  }
}
