// The driver table as data, and how its settings become a client connection on Linux.

#include <gtest/gtest.h>

#include "common/Globals.h"
#include "db/ClientParams.h"
#include "db/DriverTable.h"

namespace {

const TDriverValues DRIVER_VALUES{"HOST", "USER", "PW", "SERVER\\INST", "DBNAME", "ODBC32.DLL"};

TDriverSettings SettingsOf(int iDbType) {
  TDriverSettings settings;
  EXPECT_TRUE(GDriverSettings(iDbType, DRIVER_VALUES, settings));
  return settings;
}

}  // namespace

TEST(DriverTable, RowsOfTheThreeTypes) {
  // clang-format off
  struct {
    int iDbType;
    bool bSetConnectionName;
    const char *pszConnectionName, *pszDriverName, *pszGetDriverFunc, *pszLibraryName, *pszVendorLib;
    std::vector<std::string> aParams;
  } aRows[] = {
      {1, true, "Oracle (Core Lab)", "Oracle (Core Lab)", "getSQLDriverORA", "dbexpoda40.dll", "dbexpoda40.dll",
       {"BlobSize=-1", "DataBase=HOST", "DriverName=Oracle Net (Core Lab)", "ErrorResourceFile=",
        "LocaleCode=0000", "Password=PW", "Oracle TransIsolation=ReadCommited", "RoleName=Normal",
        "User_Name=USER", "LongStrings=True", "EnableBCD=False", "InternalName=",
        "UseQuoteChar=False", "FetchAll=False", "CharLength=0", "TrimChar=true", "Charset=",
        "IntegerPrecision=9", "SmallIntPrecision=0"}},
      {2, false, "", "OpenOdbc", "getSQLDriverODBCW", "dbxoodbc.dll", "ODBC32.DLL",
       {"DataBase=HOST;coFldReadOnly=0;coTrimChar=1;coEnableBCD=0", "User_Name=USER", "Password=PW",
        "DriverName=OpenOdbc", "coTrimChar=1", "coFldReadOnly=0", "coEnableBCD=0"}},
      {0, false, "", "SQLServer", "getSQLDriverSQLServer", "dbexpsda40.dll", "sqloledb.dll",
       {"User_Name=USER", "Password=PW", "HostName=SERVER\\INST", "Database=DBNAME",
        "DriverName=SQLServer", "EnableBCD=false", "FetchAll=False"}},
  };
  // clang-format on
  for (const auto& row : aRows) {
    SCOPED_TRACE(row.iDbType);
    const TDriverSettings s = SettingsOf(row.iDbType);
    EXPECT_EQ(s.bSetConnectionName, row.bSetConnectionName);
    if (row.bSetConnectionName) {
      EXPECT_EQ(s.sConnectionName, row.pszConnectionName);
    }
    EXPECT_EQ(s.sDriverName, row.pszDriverName);
    EXPECT_EQ(s.sGetDriverFunc, row.pszGetDriverFunc);
    EXPECT_EQ(s.sLibraryName, row.pszLibraryName);
    EXPECT_EQ(s.sVendorLib, row.pszVendorLib);
    EXPECT_EQ(s.aParams, row.aParams);
  }
}

TEST(DriverTable, UnknownTypesHaveNoRow) {
  TDriverSettings settings;
  for (int iType : {-1, 3, 4, 99})
    EXPECT_FALSE(GDriverSettings(iType, DRIVER_VALUES, settings)) << iType;
}

TEST(DriverTable, PlaceholdersAreFilledOncePerTemplate) {
  const TDriverValues values{"{P}", "{U}", "p{H}w", "", "", ""};
  EXPECT_EQ(GExpandDriverTemplate("DataBase={H};Password={P};{X}", values),
            "DataBase={P};Password=p{H}w;{X}");
}

TEST(ClientParams, ChosenByClientAndType) {
  const TQalmoSettings saved = g_Qalmo;
  g_Qalmo.mssqlserver = "db1\\SQLEXPRESS";
  g_Qalmo.mssqldatabase = "Orvex";
  g_Qalmo.mssqldriver = "FreeTDS";
  g_Qalmo.oracledriver = "Oracle 19 ODBC driver";

  g_Qalmo.client = "odbc";
  TSqlConnectParams p = GClientParams(2, "VELQOR", "sa", "secret");
  EXPECT_EQ(p.sClient, "odbc");
  EXPECT_EQ(p.sDataSource, "VELQOR");
  EXPECT_EQ(p.sConnectionString, "");
  EXPECT_EQ(p.sUser, "sa");
  EXPECT_EQ(p.sPassword, "secret");
  EXPECT_GT(p.iLoginTimeoutSeconds, 0);

  p = GClientParams(0, "ignored", "sa", "se;cret}");
  EXPECT_EQ(
      p.sConnectionString,
      "Driver=FreeTDS;Server=db1\\SQLEXPRESS;Database=Orvex;UID=sa;PWD={se;cret}}};TDS_Version=7.4;");

  p = GClientParams(1, "ORCL", "scott", "tiger");
  EXPECT_EQ(p.sConnectionString, "Driver=Oracle 19 ODBC driver;DBQ=ORCL;UID=scott;PWD=tiger;");

  g_Qalmo.client = "sqlite";
  p = GClientParams(0, "ignored", "sa", "x");
  EXPECT_EQ(p.sClient, "sqlite");
  EXPECT_EQ(p.sDatabaseFile, "Orvex");
  g_Qalmo = saved;
}

TEST(ClientParams, OdbcValuesCannotAddAttributes) {
  struct {
    const char* pszValue;
    const char* pszExpected;
  } aCases[] = {
      {"plain", "plain"},         {"", ""},          {"a;UID=root", "{a;UID=root}"},
      {"x}y", "{x}}y}"},          {"{z}", "{{z}}}"}, {" blank", "{ blank}"},
      {"mid blank", "mid blank"},
  };
  for (const auto& c : aCases)
    EXPECT_EQ(GOdbcConnectValue(c.pszValue), c.pszExpected) << c.pszValue;
}
