#pragma once
// The compact form of one record: a single block per record holding a small header, a null
// bitmap, one fixed slot per field and the bytes of the texts and binaries behind them.
//
//   [status:1][form:1][pooled:1][pad:1][old-version slot:4][null bits][fixed slots][variable bytes]
//
// Booleans take 1 byte, numbers and date-times 8, texts/bytes the end offset of their bytes
// in the variable area (each starts where the previous variable field ends). Fields that hold
// any kind (ftVariant) keep a kind byte and the payload in the variable area. Values are read
// and written with memcpy, so slots need no alignment.
//
// Each record is laid out in one of two forms, named in its header: the narrow form, taken
// whenever the record fits it, keeps the integers of fields of 32 bits or less in 4 bytes and
// the end offsets in 2 (a variable area of at most 65,535 bytes); the wide form keeps every
// integer in 8 bytes and every offset in 4, so that a value too large for its declared type
// (SQLite keeps 64 bits in any INTEGER column) is kept as it is.
//
// Records loaded together may share the blocks of a TRecordPool instead of one heap block each
// (the header says which): the heap's own bookkeeping and rounding per block would cost about
// as much as a record's numbers. Internal to platform/dataset.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/dataset/FieldType.h"
#include "platform/dataset/Variant.h"

// Frees a record that has a heap block of its own; a pooled record goes with its pool.
struct TRecordDeleter {
  void operator()(uint8_t* pRec) const noexcept {
    if (pRec[2] == 0) delete[] pRec;
  }
};
using TRecordBuf = std::unique_ptr<uint8_t[], TRecordDeleter>;

// Blocks that records are cut from one after the other; freed all at once. Records must not
// outlive the pool they were cut from (TRecordLayout::Copy makes a record of its own). The
// blocks grow from 4 KB to 64 KB: most selects through a shared table bring a row or two.
class TRecordPool {
public:
  // nBytes from the current block, or a new one; nullptr for a record too large to share a
  // block (it gets a heap block of its own).
  uint8_t* Allocate(size_t nBytes);
  void Clear();
  bool Empty() const { return m_aBlocks.empty(); }

private:
  static constexpr size_t FIRST_BLOCK_SIZE = 4 * 1024;
  static constexpr size_t BLOCK_SIZE = 64 * 1024;
  std::vector<std::unique_ptr<uint8_t[]>> m_aBlocks;
  size_t m_nBlockSize = 0;  // of the last block
  size_t m_nUsed = 0;       // in the last block
};

class TRecordLayout {
public:
  // Lays out records for fields of these types, in this order.
  void Build(const std::vector<TFieldType>& aTypes);
  int FieldCount() const { return static_cast<int>(m_aForms[WIDE].aSlots.size()); }

  // A new record from one value per field. Each value must be null or already of its field's
  // storage kind (see ConvertToFieldType); the pointers need only live during the call. With
  // pPool the record is cut from the pool's blocks.
  TRecordBuf Encode(const TVariant* const* apValues, TRecordPool* pPool = nullptr) const;
  // A copy in a heap block of its own.
  TRecordBuf Copy(const uint8_t* pRec) const;
  static bool IsPooled(const uint8_t* pRec) { return pRec[2] != 0; }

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
  enum class TSlotKind : uint8_t { Bool, Int, Int32, Float, DateTime, String, Bytes, Any };
  struct TSlot {
    TSlotKind eKind;
    uint32_t iOffset;   // of the fixed slot, from the record's start
    int iPrevVarField;  // the variable field before this one, -1 for the first
  };
  enum TFormIndex : uint8_t { WIDE = 0, NARROW = 1 };
  struct TForm {
    std::vector<TSlot> aSlots;
    size_t nFixedEnd = HEADER_SIZE;  // start of the variable area
    int iLastVarField = -1;
    uint32_t nOffsetWidth = 4;  // of a variable field's end offset
  };
  static constexpr size_t HEADER_SIZE = 8;

  static void BuildForm(TForm& form, const std::vector<TFieldType>& aTypes, bool bNarrow);
  const TForm& FormOf(const uint8_t* pRec) const { return m_aForms[pRec[1]]; }
  // Whether the values fit the narrow form (nVar: the bytes of the variable area).
  bool FitsNarrow(const TVariant* const* apValues, size_t nVar) const;
  static uint32_t VarEnd(const TForm& form, const uint8_t* pRec, int iField);
  static uint32_t VarBegin(const TForm& form, const uint8_t* pRec, int iField);
  size_t RecordSize(const uint8_t* pRec) const;

  TForm m_aForms[2];
};
