#pragma once
// The machine-local settings file qalmo.ini in the current directory: read once at start-up
// into g_Qalmo (common/Globals.h), migrated from the older line-oriented file of the same name
// (and from ../_private/wserver.ini and ./qalmodb.ini), completed by prompts for a missing
// database type or host, and written back. The ODBC data source named by `host` is kept in
// step with the file in unixODBC's system odbc.ini (platform/ini/OdbcDataSource.h).
//
// qalmo.ini holds the scrambled database password, so it is written owner-only (0600); the
// password itself is stored only in `pwhex` (`pw` is written empty). Keys this program does
// not write (client, mssqldriver, oracledriver, BDEPrivateDir, ...) stay in the file as they
// are. Main thread only; every routine reports its own failures through GMessageBox and lets
// start-up go on.

#include <string>
#include <string_view>

// Reads the settings (sectioned file, or the migration of an older one) and ends with
// GCheckSettings. The file counts as sectioned when it has a section [db] (any case); a UTF-8
// byte order mark is skipped. Reading errors inside the file are reported ("Fehler beim Öffnen
// der ...") and start-up goes on. A qalmo.ini that exists but cannot be read (rights, UTF-16)
// is reported with its name and what to do, left unchanged, and EInOutError ends start-up.
// Stale temporary files of killed rewrites are removed first.
void GLoadSettings();
// Instead of qalmo.ini, for programs given a database file (tools, tests, pictures): the
// embedded client on sFile (Windows-1252), database type "MSSQL". Nothing is read or written.
void GUseEmbeddedDatabase(const std::string& sFile);
// Asks for a missing database type and, for Oracle and ODBC, a missing host (GInputText;
// without a terminal the defaults are taken); writes the file when it asked anything.
void GCheckSettings();
// Writes qalmo.ini in g_sStartDir (the current directory while that is still empty).
void GSaveSettings();

// The database type text upper-cased into g_Qalmo.type, and iConfDatabaseType derived from it:
// "ORACLE" 1, "MSSQLODBC" 2, "MSSQL" and "MSSQLDBX" 0; any other text leaves it unchanged.
void GSetDatabaseType(std::string_view sType);

// `pwhex`: each character of the text, at most the first 127, as two upper-case hexadecimal
// digits.
std::string GTextToHex(std::string_view sText);
// The inverse: two digits per character (a last single digit counts alone), a pair of value 0
// gives nothing. EConvertError when a pair is no hexadecimal number.
std::string GHexToText(std::string_view sHex);

// File names, relative to the current directory.
inline constexpr const char* QALMO_INI = "qalmo.ini";
inline constexpr const char* QALMO_WSERVER_INI = "../_private/wserver.ini";
inline constexpr const char* QALMO_DB_INI = "qalmodb.ini";
// The former qalmo.ini (or qalmodb.ini) kept by a migration: qalmo.ini.bak, then .bak2, ...
inline constexpr const char* QALMO_KEPT_SUFFIX = ".bak";
// Owner-only: the file holds the scrambled database and e-mail passwords.
inline constexpr int QALMO_INI_MODE = 0600;
