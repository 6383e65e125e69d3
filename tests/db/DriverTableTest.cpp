// The driver table's settings, and how they become a client connection on Linux.

#include <gtest/gtest.h>

#include <algorithm>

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

// The value of the one parameter line with that key ("" and a failure when there is none or
// more than one): dbExpress drivers read their settings by key.
std::string ParamValue(const TDriverSettings& settings, const std::string& sKey) {
  std::string sValue;
  int iLines = 0;
  for (const std::string& sLine : settings.aParams) {
    if (sLine.rfind(sKey + "=", 0) != 0) continue;
    sValue = sLine.substr(sKey.size() + 1);
    ++iLines;
  }
  EXPECT_EQ(iLines, 1) << sKey;
  return sValue;
}

}  // namespace

// What the connection relies on: each type's driver finds the login and the database under the
// keys it reads, and the client that really connects on Linux goes to the same database with
// the same login (the host for Oracle and for an ODBC data source; server and database for SQL
// Server, whose host is not used).
TEST(DriverTable, EachTypeLeadsItsDriverAndItsClientToTheSameDatabase) {
  const TQalmoSettings saved = g_Qalmo;
  g_Qalmo.client = "odbc";
  g_Qalmo.mssqlserver = DRIVER_VALUES.sMssqlServer;
  g_Qalmo.mssqldatabase = DRIVER_VALUES.sMssqlDatabase;
  g_Qalmo.mssqldriver = "FreeTDS";
  g_Qalmo.oracledriver = "Oracle ODBC";
  struct {
    int iDbType;
    const char* pszDriverName;
    std::vector<std::pair<std::string, std::string>> aDatabaseKeys;  // key, value
    const char* pszDataSource;    // the client's data source, or ""
    const char* pszClientTarget;  // in the client's connection string, or ""
  } aCases[] = {
      {1, "Oracle (Core Lab)", {{"DataBase", "HOST"}}, "", "DBQ=HOST;"},
      {2,
       "OpenOdbc",
       {{"DataBase", "HOST;coFldReadOnly=0;coTrimChar=1;coEnableBCD=0"}},
       "HOST",
       ""},
      {0,
       "SQLServer",
       {{"HostName", "SERVER\\INST"}, {"Database", "DBNAME"}},
       "",
       "Server=SERVER\\INST;Database=DBNAME;"},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.iDbType);
    const TDriverSettings s = SettingsOf(c.iDbType);
    EXPECT_EQ(s.sDriverName, c.pszDriverName);
    EXPECT_EQ(ParamValue(s, "User_Name"), "USER");
    EXPECT_EQ(ParamValue(s, "Password"), "PW");
    for (const auto& [sKey, sValue] : c.aDatabaseKeys) EXPECT_EQ(ParamValue(s, sKey), sValue);
    const bool bHostUsed =
        std::any_of(s.aParams.begin(), s.aParams.end(), [](const std::string& sLine) {
          return sLine.find(DRIVER_VALUES.sHost) != std::string::npos;
        });
    EXPECT_EQ(bHostUsed, c.iDbType != 0);

    const TSqlConnectParams client =
        GClientParams(c.iDbType, DRIVER_VALUES.sHost, DRIVER_VALUES.sUser, DRIVER_VALUES.sPassword);
    EXPECT_EQ(client.sClient, "odbc");
    EXPECT_EQ(client.sDataSource, c.pszDataSource);
    if (*c.pszClientTarget) {
      EXPECT_NE(client.sConnectionString.find(c.pszClientTarget), std::string::npos)
          << client.sConnectionString;
      EXPECT_NE(client.sConnectionString.find("UID=USER;PWD=PW;"), std::string::npos)
          << client.sConnectionString;
    } else {
      EXPECT_EQ(client.sUser, "USER");
      EXPECT_EQ(client.sPassword, "PW");
    }
  }
  // Only an ODBC data source goes through the vendor library the caller names.
  EXPECT_EQ(SettingsOf(2).sVendorLib, DRIVER_VALUES.sOdbcVendorLib);
  g_Qalmo = saved;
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
