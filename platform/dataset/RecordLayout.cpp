/*
 * Encodes a row of variants into one byte block per record and decodes single fields back out, in
 * the layout the header describes. Build works out a wide and a narrow form from the field types
 * once. Encode measures the variable bytes, takes the narrow form when the values fit it, cuts the
 * block from a TRecordPool when one is given, and writes the header, null bits, fixed slots and
 * variable bytes. Value, Copy and RecordSize read the form index from byte 1 of the record, so a
 * record must be read by the layout that encoded it. A variable field stores only its end offset,
 * and it begins where the previous variable field ends.
 */
#include "platform/dataset/RecordLayout.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Load and Store copy through memcpy, so a value may sit at any byte offset of the record.
template <class T>
T Load(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <class T>
void Store(uint8_t* p, T v) {
  std::memcpy(p, &v, sizeof v);
}

// A value of any kind in the variable area: one kind byte, then the payload.
size_t AnySize(const TVariant& v) {
  switch (v.GetKind()) {
    case TVariant::Kind::Null: return 0;
    case TVariant::Kind::Bool: return 2;
    case TVariant::Kind::Int:
    case TVariant::Kind::Float:
    case TVariant::Kind::DateTime: return 9;
    case TVariant::Kind::String: return 1 + v.GetIf<std::string>()->size();
    case TVariant::Kind::Bytes: return 1 + v.GetIf<TBytes>()->size();
  }
  return 0;
}

void WriteAny(uint8_t* p, const TVariant& v) {
  *p++ = static_cast<uint8_t>(v.GetKind());
  switch (v.GetKind()) {
    case TVariant::Kind::Null: break;
    case TVariant::Kind::Bool: *p = *v.GetIf<bool>() ? 1 : 0; break;
    case TVariant::Kind::Int: Store(p, *v.GetIf<int64_t>()); break;
    case TVariant::Kind::Float: Store(p, *v.GetIf<double>()); break;
    case TVariant::Kind::DateTime: Store(p, v.GetIf<TVarDateTime>()->dValue); break;
    case TVariant::Kind::String: {
      const std::string& s = *v.GetIf<std::string>();
      if (!s.empty()) std::memcpy(p, s.data(), s.size());
      break;
    }
    case TVariant::Kind::Bytes: {
      const TBytes& b = *v.GetIf<TBytes>();
      if (!b.empty()) std::memcpy(p, b.data(), b.size());
      break;
    }
  }
}

// n is the field's span from VarBegin to VarEnd. After the kind byte, n - 1 bytes remain, and for
// texts and bytes that is their length, since no length prefix is stored.
TVariant ReadAny(const uint8_t* p, size_t n) {
  if (n == 0) return {};
  const auto eKind = static_cast<TVariant::Kind>(*p++);
  --n;
  switch (eKind) {
    case TVariant::Kind::Bool: return TVariant(*p != 0);
    case TVariant::Kind::Int: return TVariant(Load<int64_t>(p));
    case TVariant::Kind::Float: return TVariant(Load<double>(p));
    case TVariant::Kind::DateTime: return TVariant::FromDateTime(Load<double>(p));
    case TVariant::Kind::String: return TVariant(std::string(reinterpret_cast<const char*>(p), n));
    case TVariant::Kind::Bytes: return TVariant(TBytes(p, p + n));
    case TVariant::Kind::Null: break;
  }
  return {};
}

}  // namespace

namespace {

// 32-bit integer types keep 4 bytes in the narrow form; ftLargeint and the rest keep 8.
bool IsNarrowInt(TFieldType eType) {
  return eType == ftSmallint || eType == ftInteger || eType == ftWord || eType == ftAutoInc;
}

// The narrow form cuts offsets to 16 bits. This loses nothing, because FitsNarrow limits the
// variable area to 65,535 bytes.
void StoreOffset(uint8_t* p, uint32_t iOffset, uint32_t nWidth) {
  if (nWidth == 2)
    Store(p, static_cast<uint16_t>(iOffset));
  else
    Store(p, iOffset);
}

uint32_t LoadOffset(const uint8_t* p, uint32_t nWidth) {
  return nWidth == 2 ? Load<uint16_t>(p) : Load<uint32_t>(p);
}

}  // namespace

