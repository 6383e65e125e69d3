#pragma once
// How a field type turns values into its stored form and back into text. The table and its
// fields use these; they are public so that code holding a value and a field type without a
// field (a delta record, a parameter) gets the same answers.

#include <string>

#include "platform/dataset/FieldType.h"
#include "platform/dataset/Variant.h"

// The value as a field of type eType stores it (see FieldStorageKind): texts are read as the
// type's text form (numbers with the decimal separator, dates in the short date order, times
// "h:n[:s]", "True"/"False" or a prefix of them, any case); an empty text is null. Integers
// are range-checked for the narrow types (ftSmallint, ftWord, ftInteger, ftAutoInc), floats
// rounded to the nearest integer for integer types; a date field drops the time of day, a
// time field the date. Raises EConvertError naming sFieldName when the value does not fit.
TVariant ConvertToFieldType(TFieldType eType, const std::string& sFieldName, const TVariant& v);

// The text form of a stored value: "" for null; numbers with FormatSettings().DecimalSeparator;
// "True"/"False"; ftDate the short date, ftTime the long time, the other date-time types
// short date + long time (time left out at midnight); bytes unchanged.
std::string FieldValueText(TFieldType eType, const TVariant& v);
