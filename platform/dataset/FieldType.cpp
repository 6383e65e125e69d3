/*
 * Maps a field type to its name and to the variant kind in which a table stores its values. The
 * display widths and typed reads in Field.cpp depend on that kind.
 */
#include "platform/dataset/FieldType.h"

const char* FieldTypeName(TFieldType eType) {
  // clang-format off
  static const char* const s_aNames[] = {
    "ftUnknown", "ftString", "ftSmallint", "ftInteger", "ftWord", "ftBoolean", "ftFloat",
    "ftCurrency", "ftBCD", "ftDate", "ftTime", "ftDateTime", "ftBytes", "ftVarBytes",
    "ftAutoInc", "ftBlob", "ftMemo", "ftGraphic", "ftFmtMemo", "ftParadoxOle", "ftDBaseOle",
    "ftTypedBinary", "ftCursor", "ftFixedChar", "ftWideString", "ftLargeint", "ftADT",
    "ftArray", "ftReference", "ftDataSet", "ftOraBlob", "ftOraClob", "ftVariant",
    "ftInterface", "ftIDispatch", "ftGuid", "ftTimeStamp", "ftFMTBcd", "ftFixedWideChar",
    "ftWideMemo", "ftOraTimeStamp", "ftOraInterval"};
  // clang-format on
  static_assert(sizeof(s_aNames) / sizeof(s_aNames[0]) == ftOraInterval + 1,
                "one name per field type");
  const int i = static_cast<int>(eType);
  // A value outside the enum's range gets the name "ftUnknown" and is never used to index the
  // table.
  if (i < 0 || i > ftOraInterval) return "ftUnknown";
  return s_aNames[i];
}

TVariant::Kind FieldStorageKind(TFieldType eType) {
  // clang-format off
  switch (eType) {
    // GUIDs and Oracle intervals are kept as text, like the character and memo types.
    case ftString: case ftFixedChar: case ftWideString: case ftFixedWideChar: case ftMemo:
    case ftFmtMemo: case ftWideMemo: case ftOraClob: case ftGuid: case ftOraInterval:
      return TVariant::Kind::String;
    // Auto-increment values are stored as plain integers.
    case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: case ftLargeint:
      return TVariant::Kind::Int;
    case ftFloat: case ftCurrency: case ftBCD: case ftFMTBcd:
      return TVariant::Kind::Float;
    case ftBoolean:
      return TVariant::Kind::Bool;
    case ftDate: case ftTime: case ftDateTime: case ftTimeStamp: case ftOraTimeStamp:
      return TVariant::Kind::DateTime;
    case ftBytes: case ftVarBytes: case ftBlob: case ftGraphic: case ftParadoxOle:
    case ftDBaseOle: case ftTypedBinary: case ftOraBlob:
      return TVariant::Kind::Bytes;
    // Types with no storage here, such as ftUnknown, ftVariant or ftDataSet, map to Null.
    default:
      return TVariant::Kind::Null;
  }
  // clang-format on
}
