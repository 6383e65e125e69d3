#pragma once
// Reading a select through one of the data modules' shared memory tables (m_qDiverse ...):
// opened, read, and closed again on every way out (CSharedTableGuard), so that the next
// routine finds it closed.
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

// Closes a shared table on every way out of the scope that used it, however often the table
// was opened in between. Close() closes it at the end of the normal way with GSqlClose, whose
// report and abort reach the caller; otherwise the destructor closes it and passes nothing on
// (closing a memory table touches no database, and an error on the way out is already under
// way).
class CSharedTableGuard {
public:
  explicit CSharedTableGuard(TMemTable& table) : m_Table(table) {}
  ~CSharedTableGuard() {
    if (m_bClosed) return;
    try {
      GSqlClose(&m_Table);
    } catch (...) {
      // Nothing may escape a destructor.
    }
  }
  CSharedTableGuard(const CSharedTableGuard&) = delete;
  CSharedTableGuard& operator=(const CSharedTableGuard&) = delete;

  void Close() {
    m_bClosed = true;
    GSqlClose(&m_Table);
  }

private:
  TMemTable& m_Table;
  bool m_bClosed = false;
};

// Opens sSql into q (flags as GSqlOpen), runs body() on the open table and closes it with
// GSqlClose. When the open or the body raises, the guard closes the table and the error
// propagates.
template <typename TBody>
void GWithSharedTable(TQRNkbmMemTable& q, const std::string& sSql, bool bRaise, bool bQuiet,
                      TBody body) {
  CSharedTableGuard guard(q);
  GSqlOpenShared(q, sSql, bRaise, bQuiet);
  body();
  guard.Close();
}
