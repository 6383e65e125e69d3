#pragma once
// One typed field of a memory table. A field reads and writes the value of its table's current
// record; its text form follows the process's format settings (decimal separator, True/False
// for booleans, short date / long time for date-times), see FieldValue.h.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/dataset/FieldType.h"
#include "platform/dataset/Variant.h"

class TMemTable;

class TField {
public:
  TField(TMemTable& table, std::string sName, TFieldType eType, int iSize, int iIndex);

  const std::string& FieldName() const { return m_sFieldName; }
  TFieldType DataType() const { return m_eDataType; }
  int Size() const { return m_iSize; }
  int Index() const { return m_iIndex; }
  TMemTable& DataSet() const { return m_Table; }
  const std::string& DisplayName() const {
    return DisplayLabel.empty() ? m_sFieldName : DisplayLabel;
  }

  // Properties that forms and the change writer look at. Required is informational (from the
  // column's NOT NULL); ReadOnly makes the setters raise EDatasetError.
  bool Required = false;
  bool ReadOnly = false;
  bool Visible = true;
  int DisplayWidth = 0;  // characters; set from the type and size when the field is made
  std::string DisplayLabel;
  int Precision = 0;  // BCD
  int Scale = 0;

  // Called after the field's value changed through one of the setters below.
  std::function<void(TField&)> OnChange;

  // Value of the current record. Reading from an inactive table raises EDatasetError; an
  // empty table (no current record) reads as null. Setting requires the table in edit or
  // insert state (EDatasetError otherwise) and converts the value to the field's type
  // (EConvertError when it does not fit, see ConvertToFieldType).
  bool IsNull() const;
  TVariant Value() const;
  TVariant OldValue() const;  // value at the last checkpoint (null for an inserted record)
  void SetValue(const TVariant& v);
  void Clear();  // set null

  // Typed reads of the value; null reads as 0, false, empty. A text field is parsed as the
  // number, boolean or date-time asked for (EConvertError when it is none).
  std::string AsString() const;
  void SetAsString(const std::string& s);  // converted to the field's type; EConvertError
  int AsInteger() const;
  void SetAsInteger(int i);
  int64_t AsLargeInt() const;
  void SetAsLargeInt(int64_t i);
  double AsFloat() const;
  void SetAsFloat(double d);
  bool AsBoolean() const;
  void SetAsBoolean(bool b);
  TDateTime AsDateTime() const;
  void SetAsDateTime(TDateTime dt);
  TBytes AsBytes() const;
  void SetAsBytes(const TBytes& b);

private:
  TMemTable& m_Table;
  std::string m_sFieldName;
  TFieldType m_eDataType;
  int m_iSize;
  int m_iIndex;
};
