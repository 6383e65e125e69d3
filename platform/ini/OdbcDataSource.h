#pragma once
// The ODBC data source entry: what the Windows product keeps under the registry key
// "SOFTWARE\ODBC\ODBC.INI\<dsn>" lives on Linux in unixODBC's system odbc.ini, section
// [<dsn>]. The writer goes through unixODBC's installer API in the system scope, so the
// driver manager sees the same entries it reads (ODBCSYSINI moves the file, as in tests).
//
// Values are Windows-1252 in memory and written as UTF-8. Writing needs the right to change
// the system file, and unixODBC refuses to create it: when the system scope cannot be written
// nothing is written and the result is false, without a message, as the original ignored a
// registry key it could not open. The installer's configuration mode is restored afterwards.
// Not thread-safe (the installer API keeps process-wide state).

#include <string>
#include <utility>
#include <vector>

// Writes every key=value pair into section sDsn (created when missing); true when all were
// written. An empty sDsn writes nothing and gives false.
bool WriteOdbcDataSource(const std::string& sDsn,
                         const std::vector<std::pair<std::string, std::string>>& keyValues);
// Reads one value back from the system scope (empty when missing); for checks and tests.
std::string ReadOdbcDataSourceValue(const std::string& sDsn, const std::string& sKey);
