#pragma once
// A query result as the memory table reads it: the columns, then the rows one by one. The SQL
// clients (platform/sqlclient) deliver their results through it.

#include <string>
#include <vector>

#include "platform/dataset/FieldType.h"
#include "platform/dataset/Variant.h"

struct TSqlColumn {
  std::string sName;
  TFieldType eType = ftUnknown;
  int iSize = 0;       // characters for texts, bytes for binaries, 0 when not applicable
  int iPrecision = 0;  // digits for BCD
  int iScale = 0;
  bool bRequired = false;
};

// A forward-only cursor over a select's rows. Values of the current row stay valid until the
// next call to Next(). Destroying the result releases the statement.
class ISqlResult {
public:
  virtual ~ISqlResult() = default;
  virtual const std::vector<TSqlColumn>& Columns() const = 0;
  virtual bool Next() = 0;  // false after the last row
  virtual const TVariant& Value(int iColumn) const = 0;
};
