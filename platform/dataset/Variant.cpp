/*
 * Converts a TVariant to each target type. Each As method switches on the held kind. A null always
 * converts, to zero, false or empty. Kinds with no conversion throw EVariantError naming both
 * kinds through CastError, while numbers that do not fit the target raise OverflowError.
 */
#include "platform/dataset/Variant.h"

#include <cmath>
#include <limits>

#include "platform/errors/Errors.h"
#include "platform/text/Text.h"

namespace {

const char* KindName(TVariant::Kind eKind) {
  switch (eKind) {
    case TVariant::Kind::Null: return "Null";
    case TVariant::Kind::Bool: return "Boolean";
    case TVariant::Kind::Int: return "Int64";
    case TVariant::Kind::Float: return "Double";
    case TVariant::Kind::DateTime: return "Date";
    case TVariant::Kind::String: return "String";
    case TVariant::Kind::Bytes: return "Array Byte";
  }
  return "Unknown";
}

[[noreturn]] void CastError(TVariant::Kind eFrom, const char* sTo) {
  throw EVariantError(std::string("Variante des Typs (") + KindName(eFrom) +
                      ") konnte nicht in Typ (" + sTo + ") konvertiert werden");
}

[[noreturn]] void OverflowError(TVariant::Kind eFrom, const char* sTo) {
  throw EVariantError(std::string("Überlauf bei der Konvertierung einer Variante des Typs (") +
                      KindName(eFrom) + ") in Typ (" + sTo + ")");
}

// Nearest integer, halves to even (the platform's Round); nullopt-like flag when out of range.
bool RoundToInt64(double d, int64_t& i) {
  // The negated test also rejects NaN. The upper bound is exclusive because it lies one past the
  // largest int64. std::nearbyint follows the current rounding mode, which by default rounds
  // halves to even: 2.5 becomes 2 and 3.5 becomes 4.
  if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) return false;
  i = static_cast<int64_t>(std::nearbyint(d));
  return true;
}

// Integer text is tried first, so values beyond a double's precision keep every digit. A text that
// parses only as a float is then rounded in the same way as a Float value.
bool TextToInt64(const std::string& s, int64_t& i) {
  try {
    i = StrToInt64(s);
    return true;
  } catch (const EConvertError&) {}
  double d = 0;
  return TryStrToFloat(s, d) && RoundToInt64(d, i);
}

}  // namespace

// A text counts as True or False in any case, ignoring surrounding blanks. Otherwise it must parse
// as a number, and any non-zero number is true. Other texts and all byte arrays throw.
bool TVariant::AsBoolean() const {
  switch (GetKind()) {
    case Kind::Null: return false;
    case Kind::Bool: return std::get<bool>(m_Value);
    case Kind::Int: return std::get<int64_t>(m_Value) != 0;
    case Kind::Float: return std::get<double>(m_Value) != 0;
    case Kind::DateTime: return std::get<TVarDateTime>(m_Value).dValue != 0;
    case Kind::String: {
      const std::string& s = std::get<std::string>(m_Value);
      if (SameText(Trim(s), "True")) return true;
      if (SameText(Trim(s), "False")) return false;
      double d = 0;
      if (TryStrToFloat(s, d)) return d != 0;
      break;
    }
    case Kind::Bytes: break;
  }
  CastError(GetKind(), "Boolean");
}

int64_t TVariant::AsInt64() const {
  int64_t i = 0;
  switch (GetKind()) {
    case Kind::Null: return 0;
    case Kind::Bool: return std::get<bool>(m_Value) ? 1 : 0;
    case Kind::Int: return std::get<int64_t>(m_Value);
    // OverflowError does not return, so the case never falls through. An out-of-range or NaN value
    // yields an overflow error, not a cast error.
    case Kind::Float:
      if (RoundToInt64(std::get<double>(m_Value), i)) return i;
      OverflowError(GetKind(), "Int64");
    case Kind::DateTime:
      if (RoundToInt64(std::get<TVarDateTime>(m_Value).dValue, i)) return i;
      OverflowError(GetKind(), "Int64");
    case Kind::String:
      if (TextToInt64(std::get<std::string>(m_Value), i)) return i;
      break;
    case Kind::Bytes: break;
  }
  CastError(GetKind(), "Int64");
}

// Narrows the AsInt64 result, so texts and floats are rounded first. A result outside int raises
// an overflow error.
int TVariant::AsInteger() const {
  const int64_t i = AsInt64();
  if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
    OverflowError(GetKind(), "Integer");
  return static_cast<int>(i);
}

double TVariant::AsFloat() const {
  switch (GetKind()) {
    case Kind::Null: return 0;
    case Kind::Bool: return std::get<bool>(m_Value) ? 1 : 0;
    case Kind::Int: return static_cast<double>(std::get<int64_t>(m_Value));
    case Kind::Float: return std::get<double>(m_Value);
    case Kind::DateTime: return std::get<TVarDateTime>(m_Value).dValue;
    case Kind::String: {
      double d = 0;
      if (TryStrToFloat(std::get<std::string>(m_Value), d)) return d;
      break;
    }
    case Kind::Bytes: break;
  }
  CastError(GetKind(), "Double");
}

// A text that TryStrToDateTime rejects throws rather than being read as a number. Null, numbers
// and date-times go through AsFloat, so a null gives 0.
TDateTime TVariant::AsDateTime() const {
  TDateTime dt = 0;
  if (const std::string* ps = GetIf<std::string>()) {
    if (TryStrToDateTime(*ps, dt)) return dt;
  } else if (GetKind() != Kind::Bool && GetKind() != Kind::Bytes) {
    return AsFloat();  // days since 30.12.1899, as numbers and date-times both count
  }
  CastError(GetKind(), "Date");
}

// Every kind has a text form. Bytes are copied byte for byte, which is the reverse of AsBytes on a
// text.
std::string TVariant::AsString() const {
  switch (GetKind()) {
    case Kind::Null: return {};
    case Kind::Bool: return std::get<bool>(m_Value) ? "True" : "False";
    case Kind::Int: return IntToStr(std::get<int64_t>(m_Value));
    case Kind::Float: return FloatToStr(std::get<double>(m_Value));
    case Kind::DateTime: return DateTimeToStr(std::get<TVarDateTime>(m_Value).dValue);
    case Kind::String: return std::get<std::string>(m_Value);
    case Kind::Bytes: {
      const TBytes& b = std::get<TBytes>(m_Value);
      return std::string(b.begin(), b.end());
    }
  }
  return {};
}

// Only null, texts and bytes convert. Booleans, numbers and date-times throw, unlike in AsString.
TBytes TVariant::AsBytes() const {
  switch (GetKind()) {
    case Kind::Null: return {};
    case Kind::String: {
      const std::string& s = std::get<std::string>(m_Value);
      return TBytes(s.begin(), s.end());
    }
    case Kind::Bytes: return std::get<TBytes>(m_Value);
    default: break;
  }
  CastError(GetKind(), "Array Byte");
}
