#pragma once
// A field or parameter value: null, or one of a few kinds. The text form that users see
// (decimal separator, True/False, date-time formats) is the field's business, see Field.h;
// AsString() here gives that same text form so that callers without a field agree with it.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/datetime/DateTime.h"

using TBytes = std::vector<uint8_t>;

// Distinct from double so that a date-time value keeps its kind through a variant.
struct TVarDateTime {
  TDateTime dValue = 0;
  bool operator==(const TVarDateTime&) const = default;
};

class TVariant {
public:
  enum class Kind { Null, Bool, Int, Float, DateTime, String, Bytes };

  TVariant() = default;
  TVariant(bool b) : m_Value(b) {}
  TVariant(int i) : m_Value(static_cast<int64_t>(i)) {}
  TVariant(int64_t i) : m_Value(i) {}
  TVariant(double d) : m_Value(d) {}
  TVariant(TVarDateTime dt) : m_Value(dt) {}
  TVariant(std::string s) : m_Value(std::move(s)) {}
  TVariant(const char* s) : m_Value(std::string(s)) {}
  TVariant(TBytes b) : m_Value(std::move(b)) {}
  static TVariant Null() { return TVariant(); }
  static TVariant FromDateTime(TDateTime dt) { return TVariant(TVarDateTime{dt}); }

  Kind GetKind() const { return static_cast<Kind>(m_Value.index()); }
  bool IsNull() const { return m_Value.index() == 0; }

  // The stored value when it is of type T (bool, int64_t, double, TVarDateTime, std::string,
  // TBytes), nullptr otherwise; no conversion. Valid while the variant is unchanged.
  template <class T>
  const T* GetIf() const {
    return std::get_if<T>(&m_Value);
  }

  // Conversions raise EVariantError when the value cannot be converted (a text that is no
  // number, bytes as a number, a number beyond the target's range). Null gives 0, false,
  // empty. Floats and date-times become integers rounded to the nearest (halves to even);
  // true is 1. Texts are read with the process's format settings (decimal separator, date
  // order); "True"/"False" (any case) are booleans.
  bool AsBoolean() const;
  int64_t AsInt64() const;
  int AsInteger() const;
  double AsFloat() const;
  TDateTime AsDateTime() const;
  // Windows-1252 text form: numbers with FormatSettings().DecimalSeparator, "True"/"False",
  // date-times as DateTimeToStr (time left out at midnight), bytes unchanged.
  std::string AsString() const;
  TBytes AsBytes() const;  // texts give their bytes; numbers raise EVariantError

  bool operator==(const TVariant&) const = default;

private:
  std::variant<std::monostate, bool, int64_t, double, TVarDateTime, std::string, TBytes> m_Value;
};
