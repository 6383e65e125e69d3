#pragma once
// The one place that reads ODBC diagnostics and classifies SQLSTATEs.
//
// Read the diagnostics right after the failing call: any later call on the same handle
// (SQLRowCount included) replaces them. All records are joined, one per line, in the driver's
// own words; the exception carries the first record's native code and SQLSTATE (warnings of
// class 01 are passed over for that).

#include <sql.h>

#include <string>

#include "platform/errors/Errors.h"

// Builds the error for a call on (iHandleType, h) that returned iRc. sWhat names the action
// for the rare driver that leaves no record ("connect", "execute").
EDatabaseError OdbcError(SQLSMALLINT iHandleType, SQLHANDLE h, SQLRETURN iRc,
                         const std::string& sWhat);
// Throws OdbcError when iRc is neither SQL_SUCCESS nor SQL_SUCCESS_WITH_INFO.
void OdbcCheck(SQLRETURN iRc, SQLSMALLINT iHandleType, SQLHANDLE h, const std::string& sWhat);
// The error as the layers above classify it. Some drivers report every error as the general
// HY000 and tell its kind only by their native code; for those (by the product name the
// driver reports, SQL_DBMS_NAME) the SQLSTATE becomes the one that code means. Debian's
// SQLite driver passes SQLite's result code, so its "database is locked" becomes HYT00 as in
// the embedded client. Any other error is returned as it is.
EDatabaseError OdbcDriverError(const EDatabaseError& error, const std::string& sDbmsName);
// SQLSTATEs after which the connection is gone (communication link failure, not connected).
bool IsOdbcConnectionLost(const std::string& sSqlState);
