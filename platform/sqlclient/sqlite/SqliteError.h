#pragma once
// The one place that knows SQLite's result codes: turns a failed call into EDatabaseError with
// SQLite's own text (Windows-1252), the extended result code as native code, and an SQLSTATE.
//
// A lock that outlasted the busy timeout reads "database is locked (Timeout after N ms)" with
// SQLSTATE HYT00, which the query layer repeats as a lock timeout. The immediate failure of a
// WAL snapshot that went stale is a timeout too, since repeating the transaction is exactly
// its cure.

#include <string>

#include "platform/errors/Errors.h"

struct sqlite3;

// SQLSTATE for an SQLite result code (extended or primary).
std::string SqliteSqlState(int iResultCode);
// The error of the last failed call on pDb, which returned iResultCode.
EDatabaseError SqliteError(sqlite3* pDb, int iResultCode, int iBusyTimeoutMs);
