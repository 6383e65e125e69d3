#pragma once
// dbinit: creates an embedded (SQLite) database of the product from the schema that is built
// into the program (schema/sqlite.sql), optionally with demo data (schema/demo-data.sql plus
// an administrator user whose password is stored encoded with GEncodePassword).
//
// The database is built under a temporary name next to the target and renamed into place
// only when complete, so a failure never leaves a half-made database behind, and a replaced
// database (--force) stays as it was until the new one is ready.

#include <string>

struct TDbInitOptions {
  std::string sFile;
  bool bDemo = false;
  bool bForce = false;
  // The demo administrator. Password and the 16-character encoding key come from the
  // environment (VELQOR_ADMIN_PASSWORD, VELQOR_ADMIN_PASSWORD_KEY) when set, otherwise from
  // the defaults below.
  std::string sAdminName = "ADMIN";
  std::string sAdminPassword;
  std::string sPasswordKey;
};

inline constexpr const char* DBINIT_DEFAULT_ADMIN_PASSWORD = "velqor";
inline constexpr const char* DBINIT_DEFAULT_PASSWORD_KEY = "Velqor-Demo-Key!";

inline constexpr int DBINIT_EXIT_OK = 0;
inline constexpr int DBINIT_EXIT_FAILED = 2;

// The embedded texts (UTF-8, as the files are).
const char* GSchemaSqliteText();
const char* GDemoDataText();

// Options with the administrator's password and key taken from the environment or defaults.
TDbInitOptions GDbInitDefaults();

// Creates the database. Raises Exception with a text for the user when the file exists
// (without bForce) or anything fails; nothing is changed then.
void GDbInitCreate(const TDbInitOptions& options);

// The command line "dbinit [--demo] [--force] FILE": runs GDbInitCreate, says what it did on
// standard output or what went wrong on standard error, and returns the exit code.
int GDbInitMain(int argc, const char* const* argv);
