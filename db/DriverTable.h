#pragma once
// What GDbConnect sets on the connection for each database type: the driver properties and
// the parameter lines, kept as data. The lines go to the connection character for character,
// letter case included; only the placeholders are filled in.

#include <string>
#include <vector>

// One row of the driver table. Placeholders in aParamTemplates: {H} host (Oracle SID or ODBC
// data source), {U} user, {P} password, {S} mssqlserver, {D} mssqldatabase, {V} the ODBC
// vendor library argument. Each placeholder is replaced once, in one pass over the template,
// so a value that itself contains "{H}" stays as it is.
struct TDriverTemplate {
  int iDbType;
  bool bSetConnectionName;  // false: the connection keeps its name
  const char* pszConnectionName;
  const char* pszDriverName;
  const char* pszGetDriverFunc;
  const char* pszLibraryName;
  const char* pszVendorLib;  // may be "{V}"
  std::vector<const char*> aParamTemplates;
};

// The three rows: ORACLE (1), MSSQLODBC (2), MSSQL (0).
const std::vector<TDriverTemplate>& GDriverTable();

// The values that fill the placeholders.
struct TDriverValues {
  std::string sHost, sUser, sPassword, sMssqlServer, sMssqlDatabase, sOdbcVendorLib;
};

// A row with its placeholders filled in.
struct TDriverSettings {
  int iDbType = -1;
  bool bSetConnectionName = false;
  std::string sConnectionName;
  std::string sDriverName;
  std::string sGetDriverFunc;
  std::string sLibraryName;
  std::string sVendorLib;
  std::vector<std::string> aParams;
};

// false when iDbType has no row (0, 1 and 2 have one).
bool GDriverSettings(int iDbType, const TDriverValues& values, TDriverSettings& settings);

// Fills the placeholders of one template line.
std::string GExpandDriverTemplate(const std::string& sTemplate, const TDriverValues& values);
