// Loading a query result into the memory table.

#include <unordered_set>

#include "platform/dataset/FieldValue.h"
#include "platform/dataset/MemTableImpl.h"
#include "platform/dataset/SqlResult.h"
#include "platform/errors/Errors.h"
#include "platform/text/Text.h"

namespace {

// Field names for the result's columns: a repeated name (any case) gets "_1", "_2" ...,
// a column without a name (an expression the driver did not name) "COLUMN<n>".
std::vector<std::string> UniqueColumnNames(const std::vector<TSqlColumn>& aColumns) {
  std::vector<std::string> aNames;
  std::unordered_set<std::string> setTaken;
  for (size_t i = 0; i < aColumns.size(); ++i) {
    const std::string sBase = Trim(aColumns[i].sName).empty()
                                  ? "COLUMN" + IntToStr(static_cast<int64_t>(i + 1))
                                  : aColumns[i].sName;
    std::string sName = sBase;
    for (int n = 1; setTaken.count(UpperCase(sName)); ++n) sName = sBase + "_" + IntToStr(n);
    setTaken.insert(UpperCase(sName));
    aNames.push_back(sName);
  }
  return aNames;
}

// How one field is filled: from which column, and whether values must pass the converter
// (kinds that differ from the field's, dates and times that drop a part).
struct TFieldSource {
  int iColumn;
  TFieldType eType;
  TVariant::Kind eKind;
  bool bAlwaysConvert;
};

}  // namespace

void TMemTable::LoadFromResult(ISqlResult& result, TCopyMode eMode) {
  TImpl& d = *m_pImpl;
  Close();
  const std::vector<TSqlColumn>& aColumns = result.Columns();
  if (eMode == TCopyMode::CreateStructure) {
    ClearFields();
    const std::vector<std::string> aNames = UniqueColumnNames(aColumns);
    for (size_t i = 0; i < aColumns.size(); ++i) {
      const TSqlColumn& column = aColumns[i];
      TField& field = AddField(aNames[i], column.eType, column.iSize, column.bRequired);
      field.Precision = column.iPrecision;
      field.Scale = column.iScale;
    }
  }
  Open();

  std::vector<TFieldSource> aSources;
  for (const auto& pField : d.aFields) {
    int iColumn = -1;
    for (size_t c = 0; c < aColumns.size() && iColumn < 0; ++c)
      if (eMode == TCopyMode::CreateStructure ? static_cast<int>(c) == pField->Index()
                                              : SameText(aColumns[c].sName, pField->FieldName()))
        iColumn = static_cast<int>(c);
    const TFieldType eType = pField->DataType();
    aSources.push_back(
        {iColumn, eType, FieldStorageKind(eType), eType == ftDate || eType == ftTime});
  }

  const TVariant vNull;
  const size_t nFields = d.aFields.size();
  std::vector<const TVariant*> apValues(nFields, &vNull);
  std::vector<TVariant> aConverted(nFields);
  try {
    while (result.Next()) {
      for (size_t f = 0; f < nFields; ++f) {
        const TFieldSource& source = aSources[f];
        if (source.iColumn < 0) continue;
        const TVariant& v = result.Value(source.iColumn);
        if (v.IsNull() || source.eKind == TVariant::Kind::Null ||
            (v.GetKind() == source.eKind && !source.bAlwaysConvert)) {
          apValues[f] = &v;
        } else {
          aConverted[f] = ConvertToFieldType(source.eType, d.aFields[f]->FieldName(), v);
          apValues[f] = &aConverted[f];
        }
      }
      d.aRecords.push_back(d.layout.Encode(apValues.data(), &d.pool));
    }
    // the table's records are all there: no room kept for more
    d.aRecords.shrink_to_fit();
  } catch (...) {
    Close();
    throw;
  }
  CheckPoint();
  d.iCur = d.FindVisible(0, 1);
  d.bBof = true;
  d.bEof = d.iCur < 0;
  d.Notify(TDataEvent::DataSetChange);
}
