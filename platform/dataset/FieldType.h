#pragma once
// The field types of the platform's datasets, in the platform's order.

#include "platform/dataset/Variant.h"

// clang-format off
enum TFieldType {
  ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD,
  ftDate, ftTime, ftDateTime, ftBytes, ftVarBytes, ftAutoInc, ftBlob, ftMemo, ftGraphic,
  ftFmtMemo, ftParadoxOle, ftDBaseOle, ftTypedBinary, ftCursor, ftFixedChar, ftWideString,
  ftLargeint, ftADT, ftArray, ftReference, ftDataSet, ftOraBlob, ftOraClob, ftVariant,
  ftInterface, ftIDispatch, ftGuid, ftTimeStamp, ftFMTBcd, ftFixedWideChar, ftWideMemo,
  ftOraTimeStamp, ftOraInterval
};
// clang-format on

const char* FieldTypeName(TFieldType eType);  // "ftString", ...

// The kind of value a field of this type holds: texts (also memos, GUIDs, wide strings, which
// are Windows-1252 in memory), 64-bit integers (every integer type), doubles (floats,
// currency, BCD), booleans, date-times (date, time, date-time, timestamps) or bytes (BLOBs
// and the other binary types). Kind::Null for the types that hold any kind (ftVariant,
// ftUnknown and the object types).
TVariant::Kind FieldStorageKind(TFieldType eType);
