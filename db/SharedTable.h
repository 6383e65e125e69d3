#pragma once
// Reading a select through one of the data modules' shared memory tables (m_qDiverse ...):
// opened, read, and closed again on every way out, so that the next routine finds it closed.
//
// Such a table has no fields of its own: each select brings its columns, as the platform's
// datasets dropped the fields they had created from a result when they were closed. The
// memory table keeps them across a close, and GSqlOpen would then keep a former select's
// fields, so they are dropped before each open.

#include <string>

#include "db/DataModules.h"
#include "db/QRNkbmMemTable.h"
#include "db/SqlLayer.h"
#include "platform/errors/Errors.h"

// QalmoDS->m_qDiverse, the table the configuration reads through. EInvalidOperation when the
// data modules have not been created (a start-up order fault, not a database error).
inline TQRNkbmMemTable& GQalmoDiverse() {
  if (!QalmoDS) throw EInvalidOperation("QalmoDS fehlt: die Datenmodule sind nicht erzeugt");
  return QalmoDS->m_qDiverse;
}

// Opens sSql into q afresh (flags as GSqlOpen): closed, the former select's fields dropped,
// then opened with this select's columns.
inline void GSqlOpenShared(TQRNkbmMemTable& q, const std::string& sSql, bool bRaise = false,
                           bool bQuiet = false) {
  q.Close();
  q.ClearFields();
  q.SqlOpen(sSql, bRaise, bQuiet);
}

// Opens sSql into q (flags as GSqlOpen), runs body() on the open table and closes it with
// GSqlClose. When the open or the body raises, the table is closed directly and the error
// propagates.
template <typename TBody>
void GWithSharedTable(TQRNkbmMemTable& q, const std::string& sSql, bool bRaise, bool bQuiet,
                      TBody body) {
  try {
    GSqlOpenShared(q, sSql, bRaise, bQuiet);
    body();
  } catch (...) {
    q.Close();
    throw;
  }
  GSqlClose(&q);
}
