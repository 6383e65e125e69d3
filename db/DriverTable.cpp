#include "db/DriverTable.h"

const std::vector<TDriverTemplate>& GDriverTable() {
  // clang-format off
  static const std::vector<TDriverTemplate> aTable = {
      {1, true, "Oracle (Core Lab)", "Oracle (Core Lab)", "getSQLDriverORA", "dbexpoda40.dll",
       "dbexpoda40.dll",
       {"BlobSize=-1", "DataBase={H}", "DriverName=Oracle Net (Core Lab)", "ErrorResourceFile=",
        "LocaleCode=0000", "Password={P}", "Oracle TransIsolation=ReadCommited", "RoleName=Normal",
        "User_Name={U}", "LongStrings=True", "EnableBCD=False", "InternalName=",
        "UseQuoteChar=False", "FetchAll=False", "CharLength=0", "TrimChar=true", "Charset=",
        "IntegerPrecision=9", "SmallIntPrecision=0"}},
      {2, false, "", "OpenOdbc", "getSQLDriverODBCW", "dbxoodbc.dll", "{V}",
       {"DataBase={H};coFldReadOnly=0;coTrimChar=1;coEnableBCD=0", "User_Name={U}", "Password={P}",
        "DriverName=OpenOdbc", "coTrimChar=1", "coFldReadOnly=0", "coEnableBCD=0"}},
      {0, false, "", "SQLServer", "getSQLDriverSQLServer", "dbexpsda40.dll", "sqloledb.dll",
       {"User_Name={U}", "Password={P}", "HostName={S}", "Database={D}", "DriverName=SQLServer",
        "EnableBCD=false", "FetchAll=False"}},
  };
  // clang-format on
  return aTable;
}

std::string GExpandDriverTemplate(const std::string& sTemplate, const TDriverValues& values) {
  std::string sResult;
  for (size_t i = 0; i < sTemplate.size(); ++i) {
    if (sTemplate[i] == '{' && i + 2 < sTemplate.size() && sTemplate[i + 2] == '}') {
      const std::string* pValue = nullptr;
      switch (sTemplate[i + 1]) {
        case 'H': pValue = &values.sHost; break;
        case 'U': pValue = &values.sUser; break;
        case 'P': pValue = &values.sPassword; break;
        case 'S': pValue = &values.sMssqlServer; break;
        case 'D': pValue = &values.sMssqlDatabase; break;
        case 'V': pValue = &values.sOdbcVendorLib; break;
        default: break;
      }
      if (pValue) {
        sResult += *pValue;
        i += 2;
        continue;
      }
    }
    sResult += sTemplate[i];
  }
  return sResult;
}

bool GDriverSettings(int iDbType, const TDriverValues& values, TDriverSettings& settings) {
  for (const TDriverTemplate& row : GDriverTable()) {
    if (row.iDbType != iDbType) continue;
    settings = TDriverSettings();
    settings.iDbType = iDbType;
    settings.bSetConnectionName = row.bSetConnectionName;
    settings.sConnectionName = row.pszConnectionName;
    settings.sDriverName = row.pszDriverName;
    settings.sGetDriverFunc = row.pszGetDriverFunc;
    settings.sLibraryName = row.pszLibraryName;
    settings.sVendorLib = GExpandDriverTemplate(row.pszVendorLib, values);
    for (const char* pszLine : row.aParamTemplates)
      settings.aParams.push_back(GExpandDriverTemplate(pszLine, values));
    return true;
  }
  return false;
}