// A request above one eighth of the largest block (8 KB) gets nullptr. When the current block
// lacks room, the next block doubles the last size, clamped to 4 KB..64 KB, so sizes run 4, 8, 16,
// 32, 64, 64 KB. The size is doubled further if the request is still larger. The unused tail of
// the old block is left empty.
uint8_t* TRecordPool::Allocate(size_t nBytes) {
  if (nBytes > BLOCK_SIZE / 8) return nullptr;
  if (m_nUsed + nBytes > m_nBlockSize) {
    m_nBlockSize = std::min(BLOCK_SIZE, std::max(m_nBlockSize * 2, FIRST_BLOCK_SIZE));
    while (m_nBlockSize < nBytes) m_nBlockSize *= 2;
    m_aBlocks.emplace_back(new uint8_t[m_nBlockSize]);
    m_nUsed = 0;
  }
  uint8_t* const p = m_aBlocks.back().get() + m_nUsed;
  m_nUsed += nBytes;
  return p;
}

// Every pooled record must already be destroyed, because TRecordDeleter reads the pooled flag
// inside the block.
void TRecordPool::Clear() {
  m_aBlocks.clear();
  m_nBlockSize = 0;
  m_nUsed = 0;
}

// Fields follow the 8-byte header and one null bit per field, rounded up to whole bytes. For
// example, in the narrow form with slot kinds Int32, String, Float there is 1 null byte. Int32
// then takes bytes 9-12, the String's 2-byte offset 13-14, and the Float 15-22, so nFixedEnd is
// 23. In the wide form the same fields sit at 9, 17 and 21, and nFixedEnd is 29.
void TRecordLayout::BuildForm(TForm& form, const std::vector<TFieldType>& aTypes, bool bNarrow) {
  form = TForm();
  form.nOffsetWidth = bNarrow ? 2 : 4;
  const size_t nNullBytes = (aTypes.size() + 7) / 8;
  uint32_t iOffset = static_cast<uint32_t>(HEADER_SIZE + nNullBytes);
  for (TFieldType eType : aTypes) {
    TSlot slot{TSlotKind::Any, iOffset, -1};
    uint32_t nWidth = 0;  // a variable field's
    switch (FieldStorageKind(eType)) {
      case TVariant::Kind::Bool:
        slot.eKind = TSlotKind::Bool;
        nWidth = 1;
        break;
      case TVariant::Kind::Int:
        slot.eKind = bNarrow && IsNarrowInt(eType) ? TSlotKind::Int32 : TSlotKind::Int;
        nWidth = slot.eKind == TSlotKind::Int32 ? 4 : 8;
        break;
      case TVariant::Kind::Float:
        slot.eKind = TSlotKind::Float;
        nWidth = 8;
        break;
      case TVariant::Kind::DateTime:
        slot.eKind = TSlotKind::DateTime;
        nWidth = 8;
        break;
      case TVariant::Kind::String: slot.eKind = TSlotKind::String; break;
      case TVariant::Kind::Bytes: slot.eKind = TSlotKind::Bytes; break;
      // A field of Null storage kind takes a value of any kind, so it is stored as kind byte plus
      // payload in the variable area.
      case TVariant::Kind::Null: slot.eKind = TSlotKind::Any; break;
    }
    if (nWidth == 0) {
      nWidth = form.nOffsetWidth;
      slot.iPrevVarField = form.iLastVarField;
      form.iLastVarField = static_cast<int>(form.aSlots.size());
    }
    form.aSlots.push_back(slot);
    iOffset += nWidth;
  }
  form.nFixedEnd = iOffset;
}

// Both forms come from the same types, so field i has a slot in each, and Encode chooses a form
// per record.
void TRecordLayout::Build(const std::vector<TFieldType>& aTypes) {
  BuildForm(m_aForms[WIDE], aTypes, false);
  BuildForm(m_aForms[NARROW], aTypes, true);
}

