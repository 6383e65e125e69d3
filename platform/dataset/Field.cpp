/*
 * A field holds no value of its own: every read and write goes to its table's current record by
 * column index. Typed reads take the field's value first. A text value is parsed by the matching
 * text routine, and any other kind is converted by the variant, with variant errors renamed to
 * EConvertError that names the field. Setters wrap their argument in a variant and pass it to the
 * table, after the field's ReadOnly check.
 */
#include "platform/dataset/Field.h"

#include <limits>

#include "platform/dataset/FieldValue.h"
#include "platform/dataset/MemTable.h"
#include "platform/errors/Errors.h"
#include "platform/text/Text.h"

namespace {

int DefaultDisplayWidth(TFieldType eType, int iSize) {
  switch (FieldStorageKind(eType)) {
    // For example, a string field of size 30 shows 30 characters and one of size 0 shows 10. A
    // GUID shows 38 and a large integer 15.
    case TVariant::Kind::String: return eType == ftGuid ? 38 : (iSize > 0 ? iSize : 10);
    case TVariant::Kind::Bool: return 5;
    case TVariant::Kind::Int:
      return eType == ftSmallint ? 6 : eType == ftWord ? 5 : eType == ftLargeint ? 15 : 11;
    case TVariant::Kind::DateTime: return eType == ftDate ? 10 : eType == ftTime ? 8 : 18;
    default: return 10;
  }
}

bool TextIsTrue(std::string_view s) {
  // Only the first character counts, in either case: "yes" and "true" read true, while "1", "no"
  // and the empty text read false.
  return !s.empty() && (UpCase(s[0]) == 'T' || UpCase(s[0]) == 'Y');
}

// A typed read: text values are parsed by the text routine (EConvertError from there), other
// kinds converted by the variant, whose EVariantError becomes an EConvertError naming the field.
template <class TResult>
TResult ReadAs(const TField& field, TResult (*fnFromText)(std::string_view),
               TResult (TVariant::*fnFromVariant)() const) {
  const TVariant v = field.Value();
  if (const std::string* ps = v.GetIf<std::string>()) return fnFromText(*ps);
  try {
    return (v.*fnFromVariant)();
  } catch (const EVariantError& e) {
    throw EConvertError("Feld '" + field.FieldName() + "': " + e.Message());
  }
}

}  // namespace

TField::TField(TMemTable& table, std::string sName, TFieldType eType, int iSize, int iIndex)
    : DisplayWidth(DefaultDisplayWidth(eType, iSize)),
      m_Table(table),
      m_sFieldName(std::move(sName)),
      m_eDataType(eType),
      m_iSize(iSize),
      m_iIndex(iIndex) {}

bool TField::IsNull() const { return Value().IsNull(); }

TVariant TField::Value() const { return m_Table.CurrentValue(m_iIndex); }

TVariant TField::OldValue() const { return m_Table.CurrentOldValue(m_iIndex); }

void TField::SetValue(const TVariant& v) {
  // The field's own ReadOnly is checked before the table checks its state and converts the value.
  if (ReadOnly) throw EDatasetError("Feld '" + m_sFieldName + "' kann nicht geändert werden");
  m_Table.SetCurrentValue(m_iIndex, v);
}

void TField::Clear() { SetValue(TVariant()); }

std::string TField::AsString() const { return FieldValueText(m_eDataType, Value()); }

void TField::SetAsString(const std::string& s) { SetValue(TVariant(s)); }

int TField::AsInteger() const {
  // The value is read as 64 bits and then range-checked. For example, 3000000000 is above
  // 2147483647, so it raises EConvertError instead of wrapping.
  const int64_t i = AsLargeInt();
  if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
    throw EConvertError(IntToStr(i) + " im Feld '" + m_sFieldName +
                        "' liegt außerhalb des Integerbereichs");
  return static_cast<int>(i);
}

void TField::SetAsInteger(int i) { SetValue(TVariant(i)); }

int64_t TField::AsLargeInt() const { return ReadAs(*this, &StrToInt64, &TVariant::AsInt64); }

void TField::SetAsLargeInt(int64_t i) { SetValue(TVariant(i)); }

double TField::AsFloat() const { return ReadAs(*this, &StrToFloat, &TVariant::AsFloat); }

void TField::SetAsFloat(double d) { SetValue(TVariant(d)); }

bool TField::AsBoolean() const {
  // A text field is true when its text begins with T or Y, as the platform's text fields read.
  return ReadAs(*this, &TextIsTrue, &TVariant::AsBoolean);
}

void TField::SetAsBoolean(bool b) { SetValue(TVariant(b)); }

TDateTime TField::AsDateTime() const {
  return ReadAs(*this, &StrToDateTime, &TVariant::AsDateTime);
}

void TField::SetAsDateTime(TDateTime dt) { SetValue(TVariant::FromDateTime(dt)); }

TBytes TField::AsBytes() const {
  const TVariant v = Value();
  // Strings, bytes and null are converted by the variant. Any other kind becomes the bytes of its
  // text form, so an integer 42 yields the two bytes '4' and '2'.
  if (v.GetKind() == TVariant::Kind::String || v.GetKind() == TVariant::Kind::Bytes || v.IsNull())
    return v.AsBytes();
  const std::string s = FieldValueText(m_eDataType, v);
  return TBytes(s.begin(), s.end());
}

void TField::SetAsBytes(const TBytes& b) { SetValue(TVariant(b)); }
