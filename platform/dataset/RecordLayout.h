#pragma once
// The compact form of one record: a single heap block per record holding a small header, a
// null bitmap, one fixed slot per field and the bytes of the texts and binaries behind them.
//
//   [status:1][pad:3][old-version slot:4][null bits][fixed slots][variable bytes]
//
// Booleans take 1 byte, numbers and date-times 8, texts/bytes 4 (the end offset of their bytes
// in the variable area; each starts where the previous variable field ends). Fields that hold
// any kind (ftVariant) keep a kind byte and the payload in the variable area. Values are read
// and written with memcpy, so slots need no alignment. Internal to platform/dataset.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/dataset/FieldType.h"
#include "platform/dataset/Variant.h"

using TRecordBuf = std::unique_ptr<uint8_t[]>;

class TRecordLayout {
public:
  // Lays out records for fields of these types, in this order.
  void Build(const std::vector<TFieldType>& aTypes);
  int FieldCount() const { return static_cast<int>(m_aSlots.size()); }

  // A new record from one value per field. Each value must be null or already of its field's
  // storage kind (see ConvertToFieldType); the pointers need only live during the call.
  TRecordBuf Encode(const TVariant* const* apValues) const;
  TRecordBuf Copy(const uint8_t* pRec) const;

  bool IsNull(const uint8_t* pRec, int iField) const {
    return (pRec[HEADER_SIZE + iField / 8] >> (iField % 8)) & 1;
  }
  TVariant Value(const uint8_t* pRec, int iField) const;

  // Header: the record's update status and the number of its old version (0: none).
  static uint8_t Status(const uint8_t* pRec) { return pRec[0]; }
  static void SetStatus(uint8_t* pRec, uint8_t iStatus) { pRec[0] = iStatus; }
  static uint32_t OldSlot(const uint8_t* pRec);
  static void SetOldSlot(uint8_t* pRec, uint32_t iSlot);

private:
  enum class TSlotKind : uint8_t { Bool, Int, Float, DateTime, String, Bytes, Any };
  struct TSlot {
    TSlotKind eKind;
    uint32_t iOffset;   // of the fixed slot, from the record's start
    int iPrevVarField;  // the variable field before this one, -1 for the first
  };
  static constexpr size_t HEADER_SIZE = 8;

  uint32_t VarEnd(const uint8_t* pRec, int iField) const;  // end offset of a variable field
  uint32_t VarBegin(const uint8_t* pRec, int iField) const;
  size_t RecordSize(const uint8_t* pRec) const;

  std::vector<TSlot> m_aSlots;
  size_t m_nFixedEnd = HEADER_SIZE;  // start of the variable area
  int m_iLastVarField = -1;
};
