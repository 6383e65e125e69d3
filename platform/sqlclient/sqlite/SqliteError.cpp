#include "platform/sqlclient/sqlite/SqliteError.h"

#include <sqlite3.h>

#include "platform/text/Text.h"

std::string SqliteSqlState(int iResultCode) {
  // A rollback journal's refusal to write into a file that has lost its name: the database of
  // that name is gone for this connection, as with a lost server.
  if (iResultCode == SQLITE_READONLY_DBMOVED) return "08S01";
  switch (iResultCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "HYT00";
    case SQLITE_CONSTRAINT: return "23000";
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_CANTOPEN: return "08S01";
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH: return "42000";
    case SQLITE_TOOBIG:
    case SQLITE_RANGE:
    case SQLITE_MISMATCH: return "22000";
    case SQLITE_INTERRUPT: return "HY008";
    default: return "HY000";
  }
}

EDatabaseError SqliteError(sqlite3* pDb, int iResultCode, int iBusyTimeoutMs) {
  std::string sText = pDb ? sqlite3_errmsg(pDb) : sqlite3_errstr(iResultCode);
  if (iResultCode == SQLITE_BUSY_SNAPSHOT)
    sText += " (Timeout: another connection wrote since this transaction began; repeat it)";
  else if ((iResultCode & 0xff) == SQLITE_BUSY)
    sText += " (Timeout after " + std::to_string(iBusyTimeoutMs) + " ms)";
  return EDatabaseError(Cp1252(sText), iResultCode, SqliteSqlState(iResultCode));
}
