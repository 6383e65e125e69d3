#pragma once
// The binding of a data-aware control to one field of a data source's table, as each control
// carries it: the data source, the field's name and the link itself.

#include <string>

#include "platform/dataset/DataLink.h"

class TFieldBinding {
public:
  TDataSource* DataSource() const { return m_DataLink.DataSource(); }
  void SetDataSource(TDataSource* pSource) { m_DataLink.SetDataSource(pSource); }
  const std::string& DataField() const { return m_DataLink.FieldName(); }
  void SetDataField(const std::string& sName) { m_DataLink.SetFieldName(sName); }
  TField* Field() const { return m_DataLink.Field(); }
  // The control shows the field but never changes it.
  bool DataReadOnly() const { return m_DataLink.ReadOnly(); }
  void SetDataReadOnly(bool b) { m_DataLink.SetReadOnly(b); }

protected:
  TFieldDataLink m_DataLink;
};