// For example, 3,000,000,000 in an Int32 field forces only that record into the wide form.
bool TRecordLayout::FitsNarrow(const TVariant* const* apValues, size_t nVar) const {
  if (nVar > UINT16_MAX) return false;
  const std::vector<TSlot>& aSlots = m_aForms[NARROW].aSlots;
  for (size_t i = 0; i < aSlots.size(); ++i) {
    if (aSlots[i].eKind != TSlotKind::Int32 || apValues[i]->IsNull()) continue;
    const int64_t iValue = apValues[i]->AsInt64();
    if (iValue < INT32_MIN || iValue > INT32_MAX) return false;
  }
  return true;
}

// The first pass sums the variable bytes using the wide slots. Their kinds differ from the narrow
// ones only in Int versus Int32, so the sum holds for either form. Text and byte lengths are
// measured after conversion, just as the second pass writes them.
TRecordBuf TRecordLayout::Encode(const TVariant* const* apValues, TRecordPool* pPool) const {
  const int nFields = FieldCount();
  size_t nVar = 0;
  for (int i = 0; i < nFields; ++i) {
    const TVariant& v = *apValues[i];
    switch (m_aForms[WIDE].aSlots[i].eKind) {
      case TSlotKind::String:
        if (const std::string* p = v.GetIf<std::string>())
          nVar += p->size();
        else if (!v.IsNull())
          nVar += v.AsString().size();
        break;
      case TSlotKind::Bytes:
        if (const TBytes* p = v.GetIf<TBytes>())
          nVar += p->size();
        else if (!v.IsNull())
          nVar += v.AsBytes().size();
        break;
      case TSlotKind::Any: nVar += AnySize(v); break;
      default: break;
    }
  }
  const uint8_t iForm = FitsNarrow(apValues, nVar) ? NARROW : WIDE;
  const TForm& form = m_aForms[iForm];
  const size_t nSize = form.nFixedEnd + nVar;
  // The pool refuses records that are too large, and such a record gets a heap block. Byte 2
  // records which case applies, so TRecordDeleter frees only heap blocks.
  uint8_t* p = pPool ? pPool->Allocate(nSize) : nullptr;
  const bool bPooled = p != nullptr;
  if (!bPooled) p = new uint8_t[nSize];
  TRecordBuf pRec(p);
  // Only the fixed part needs zeroing: the status and old-version slot start at 0, and every null
  // bit starts clear. The second pass writes the variable area in full.
  std::memset(p, 0, form.nFixedEnd);
  p[1] = iForm;
  p[2] = bPooled ? 1 : 0;
  uint8_t* const pVar = p + form.nFixedEnd;
  uint32_t iVarPos = 0;
  for (int i = 0; i < nFields; ++i) {
    const TVariant& v = *apValues[i];
    const TSlot& slot = form.aSlots[i];
    uint8_t* const pSlot = p + slot.iOffset;
    // A null variable field still stores the running end offset, so it spans zero bytes and the
    // next field's begin stays right.
    if (v.IsNull()) {
      p[HEADER_SIZE + i / 8] |= static_cast<uint8_t>(1u << (i % 8));
      if (slot.eKind >= TSlotKind::String) StoreOffset(pSlot, iVarPos, form.nOffsetWidth);
      continue;
    }
    switch (slot.eKind) {
      case TSlotKind::Bool: *pSlot = v.AsBoolean() ? 1 : 0; break;
      case TSlotKind::Int: Store(pSlot, v.AsInt64()); break;
      case TSlotKind::Int32: Store(pSlot, static_cast<int32_t>(v.AsInt64())); break;
      case TSlotKind::Float: Store(pSlot, v.AsFloat()); break;
      case TSlotKind::DateTime: Store(pSlot, v.AsDateTime()); break;
      case TSlotKind::String:
      case TSlotKind::Bytes: {
        // Texts and bytes are the same bytes here; a value of the other kind is converted.
        std::string sOther;
        const char* pData = nullptr;
        size_t n = 0;
        if (const std::string* ps = v.GetIf<std::string>()) {
          pData = ps->data();
          n = ps->size();
        } else if (const TBytes* pb = v.GetIf<TBytes>()) {
          pData = reinterpret_cast<const char*>(pb->data());
          n = pb->size();
        } else {
          sOther = v.AsString();
          pData = sOther.data();
          n = sOther.size();
        }
        // Offsets count from the start of the variable area. For texts "ab" then "xyz", the stored
        // ends are 2 and 5, and the second field reads bytes 2 to 5.
        if (n) std::memcpy(pVar + iVarPos, pData, n);
        iVarPos += static_cast<uint32_t>(n);
        StoreOffset(pSlot, iVarPos, form.nOffsetWidth);
        break;
      }
      case TSlotKind::Any:
        WriteAny(pVar + iVarPos, v);
        iVarPos += static_cast<uint32_t>(AnySize(v));
        StoreOffset(pSlot, iVarPos, form.nOffsetWidth);
        break;
    }
  }
  return pRec;
}

