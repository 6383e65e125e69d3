// The system configuration catalogue: conversions, special keys, the read filter check and the
// fallback to built-in values.

#include <regex>

#include "common/Globals.h"
#include "common/Password.h"
#include "config/ConfigKeys.h"
#include "config/KontoArten.h"
#include "config/SystemConfig.h"
#include "config/SystemConfigCatalogue.h"
#include "platform/datetime/DateTime.h"
#include "platform/sqlclient/SqlFaults.h"
#include "platform/text/Text.h"
#include "terminal/TermLeseFilter.h"
#include "tests/config/ConfigTestSupport.h"

namespace {

class CSystemConfigTest : public CConfigDbTest {
protected:
  void SetUp() override {
    CConfigDbTest::SetUp();
    SetNow(EncodeTime(1, 0, 0, 0));
    Exec("insert into PZTERMLESEFILTER(NR) values(3)");
    Exec("insert into PZTERMLESEFILTER(NR) values(9)");
  }
  void SetNow(TDateTime dtTime) {
    SetClock([dtTime] { return EncodeDate(2025, 3, 10) + dtTime; });
  }
  void Value(const std::string& sName, const std::string& sWert) {
    Exec("delete from CONFIG where NAME = '" + sName + "'");
    Exec("insert into CONFIG(NAME, WERT, BNR, DATUM) values('" + sName + "', '" + sWert + "', 0, " +
         IsoDay(2000, 1, 1) + ")");
  }
  // The keys without which the reading ends in the fallback.
  void TimeKeys() {
    for (const char* pszKey :
         {"STARTSYS1TIME", "STARTSYS2TIME", "LESERPTIME", "DBDOWNVON", "DBDOWNBIS", "TAGWECHSEL"}) {
      Value(pszKey, "02:00");
    }
    Value("STAMMLESEFILTER", "9");
  }
  bool FellBack() const { return Messages("Fehler beim Öffnen der Konfiguration") > 0; }
};

TEST_F(CSystemConfigTest, MissingTimeKeysEndInTheFallbackWithItsQuestion) {
  g_Qalmo.type = "MSSQLODBC";
  Value("SYSS", "7");
  Value("ORACLEINDEXTABLESPACE", "IDX2");
  GReadSystemConfig(false);

  EXPECT_EQ(Messages("Fehler beim Öffnen der Konfiguration"), 1) << MessageList();
  EXPECT_EQ(Messages("Soll eine Oracledatenbank benutzt werden?"), 1);
  EXPECT_EQ(Messages("Es wird eine MS-SQL-Datenbank benutzt."), 1);  // closed: not "Ja"
  EXPECT_EQ(g_Qalmo.type, "MSSQL");
  EXPECT_EQ(iConfDatabaseType, 0);
  const TSysConfig& c = g_SysConfig;
  EXPECT_EQ(c.STARTSYS1TIME, EncodeTime(2, 0, 0, 0));
  EXPECT_EQ(c.STARTSYS1NEXT, EncodeDate(2025, 3, 10) + EncodeTime(2, 0, 0, 0));
  EXPECT_EQ(c.LESERPTIME, EncodeTime(0, 0, 5, 0));
  EXPECT_EQ(c.TAGWECHSEL, EncodeTime(5, 0, 0, 0));
  EXPECT_EQ(g_Qalmo.lastusername, "PZMANAGER");
  EXPECT_EQ(c.SYSS, 0);
  EXPECT_EQ(c.AUSWL, 16);
  EXPECT_EQ(c.DINS, 11);
  EXPECT_EQ(c.FFVERSS, 9);
  EXPECT_EQ(c.DEFAULTBEEP, 1);
  EXPECT_EQ(c.PASSWORDLENGTH, 3);
  EXPECT_EQ(c.BACKUPDATUMVON, EncodeDate(2025, 3, 10));
  EXPECT_TRUE(c.SYSTRAY);
  EXPECT_EQ(c.ORACLEINDEXTABLESPACE, "IDX2");  // read before the failure: it stays
  EXPECT_EQ(g_pTermLeseFilter, nullptr);       // the failure came before its creation
  // The account types are resolved in every case.
  EXPECT_EQ(Messages("Konto mit der Kontoart KAPP muss definiert werden!"), 1);
  EXPECT_EQ(g_KontoArten.KAPP, -1);
}

TEST_F(CSystemConfigTest, FallbackAnsweredJaUsesOracle) {
  m_Shown.aAnswers = {6};
  GReadSystemConfig(false);
  EXPECT_EQ(g_Qalmo.type, "ORACLE");
  EXPECT_EQ(iConfDatabaseType, 1);
  EXPECT_EQ(Messages("Es wird eine MS-SQL-Datenbank benutzt."), 0);
}

struct TCatalogueCase {
  const char* pszKey;
  const char* pszWert;  // nullptr: no row
  TVariant vExpected;
};

TEST_F(CSystemConfigTest, ConversionRules) {
  const std::vector<TCatalogueCase> aCases = {
      {"TERMTIMEINTERVAL", "30", 23},
      {"MAXNRUPLOADS", "0", 1},
      {"UZAUSWSTART", nullptr, 1},
      {"UZTRANSPONDERTYPE", nullptr, 14},
      {"UZSTATIONID", " -12abc", -12},
      {"PASSWORDLENGTH", nullptr, 3},
      {"FPQUALIMAX", "abc", 85},
      {"FPQUALIMIN", nullptr, 70},
      {"BWKNICHTAUSBUCHEN", nullptr, true},
      {"SYSTRAY", "2", false},
      {"FEIERTAGEGESETZ", "1", true},
      {"NOLDAP", nullptr, true},
      {"DEFAULTBEEP", "7", 1},
      {"PASSWORDNORECYCLE", "5", true},
      {"EDITTAGE", "30.5", 30.5},
      {"MODEMTIME2", nullptr, TVariant::FromDateTime(0)},
      {"MODEMTIME1", "06:30", TVariant::FromDateTime(EncodeTime(6, 30, 0, 0))},
      {"JAHRESARBZBEGINN", "kein Datum", TVariant::FromDateTime(0)},
      {"BACKUPDATUMVON", "01.02.2024", TVariant::FromDateTime(EncodeDate(2024, 2, 1))},
      {"BACKUPDATUMBIS", "x", TVariant::FromDateTime(EncodeDate(2025, 3, 10))},
      {"NAME1", "Müller & Söhne", TVariant(Cp1252("Müller & Söhne"))},
  };
  TimeKeys();
  for (const TCatalogueCase& c : aCases) {
    if (c.pszWert) Value(c.pszKey, Cp1252(c.pszWert));
  }
  GReadSystemConfig(false);
  EXPECT_FALSE(FellBack()) << MessageList();
  for (const TCatalogueCase& c : aCases) {
    EXPECT_EQ(GSysConfigValue(c.pszKey), c.vExpected) << c.pszKey;
  }
}

TEST_F(CSystemConfigTest, SecondTableOfRules) {
  TimeKeys();
  Value("TERMTIMEINTERVAL", "-4");
  Value("NOLDAP", "1");
  Value("BWKNICHTAUSBUCHEN", "0");
  Value("EDITTAGE", "");
  Value("LDAPPASSWORD", GEncodeString("ldap-geheim", GPasswordKey(), 0));
  Value("PIDOCPATH", "/srv/docs/");
  Value("FINGERPRINTCASYS", "0");
  g_Qalmo.fingerprintcasys = true;
  g_Qalmo.type = "INFORMIX";
  GReadSystemConfig(false);
  EXPECT_FALSE(FellBack()) << MessageList();
  EXPECT_EQ(g_SysConfig.TERMTIMEINTERVAL, 0);
  EXPECT_FALSE(g_SysConfig.LDAPALLOWED);
  EXPECT_FALSE(g_SysConfig.BWKNICHTAUSBUCHEN);
  EXPECT_EQ(g_SysConfig.EDITTAGE, 365.0);
  EXPECT_EQ(g_SysConfig.LDAPPASSWORD, "ldap-geheim");
  EXPECT_EQ(g_Qalmo.documentspath, "/srv/docs/");
  EXPECT_FALSE(g_Qalmo.fingerprintcasys);
  EXPECT_EQ(g_Qalmo.type, "MSSQL");
  EXPECT_EQ(iConfDatabaseType, 0);
  EXPECT_EQ(g_sDbName, "velqor");  // DB_NAME() of the embedded database: its file's name
  ASSERT_NE(g_pTermLeseFilter, nullptr);
  EXPECT_FALSE(g_pTermLeseFilter->m_bLoad);
}

TEST_F(CSystemConfigTest, FingerprintOfBlanksLeavesTheSetting) {
  TimeKeys();
  Value("FINGERPRINTCASYS", "  ");
  g_Qalmo.fingerprintcasys = true;
  GReadSystemConfig(false);
  EXPECT_TRUE(g_Qalmo.fingerprintcasys);
}

TEST_F(CSystemConfigTest, UnconvertibleValuesEndInTheFallback) {
  for (const auto& [pszKey, pszWert] : {std::pair{"EDITTAGE", "30,5"}, {"TAGWECHSEL", "25:99"}}) {
    m_Shown.aShown.clear();
    TimeKeys();
    Value(pszKey, pszWert);
    GReadSystemConfig(false);
    EXPECT_TRUE(FellBack()) << pszKey;
    Exec(std::string("delete from CONFIG where NAME = '") + pszKey + "'");
  }
}

TEST_F(CSystemConfigTest, NextStartIsTodayOrTomorrow) {
  TimeKeys();
  SetNow(EncodeTime(3, 0, 0, 0));
  GReadSystemConfig(false);
  EXPECT_EQ(g_SysConfig.STARTSYS1NEXT, EncodeDate(2025, 3, 11) + EncodeTime(2, 0, 0, 0));
  SetNow(EncodeTime(1, 0, 0, 0));
  GReadSystemConfig(false);
  EXPECT_EQ(g_SysConfig.STARTSYS1NEXT, EncodeDate(2025, 3, 10) + EncodeTime(2, 0, 0, 0));
}

TEST_F(CSystemConfigTest, StammLeseFilterIsValidatedAgainstTheFilters) {
  struct TCase {
    const char* pszWert;
    int iExpected;
    std::vector<std::string> aStored;
  };
  const std::vector<TCase> aCases = {
      {"9", 9, {"9"}},  // a filter of that number: kept, nothing written
      {"0", 3, {"3"}},  // below 1: the smallest filter, stored from 01.01.2000
      {"150", 3, {"3"}},
      {"7", 3, {"3"}},  // no such filter
  };
  TimeKeys();
  for (const TCase& c : aCases) {
    Value("STAMMLESEFILTER", c.pszWert);
    GReadSystemConfig(false);
    EXPECT_EQ(g_SysConfig.STAMMLESEFILTER, c.iExpected) << c.pszWert;
    EXPECT_EQ(Column("select WERT from CONFIG where NAME = 'STAMMLESEFILTER' and DATUM = " +
                     IsoDay(2000, 1, 1)),
              c.aStored)
        << c.pszWert;
  }
  EXPECT_FALSE(FellBack()) << MessageList();

  Exec("delete from PZTERMLESEFILTER");
  Value("STAMMLESEFILTER", "5");
  GReadSystemConfig(false);
  EXPECT_EQ(g_SysConfig.STAMMLESEFILTER, 5);
  EXPECT_EQ(Messages("Es ist kein Lesefilter im System eingetragen."), 1) << MessageList();
}

TEST_F(CSystemConfigTest, AdminFlagAndDiagnosticWarning) {
  TimeKeys();
  Exec("insert into CONFIGADMIN(NAME, WERT, DELETED) values('NOSERVICEPASSWORD', '1', '0')");
  Value("TERMUPLOADIMMEDIATE", "1");
  GReadSystemConfig(false);
  EXPECT_TRUE(g_SysConfig.NOSERVICEPASSWORD);
  EXPECT_TRUE(g_SysConfig.TERMUPLOADIMMEDIATE);
  EXPECT_EQ(Messages("ACHTUNG! Die Option 'Beim Senden von Daten ans Terminal"), 1);

  // Without CONFIGADMIN the flag keeps its value and nothing is shown.
  Exec("drop table CONFIGADMIN");
  m_Shown.aShown.clear();
  Value("TERMUPLOADIMMEDIATE", "0");
  GReadSystemConfig(false);
  EXPECT_TRUE(g_SysConfig.NOSERVICEPASSWORD);
  EXPECT_FALSE(FellBack());
}

// The reading asks CONFIG once, naming every stored key in the order konfig lists them (the
// catalogue's), and CONFIGADMIN for its one key; the next start times are worked out, and the
// read filter's checks and DB_NAME() ask no key.
TEST_F(CSystemConfigTest, EveryStoredKeyIsAskedForInOneStatement) {
  TimeKeys();
  std::vector<std::string> aConfigReads, aAdminReads;
  SetSqlStatementWatch([&](const std::string& sSql) {
    if (sSql.rfind("select WERT from CONFIGADMIN ", 0) == 0) aAdminReads.push_back(sSql);
    if (sSql.rfind("select NAME, WERT from CONFIG ", 0) == 0) aConfigReads.push_back(sSql);
    if (sSql.rfind("select WERT from CONFIG ", 0) == 0) aConfigReads.push_back(sSql);
  });
  GReadSystemConfig(false);
  SetSqlStatementWatch({});
  EXPECT_FALSE(FellBack()) << MessageList();

  ASSERT_EQ(aConfigReads.size(), 1u);
  const std::string& sRead = aConfigReads[0];
  const size_t iList = sRead.find(" in (") + 5;
  std::vector<std::string> aAsked;
  const std::regex NAME("'([A-Z0-9]+)'");
  const std::string sList = sRead.substr(iList, sRead.find(')', iList) - iList);
  for (auto it = std::sregex_iterator(sList.begin(), sList.end(), NAME);
       it != std::sregex_iterator(); ++it)
    aAsked.push_back((*it)[1]);
  std::vector<std::string> aStored;
  for (const TConfigKeyInfo& key : GConfigKeys())
    if (!key.bAdmin) aStored.push_back(key.sName);
  EXPECT_EQ(aAsked, aStored);
  ASSERT_EQ(aAdminReads.size(), 1u);
  EXPECT_NE(aAdminReads[0].find("(NAME = 'NOSERVICEPASSWORD')"), std::string::npos)
      << aAdminReads[0];
}

// A CONFIG from before the DATUM history is read key by key as GConfigRead reads it there.
TEST_F(CSystemConfigTest, AConfigWithoutHistoryIsReadKeyByKey) {
  Exec("drop table CONFIG");
  Exec(
      "create table CONFIG (NAME varchar(30) not null, WERT varchar(2000), BNR numeric(10) "
      "not null default 0)");
  for (const char* pszKey :
       {"STARTSYS1TIME", "STARTSYS2TIME", "LESERPTIME", "DBDOWNVON", "DBDOWNBIS", "TAGWECHSEL"})
    Exec(std::string("insert into CONFIG(NAME, WERT) values('") + pszKey + "', '03:00')");
  Exec("insert into CONFIG(NAME, WERT) values('SYSS', '7')");
  Exec("insert into CONFIG(NAME, WERT) values('DBVERSION', '2.5.10')");
  GReadSystemConfig(false);
  EXPECT_FALSE(FellBack()) << MessageList();
  EXPECT_EQ(g_SysConfig.SYSS, 7);
  EXPECT_EQ(g_SysConfig.TAGWECHSEL, EncodeTime(3, 0, 0, 0));
}

TEST(SystemConfigCatalogue, EveryKeyIsReachableByItsName) {
  // 125 keys (FINGERPRINTCASYS lives in g_Qalmo) and the two next start times.
  EXPECT_EQ(GCatalogueKeys().size(), 127u);
  for (const TCatalogueKey& key : GCatalogueKeys()) {
    EXPECT_FALSE(GSysConfigValue(key.pszName).IsNull()) << key.pszName;
  }
  EXPECT_EQ(GSysConfigValue("oracleindextablespace"), TVariant("INDX"));
  EXPECT_FALSE(GSysConfigValue("FINGERPRINTCASYS").IsNull());
  EXPECT_TRUE(GSysConfigValue("GIBTESNICHT").IsNull());
}

}  // namespace
