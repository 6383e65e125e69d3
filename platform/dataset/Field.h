#pragma once
// One typed field of a memory table. A field reads and writes the value of its table's current
// record; its text form follows the process's format settings (decimal separator, True/False
// for booleans, short date / long time for date-times).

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

  // Properties that forms and the change writer look at.
  bool Required = false;
  bool ReadOnly = false;
  bool Visible = true;
  int DisplayWidth = 0;
  std::string DisplayLabel;
  int Precision = 0;   // BCD
  int Scale = 0;

  // Called after the field's value changed through one of the setters below.
  std::function<void(TField&)> OnChange;

  // Value of the current record. Reading from an inactive or empty table raises EDatasetError;
  // setting requires the table in edit or insert state (EDatasetError otherwise).
  bool IsNull() const;
  TVariant Value() const;
  TVariant OldValue() const;   // value before the edits of the current record (versioning)
  void SetValue(const TVariant& v);
  void Clear();                // set null

  std::string AsString() const;
  void SetAsString(const std::string& s);   // converted to the field's type; EConvertError
  int AsInteger() const;
  void SetAsInteger(int i);
  int64_t AsLargeInt() const;
  double AsFloat() const;
  void SetAsFloat(double d);
  bool AsBoolean() const;
  void SetAsBoolean(bool b);
  TDateTime AsDateTime() const;
  void SetAsDateTime(TDateTime dt);
  TBytes AsBytes() const;

private:
  TMemTable& m_Table;
  std::string m_sFieldName;
  TFieldType m_eDataType;
  int m_iSize;
  int m_iIndex;
};