// RecordSize gives the exact length, so the copy holds the header, fixed part and variable bytes,
// and it may outlive the pool.
TRecordBuf TRecordLayout::Copy(const uint8_t* pRec) const {
  const size_t n = RecordSize(pRec);
  TRecordBuf pCopy(new uint8_t[n]);
  std::memcpy(pCopy.get(), pRec, n);
  pCopy[2] = 0;  // its own block, whatever the original's
  return pCopy;
}

// An Int32 slot widens back to int64, so callers see the same kind whichever form the record took.
// Variable fields read the bytes from VarBegin up to VarEnd.
TVariant TRecordLayout::Value(const uint8_t* pRec, int iField) const {
  if (IsNull(pRec, iField)) return {};
  const TForm& form = FormOf(pRec);
  const TSlot& slot = form.aSlots[iField];
  const uint8_t* const pSlot = pRec + slot.iOffset;
  switch (slot.eKind) {
    case TSlotKind::Bool: return TVariant(*pSlot != 0);
    case TSlotKind::Int: return TVariant(Load<int64_t>(pSlot));
    case TSlotKind::Int32: return TVariant(static_cast<int64_t>(Load<int32_t>(pSlot)));
    case TSlotKind::Float: return TVariant(Load<double>(pSlot));
    case TSlotKind::DateTime: return TVariant::FromDateTime(Load<double>(pSlot));
    default: break;
  }
  const uint32_t iBegin = VarBegin(form, pRec, iField);
  const uint32_t iEnd = VarEnd(form, pRec, iField);
  const uint8_t* const pData = pRec + form.nFixedEnd + iBegin;
  if (slot.eKind == TSlotKind::String)
    return TVariant(std::string(reinterpret_cast<const char*>(pData), iEnd - iBegin));
  if (slot.eKind == TSlotKind::Bytes) return TVariant(TBytes(pData, pData + (iEnd - iBegin)));
  return ReadAny(pData, iEnd - iBegin);
}

// The old-version slot sits in bytes 4-7, after the status, form, pooled flag and pad bytes.
uint32_t TRecordLayout::OldSlot(const uint8_t* pRec) { return Load<uint32_t>(pRec + 4); }

void TRecordLayout::SetOldSlot(uint8_t* pRec, uint32_t iSlot) { Store(pRec + 4, iSlot); }

uint32_t TRecordLayout::VarEnd(const TForm& form, const uint8_t* pRec, int iField) {
  return LoadOffset(pRec + form.aSlots[iField].iOffset, form.nOffsetWidth);
}

uint32_t TRecordLayout::VarBegin(const TForm& form, const uint8_t* pRec, int iField) {
  const int iPrev = form.aSlots[iField].iPrevVarField;
  return iPrev < 0 ? 0 : VarEnd(form, pRec, iPrev);
}

// The variable area ends at the last variable field's end offset. With no variable field, the
// record is the fixed part alone.
size_t TRecordLayout::RecordSize(const uint8_t* pRec) const {
  const TForm& form = FormOf(pRec);
  return form.nFixedEnd + (form.iLastVarField < 0 ? 0 : VarEnd(form, pRec, form.iLastVarField));
}
