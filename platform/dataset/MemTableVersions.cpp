// Versions of changed records, checkpoint and resolve.

#include "platform/dataset/MemTableImpl.h"
#include "platform/errors/Errors.h"

namespace {

uint8_t StatusByte(TUpdateStatus eStatus) { return static_cast<uint8_t>(eStatus); }

}  // namespace

// Takes the record being replaced and its new encoding. The new one inherits the status and the
// old-version slot, so a record that is already Modified or Inserted keeps pointing at its
// checkpoint version, and later edits do not stack up versions. Only an Unmodified record, with
// versioning on, hands pOld over to aOldVersions. Otherwise pOld stays with the caller.
void TMemTable::TImpl::RecordPostedEdit(TRecordBuf& pOld, uint8_t* pNew) {
  const uint8_t iStatus = TRecordLayout::Status(pOld.get());
  TRecordLayout::SetStatus(pNew, iStatus);
  TRecordLayout::SetOldSlot(pNew, TRecordLayout::OldSlot(pOld.get()));
  if (!self.EnableVersioning || iStatus != StatusByte(TUpdateStatus::Unmodified)) return;
  // First change since the checkpoint: the record as it was becomes its old version.
  aOldVersions.push_back(std::move(pOld));
  TRecordLayout::SetStatus(pNew, StatusByte(TUpdateStatus::Modified));
  // The slot is 1-based. With three old versions after the push, the slot is 3 and names
  // aOldVersions[2]. A slot of 0 means the record has no old version.
  TRecordLayout::SetOldSlot(pNew, static_cast<uint32_t>(aOldVersions.size()));
}

// Owns the removed record, so when versioning is off, or the record was Inserted, the record is
// destroyed on return. A Modified record hands over its checkpoint version. Moving it out leaves
// an empty entry, so the slot numbers of the other records stay valid. Any other record is itself
// its checkpoint version.
void TMemTable::TImpl::RecordDeletion(TRecordBuf pRecord) {
  if (!self.EnableVersioning) return;
  const auto eStatus = static_cast<TUpdateStatus>(TRecordLayout::Status(pRecord.get()));
  const uint32_t iSlot = TRecordLayout::OldSlot(pRecord.get());
  if (eStatus == TUpdateStatus::Inserted) return;  // never reached the database
  if (eStatus == TUpdateStatus::Modified && iSlot != 0)
    aDeleted.push_back(std::move(aOldVersions[iSlot - 1]));
  else
    aDeleted.push_back(std::move(pRecord));
}

void TMemTable::TImpl::DropVersions() {
  aOldVersions.clear();
  aDeleted.clear();
}

// Makes the current records the new baseline. The headers are reset before DropVersions, so no
// header is left naming a slot that no longer exists.
void TMemTable::CheckPoint() {
  TImpl& d = *m_pImpl;
  for (TRecordBuf& pRecord : d.aRecords) {
    TRecordLayout::SetStatus(pRecord.get(), StatusByte(TUpdateStatus::Unmodified));
    TRecordLayout::SetOldSlot(pRecord.get(), 0);
  }
  d.DropVersions();
  d.bChanged = false;
}

bool TMemTable::Modified() const { return m_pImpl->bChanged; }

TUpdateStatus TMemTable::UpdateStatus() const {
  const TImpl& d = *m_pImpl;
  // A pending insert gets its status from the dataset state rather than from a record header.
  if (d.eState == dsInsert) return TUpdateStatus::Inserted;
  const uint8_t* pRecord = d.CurrentRecord();
  return pRecord ? static_cast<TUpdateStatus>(TRecordLayout::Status(pRecord))
                 : TUpdateStatus::Unmodified;
}

// Hands the changes since the checkpoint to the handler. First come the checkpoint versions of
// deleted records in deletion order. Then, in table order, come the Inserted records and the
// Modified records with their old versions, followed by ResolveDone and a CheckPoint. If anything
// throws, ResolveFailed runs, the exception passes on and the versions are kept.
void TMemTable::Resolve(TDeltaHandlerBase& handler) {
  TImpl& d = *m_pImpl;
  if (!EnableVersioning)
    throw EDatasetError(
        "Resolve ist nur bei eingeschalteter Versionierung möglich "
        "(EnableVersioning vor dem Laden setzen)");
  if (d.eState == dsInactive) return;  // closing dropped every change
  // The pending edit is posted or cancelled first, so it either enters the delta or is dropped.
  // Without this, the checkpoint would swallow it.
  d.CheckBrowseMode();

  // Gives one entry per field, in field order. A side passed as nullptr yields null variants, so a
  // deletion carries only old values and an insert only new ones.
  auto MakeRecord = [&d](TUpdateStatus eStatus, const uint8_t* pNew, const uint8_t* pOld) {
    TDeltaRecord record{eStatus, {}};
    record.aFields.reserve(d.aFields.size());
    for (const auto& pField : d.aFields) {
      const int i = pField->Index();
      record.aFields.push_back({pField->FieldName(), pField->DataType(),
                                pNew ? d.layout.Value(pNew, i) : TVariant(),
                                pOld ? d.layout.Value(pOld, i) : TVariant()});
    }
    return record;
  };

  // The handler must not change this table; indexes are re-checked so that one that does
  // cannot make us read freed records.
  try {
    for (size_t i = 0; i < d.aDeleted.size(); ++i)
      handler.DeleteRecord(MakeRecord(TUpdateStatus::Deleted, nullptr, d.aDeleted[i].get()));
    for (size_t i = 0; i < d.aRecords.size(); ++i) {
      const uint8_t* pRecord = d.aRecords[i].get();
      const auto eStatus = static_cast<TUpdateStatus>(TRecordLayout::Status(pRecord));
      if (eStatus == TUpdateStatus::Inserted) {
        handler.InsertRecord(MakeRecord(eStatus, pRecord, nullptr));
      } else if (eStatus == TUpdateStatus::Modified) {
        const uint32_t iSlot = TRecordLayout::OldSlot(pRecord);
        // A slot of 0, or one past the end of aOldVersions, yields no old version. The current
        // record is then passed as the old side as well.
        const uint8_t* pOld = iSlot != 0 && iSlot <= d.aOldVersions.size()
                                  ? d.aOldVersions[iSlot - 1].get()
                                  : nullptr;
        handler.ModifyRecord(MakeRecord(eStatus, pRecord, pOld ? pOld : pRecord));
      }
    }
    handler.ResolveDone();
  } catch (...) {
    handler.ResolveFailed();
    throw;
  }
  CheckPoint();
}
