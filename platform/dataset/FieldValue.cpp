/*
 * Turns variants into the stored kind of a field type, and stored values back into text.
 * ConvertToFieldType passes nulls through and sends texts to FromText, which parses them by the
 * type's storage kind. For other values it switches on the target kind, accepts only the source
 * kinds listed there, and raises EConvertError through MismatchError for any other pair. Integer
 * results go through CheckRange, which uses the bounds from IntRangeOf, and date-time results go
 * through TrimDateTime. FieldValueText formats date-time values by field type and leaves every
 * other kind to TVariant::AsString.
 */
#include "platform/dataset/FieldValue.h"

#include <cctype>
#include <cmath>
#include <cstdint>

#include "platform/datetime/DateTime.h"
#include "platform/errors/Errors.h"
#include "platform/text/Text.h"

namespace {

struct TIntRange {
  int64_t iLow;
  int64_t iHigh;
};

// Inclusive bounds per integer type. Every other type, ftLargeint included, gets the full int64
// range, so CheckRange never rejects a value for it.
TIntRange IntRangeOf(TFieldType eType) {
  switch (eType) {
    case ftSmallint: return {-32768, 32767};
    case ftWord: return {0, 65535};
    case ftInteger:
    case ftAutoInc: return {-2147483648LL, 2147483647LL};
    default: return {INT64_MIN, INT64_MAX};
  }
}

// Raised when no conversion exists from the value's kind to the target kind; the message quotes
// the value's text, the type name and the field.
[[noreturn]] void MismatchError(TFieldType eType, const std::string& sFieldName,
                                const TVariant& v) {
  throw EConvertError("Der Wert '" + v.AsString() + "' passt nicht zum Typ " +
                      FieldTypeName(eType) + " des Feldes '" + sFieldName + "'");
}

int64_t CheckRange(TFieldType eType, const std::string& sFieldName, int64_t i) {
  const TIntRange range = IntRangeOf(eType);
  // Example: 40000 for ftSmallint is above 32767, so it raises with the range -32768 to 32767; the
  // same value passes for ftWord or ftInteger.
  if (i < range.iLow || i > range.iHigh)
    throw EConvertError(IntToStr(i) + " ist kein gültiger Wert für das Feld '" + sFieldName +
                        "'. Der erlaubte Bereich ist " + IntToStr(range.iLow) + " bis " +
                        IntToStr(range.iHigh));
  return i;
}

bool IsGuidText(const std::string& s) {
  // {8-4-4-4-12} hexadecimal digits; the braces may be left out.
  std::string_view sv = s;
  // The braced form is 38 characters long. Stripping the braces leaves the 36-character core, so a
  // text with only one brace stays 37 long and fails the size test.
  if (sv.size() == 38 && sv.front() == '{' && sv.back() == '}') sv = sv.substr(1, 36);
  if (sv.size() != 36) return false;
  for (size_t i = 0; i < sv.size(); ++i) {
    // Positions 8, 13, 18 and 23 are the dashes between the 8-4-4-4-12 groups; every other
    // position must be a hex digit of either case.
    const bool bDash = i == 8 || i == 13 || i == 18 || i == 23;
    if (bDash ? sv[i] != '-' : !std::isxdigit(static_cast<unsigned char>(sv[i]))) return false;
  }
  return true;
}

TVariant IntFromText(TFieldType eType, const std::string& sFieldName, const std::string& s) {
  // Parsing comes first, so StrToInt64 errors propagate unchanged; "70000" parses and then fails
  // the range check for ftSmallint.
  return TVariant(CheckRange(eType, sFieldName, StrToInt64(s)));
}

bool BoolFromText(const std::string& sText, bool& b) {
  // As the platform's boolean field: the text, or any beginning of it, of "True" or "False".
  const std::string s = Trim(sText);
  // This test is needed: an empty text would equal the empty prefix of "True" and read as true.
  if (s.empty()) return false;
  // Compares with the prefix of "True" of the same length: "t", "tr" and "TRUE" give true, while
  // "tx" and "truex" fall through to the "False" test.
  if (s.size() <= 4 && SameText(s, std::string_view("True").substr(0, s.size()))) {
    b = true;
    return true;
  }
  if (s.size() <= 5 && SameText(s, std::string_view("False").substr(0, s.size()))) {
    b = false;
    return true;
  }
  return false;
}

TVariant DateTimeFromText(TFieldType eType, const std::string& s) {
  switch (eType) {
    case ftDate: return TVariant::FromDateTime(StrToDate(s));
    case ftTime: return TVariant::FromDateTime(StrToTime(s));
    default: return TVariant::FromDateTime(StrToDateTime(s));
  }
}

TVariant FromText(TFieldType eType, const std::string& sFieldName, const std::string& s) {
  const TVariant::Kind eKind = FieldStorageKind(eType);
  // Text-like and variant-holding types keep the text as it is, empty text included; only ftGuid
  // validates it, and an empty GUID text passes.
  if (eKind == TVariant::Kind::String || eKind == TVariant::Kind::Null) {
    if (eType == ftGuid && !s.empty() && !IsGuidText(s))
      throw EConvertError("'" + s + "' ist keine gültige GUID für das Feld '" + sFieldName + "'");
    return TVariant(s);
  }
  // Byte types take the text's characters as raw bytes, and an empty text gives empty bytes rather
  // than null.
  if (eKind == TVariant::Kind::Bytes) return TVariant(TBytes(s.begin(), s.end()));
  // For the remaining kinds a blank text means null, so "" or "  " clears a number, boolean or
  // date field instead of failing to parse.
  if (Trim(s).empty()) return TVariant();
  switch (eKind) {
    case TVariant::Kind::Int: return IntFromText(eType, sFieldName, s);
    case TVariant::Kind::Float: return TVariant(StrToFloat(s));
    case TVariant::Kind::Bool: {
      bool b = false;
      if (!BoolFromText(s, b))
        throw EConvertError("'" + s + "' ist kein gültiger Boolescher Wert für das Feld '" +
                            sFieldName + "'");
      return TVariant(b);
    }
    case TVariant::Kind::DateTime: return DateTimeFromText(eType, s);
    default: return TVariant(s);
  }
}

TVariant TrimDateTime(TFieldType eType, TDateTime dt) {
  if (eType == ftDate) return TVariant::FromDateTime(DateOf(dt));
  if (eType == ftTime) return TVariant::FromDateTime(TimeOf(dt));
  return TVariant::FromDateTime(dt);
}

}  // namespace

