#pragma once
// Small pieces that both clients share.

#include <memory>
#include <vector>

#include "platform/sqlclient/SqlClient.h"

// The result of a statement that produced no rows and no columns (a session statement, an
// update run through Open).
std::unique_ptr<ISqlResult> CreateEmptySqlResult();

// aRow[iColumn]; EDatabaseError when there is no current row or no such column.
const TVariant& CurrentRowValue(const std::vector<TVariant>& aRow, int iColumn);

// Field types whose values travel as bytes (BLOB parameters): a text given for one keeps its
// bytes, without code page conversion.
bool IsBinaryFieldType(TFieldType eType);