TVariant ConvertToFieldType(TFieldType eType, const std::string& sFieldName, const TVariant& v) {
  const TVariant::Kind eTarget = FieldStorageKind(eType);
  const TVariant::Kind eSource = v.GetKind();
  // A null fits every type and is never rejected.
  if (eSource == TVariant::Kind::Null) return v;
  // A text is parsed by the target type before the target switch is reached.
  if (eSource == TVariant::Kind::String)
    return FromText(eType, sFieldName, *v.GetIf<std::string>());
  switch (eTarget) {
    // Types that hold any kind store a non-text value unchanged.
    case TVariant::Kind::Null: return v;
    case TVariant::Kind::String: return TVariant(v.AsString());
    case TVariant::Kind::Bytes:
      // Byte targets accept only bytes; any other kind breaks out to MismatchError.
      if (eSource == TVariant::Kind::Bytes) return v;
      break;
    case TVariant::Kind::Int: {
      if (eSource == TVariant::Kind::Int)
        return TVariant(CheckRange(eType, sFieldName, *v.GetIf<int64_t>()));
      // A boolean becomes 1 or 0, which fits every integer range.
      if (eSource == TVariant::Kind::Bool) return TVariant(int64_t(*v.GetIf<bool>() ? 1 : 0));
      if (eSource == TVariant::Kind::Float) {
        const double d = *v.GetIf<double>();
        // The negated test also rejects NaN, because every comparison with NaN is false. -2^63 is
        // included and 2^63 excluded; both are exact doubles, and int64 ends at 2^63-1, so the
        // cast below cannot overflow.
        if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) break;
        // Under the default rounding mode nearbyint rounds half to even: 2.5 gives 2 and 3.5 gives
        // 4. The rounded value is then range-checked.
        return TVariant(CheckRange(eType, sFieldName, static_cast<int64_t>(std::nearbyint(d))));
      }
      break;
    }
    case TVariant::Kind::Float:
      if (eSource == TVariant::Kind::Float) return v;
      if (eSource == TVariant::Kind::Int || eSource == TVariant::Kind::Bool ||
          eSource == TVariant::Kind::DateTime)
        return TVariant(v.AsFloat());
      break;
    case TVariant::Kind::Bool:
      if (eSource == TVariant::Kind::Bool) return v;
      // Only integers and floats convert to a boolean; date-times and bytes are mismatches.
      if (eSource == TVariant::Kind::Int || eSource == TVariant::Kind::Float)
        return TVariant(v.AsBoolean());
      break;
    case TVariant::Kind::DateTime:
      // Integers and floats are read as date-times through AsDateTime, then trimmed to the date or
      // time part; a boolean is a mismatch.
      if (eSource == TVariant::Kind::DateTime || eSource == TVariant::Kind::Int ||
          eSource == TVariant::Kind::Float)
        return TrimDateTime(eType, v.AsDateTime());
      break;
  }
  // Reached by every break above and by any target kind the switch does not list.
  MismatchError(eType, sFieldName, v);
}

std::string FieldValueText(TFieldType eType, const TVariant& v) {
  // Only date-times depend on the field type; ftDate shows no time part and ftTime no date.
  if (const TVarDateTime* pDt = v.GetIf<TVarDateTime>()) {
    if (eType == ftDate) return DateToStr(pDt->dValue);
    if (eType == ftTime) return TimeToStr(pDt->dValue);
    return DateTimeToStr(pDt->dValue);
  }
  return v.AsString();
}
