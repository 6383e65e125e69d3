// qalmo.ini: defaults, the sectioned file, the written file, the migration of older files.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "common/Globals.h"
#include "common/Host.h"
#include "common/Password.h"
#include "config/Settings.h"
#include "platform/errors/Errors.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/OdbcDataSource.h"
#include "platform/text/Text.h"
#include "tests/config/ConfigTestSupport.h"

namespace {

using CSettingsTest = CConfigTest;

TEST_F(CSettingsTest, NoFileAndNoTerminalTakesThePromptDefaultsWithoutBlocking) {
  GLoadSettings();

  EXPECT_EQ(g_Qalmo.type, "MSSQL");
  EXPECT_EQ(iConfDatabaseType, 0);
  EXPECT_EQ(g_Qalmo.host, "");  // SQL Server needs no host, so none is asked
  EXPECT_EQ(g_Qalmo.user, "SYSDBA");
  EXPECT_EQ(g_Qalmo.pw, GDefaultPassword());
  EXPECT_EQ(g_Qalmo.mssqlserver, "localhost");
  EXPECT_EQ(g_Qalmo.mssqldatabase, "Orvex");
  EXPECT_EQ(Messages("Unbekannter Datenbanktyp"), 0) << MessageList();

  const TIniFile ini(QALMO_INI);
  EXPECT_EQ(ini.ReadString("db", "type", "?"), "MSSQL");
  EXPECT_EQ(ini.ReadString("db", "pw", "?"), "");
  EXPECT_EQ(ini.ReadString("db", "pwhex", ""),
            GTextToHex(GEncodeString(GDefaultPassword(), GPasswordKey(), GXorChars("SYSDBA"))));
  EXPECT_EQ(FileMode(QALMO_INI), 0600);
}

TEST_F(CSettingsTest, OracleWithoutHostAsksForTheHostAndKeepsItsDefault) {
  WriteFile("qalmo.ini", "[db]\r\ntype=oracle\r\n");
  GLoadSettings();
  EXPECT_EQ(g_Qalmo.type, "ORACLE");
  EXPECT_EQ(iConfDatabaseType, 1);
  EXPECT_EQ(g_Qalmo.host, "Servername:C:\\Programme\\QRN-Qalmo\\Database\\wks_pz.fdb");
  EXPECT_EQ(TIniFile(QALMO_INI).ReadString("db", "host", ""), g_Qalmo.host);
}

TEST_F(CSettingsTest, TypedAnswerIsStoredUpperCased) {
  TypeAhead("mssqlodbc\rMYDSN\r");
  GLoadSettings();
  EXPECT_EQ(g_Qalmo.type, "MSSQLODBC");
  EXPECT_EQ(iConfDatabaseType, 2);
  EXPECT_EQ(g_Qalmo.host, "MYDSN");
  EXPECT_EQ(TIniFile(QALMO_INI).ReadString("db", "type", ""), "MSSQLODBC");
}

TEST_F(CSettingsTest, UnknownTypedTypeIsReportedAndStartUpGoesOn) {
  TypeAhead("informix\rORCL\r");  // the number stays 1 (Oracle), so the host is asked too
  iConfDatabaseType = 1;
  GLoadSettings();
  EXPECT_EQ(g_Qalmo.type, "INFORMIX");
  EXPECT_EQ(iConfDatabaseType, 1);
  EXPECT_EQ(Messages("Unbekannter Datenbanktyp, Programm kann nicht gestartet werden!"), 1);
}

struct TKeyCase {
  const char* pszName;
  std::string sFile;  // qalmo.ini (UTF-8, converted to 1252)
  std::function<bool()> fnCheck;
};

TEST_F(CSettingsTest, SectionedFileKeys) {
  const std::string sKey = GPasswordKey();
  const std::vector<TKeyCase> aCases = {
      {"type mssqldbx", "[db]\ntype=mssqldbx\n",
       [] { return g_Qalmo.type == "MSSQLDBX" && iConfDatabaseType == 0; }},
      {"type informix leaves the number", "[db]\ntype=informix\n",
       [] { return g_Qalmo.type == "INFORMIX" && iConfDatabaseType == 7; }},
      {"no pw, no pwhex: the decoded default", "[db]\ntype=MSSQL\n",
       [&] { return g_Qalmo.pw == GDecodeString(GDefaultPassword(), sKey, 0); }},
      {"pw decoded with number 0",
       "[db]\ntype=MSSQL\npw=" + GEncodeString("geheim", sKey, 0) + "\n",
       [] { return g_Qalmo.pw == "geheim"; }},
      {"dbalias gives mssqlserver and mssqldatabase", "[db]\nTYPE=MSSQL\nDBAlias=Alias\n",
       [] { return g_Qalmo.mssqlserver == "Alias" && g_Qalmo.mssqldatabase == "Alias"; }},
      {"no dbalias: Orvex", "[db]\ntype=MSSQL\n",
       [] { return g_Qalmo.mssqlserver == "Orvex" && g_Qalmo.mssqldatabase == "Orvex"; }},
      {"serialtype 4 gives serialoffset 13", "[db]\ntype=MSSQL\n[qalmo]\nserialtype=4\n",
       [] { return g_Qalmo.serialoffset == 13; }},
      {"serialtype 1 with serialoffset",
       "[db]\ntype=MSSQL\n[qalmo]\nserialtype=1\nserialoffset=7\n",
       [] { return g_Qalmo.serialoffset == 7; }},
      {"flags and integers",
       "[db]\ntype=MSSQL\n[qalmo]\ndiagnosemodus=2\nemailport=587\nnologfiles=0\n",
       [] { return g_Qalmo.diagnosemodus && g_Qalmo.emailport == 587 && !g_Qalmo.nologfiles; }},
      {"emailpassword between quotes",
       "[db]\ntype=MSSQL\n[qalmo]\nemailpassword=\"" + GEncodeString("m@il pw", sKey, 0) + "\"\n",
       [] { return g_Qalmo.emailpassword == "m@il pw"; }},
      {"new keys of section db", "[db]\ntype=MSSQL\nclient=sqlite\nmssqldriver=ODBC Driver 18\n",
       [] {
         return g_Qalmo.client == "sqlite" && g_Qalmo.mssqldriver == "ODBC Driver 18" &&
                g_Qalmo.oracledriver == TQalmoSettings().oracledriver;
       }},
      {"truckerdb and umlauts", "[db]\ntype=MSSQL\n[truckerdb]\neurosenddir=/srv/Grüße/\n",
       [] { return g_Qalmo.eurosenddir == Cp1252("/srv/Grüße/"); }},
      {"defaults of untouched keys", "[db]\ntype=MSSQL\n",
       [] {
         return g_Qalmo.officeinterface == 1 && g_Qalmo.serialcomport == "COM2" &&
                g_Qalmo.serialtimeout == 8 && g_Qalmo.cacheconfigdb &&
                g_Qalmo.documentspath == "Documents/" && !g_Qalmo.distributor.empty();
       }},
  };
  for (const TKeyCase& c : aCases) {
    g_Qalmo = TQalmoSettings();
    iConfDatabaseType = 7;
    WriteFile("qalmo.ini", Cp1252(c.sFile));
    GLoadSettings();
    EXPECT_TRUE(c.fnCheck()) << c.pszName;
  }
  EXPECT_TRUE(m_Shown.aShown.empty()) << MessageList();
}

TEST_F(CSettingsTest, PasswordAndUserNameWithHighBytesRoundTripThroughPwhex) {
  // Three characters above 127: an odd count, so the user-name number is negative.
  const std::string sUser = Cp1252("Jürgen Größ");
  ASSERT_LT(GXorChars(sUser), 0);
  g_Qalmo.type = "MSSQL";
  g_Qalmo.user = sUser;
  g_Qalmo.pw = Cp1252("Pässwört€1");
  g_Qalmo.emailpassword = Cp1252("Mäil\"pw");
  GSaveSettings();

  const TIniFile ini(QALMO_INI);
  const std::string sHex = ini.ReadString("db", "pwhex", "");
  EXPECT_EQ(ini.ReadString("db", "pw", "?"), "");
  EXPECT_EQ(sHex, GTextToHex(GEncodeString(g_Qalmo.pw, GPasswordKey(), GXorChars(sUser))));
  EXPECT_EQ(FileText(QALMO_INI).find(g_Qalmo.pw), std::string::npos);

  g_Qalmo = TQalmoSettings();
  GLoadSettings();
  EXPECT_EQ(g_Qalmo.user, sUser);
  EXPECT_EQ(g_Qalmo.pw, Cp1252("Pässwört€1"));
  EXPECT_EQ(g_Qalmo.emailpassword, Cp1252("Mäil\"pw"));
}

// A new file is owner-only (line 62 above); a rewritten one keeps the mode its owner gave it.
TEST_F(CSettingsTest, RewriteKeepsUnknownKeysAndTheFilesMode) {
  WriteFile("Qalmo.ini",
            "; Kommentar\r\n[db]\r\ntype=mssql\r\nclient=sqlite\r\nDateTimeFormat=yyyy\r\n"
            "[eigene]\r\nschluessel=wert\r\n");
  chmod("Qalmo.ini", 0644);
  GLoadSettings();
  g_Qalmo.host = "neu";
  GSaveSettings();

  ASSERT_FALSE(std::filesystem::exists("qalmo.ini"));  // written under the existing name
  const std::string sText = FileText("Qalmo.ini");
  EXPECT_NE(sText.find("; Kommentar\r\n"), std::string::npos);
  EXPECT_NE(sText.find("client=sqlite\r\n"), std::string::npos);
  EXPECT_NE(sText.find("DateTimeFormat=yyyy\r\n"), std::string::npos);
  EXPECT_NE(sText.find("[eigene]\r\nschluessel=wert\r\n"), std::string::npos);
  EXPECT_NE(sText.find("host=neu\r\n"), std::string::npos);
  EXPECT_NE(sText.find("type=MSSQL\r\n"), std::string::npos);
  EXPECT_EQ(FileMode("Qalmo.ini"), 0644);
}

TEST(SettingsHexText, Table) {
  EXPECT_EQ(GTextToHex(""), "");
  EXPECT_EQ(GTextToHex(std::string("A\xFF\x01", 3)), "41FF01");
  EXPECT_EQ(GTextToHex(std::string(200, 'a')), GTextToHex(std::string(127, 'a')));
  EXPECT_EQ(GTextToHex(std::string(200, 'a')).size(), 254u);
  EXPECT_EQ(GHexToText("41ff01"), std::string("A\xFF\x01", 3));
  EXPECT_EQ(GHexToText("4100420"), "AB");  // the pair 00 and a last lone 0 give nothing
  EXPECT_EQ(GHexToText("414"), "A\x04");
  EXPECT_THROW(GHexToText("4G"), EConvertError);
}

// A mistyped pwhex costs only the password: reported with the file, the password taken from pw
// (here the built-in default), every other key read; a rewrite leaves pw and pwhex as they are.
TEST_F(CSettingsTest, BadPwhexIsReportedAndLeavesTheRemainingKeys) {
  WriteFile(
      "qalmo.ini",
      "[db]\r\ntype=MSSQL\r\npwhex=ZZ\r\nhost=h\r\nclient=sqlite\r\n[qalmo]\r\nemailport=1\r\n");
  GLoadSettings();
  EXPECT_EQ(Messages("Der Schlüssel 'pwhex' im Abschnitt [db] der Konfigurationsdatei '"), 1)
      << MessageList();
  EXPECT_EQ(Messages("'ZZ' ist kein gültiger Hexadezimalwert"), 1) << MessageList();
  EXPECT_EQ(g_Qalmo.host, "h");
  EXPECT_EQ(g_Qalmo.client, "sqlite");
  EXPECT_EQ(g_Qalmo.emailport, 1);
  EXPECT_EQ(g_Qalmo.pw, GDecodeString(GDefaultPassword(), GPasswordKey(), 0));
  g_Qalmo.host = "neu";
  GSaveSettings();
  const std::string sText = FileText("qalmo.ini");
  EXPECT_NE(sText.find("pwhex=ZZ\r\n"), std::string::npos) << sText;
  EXPECT_NE(sText.find("host=neu\r\n"), std::string::npos) << sText;
}

TEST_F(CSettingsTest, LegacyLineFileIsMigratedWithWserverAndQalmodb) {
  std::string sLegacy;
  const char* aLines[40] = {};
  aLines[3] = "lastuser";
  aLines[4] = "altuser";
  aLines[5] = "altpw";
  aLines[7] = "/ausl";
  aLines[21] = " 3";
  aLines[23] = "Bilder/";
  aLines[25] = "4x";
  aLines[33] = "COM1";
  aLines[38] = "100";
  aLines[39] = "-2";
  aLines[13] = "5";
  for (int i = 1; i <= 39; ++i) sLegacy += std::string(aLines[i] ? aLines[i] : "") + "\r\n";
  WriteFile("qalmo.ini", sLegacy);
  chmod("qalmo.ini", 0600);
  std::filesystem::create_directory(Dir() + "/_private");
  WriteFile(Dir() + "/_private/wserver.ini", "[db]\r\ntype=oracle\r\nhost=ORCL\r\nuser=wuser\r\n");
  WriteFile("qalmodb.ini", "[DB]\r\nuser=dbuser\r\n");
  g_Qalmo.serverx = 9;

  GLoadSettings();

  EXPECT_EQ(g_Qalmo.lastusername, "lastuser");
  EXPECT_EQ(g_Qalmo.user, "dbuser");
  EXPECT_EQ(g_Qalmo.pw, "altpw");
  EXPECT_EQ(g_Qalmo.auslpath, "/ausl");
  EXPECT_EQ(g_Qalmo.serverx, 9);  // an empty line 12 is not taken
  EXPECT_EQ(g_Qalmo.servery, 5);
  EXPECT_TRUE(g_Qalmo.diagnosemodus);
  EXPECT_EQ(g_Qalmo.picturepath, "Bilder/");
  EXPECT_EQ(g_Qalmo.tserverstate, 4);
  EXPECT_EQ(g_Qalmo.serialcomport, "COM1");
  EXPECT_EQ(g_Qalmo.serialbaudrate, "9600");
  EXPECT_EQ(g_Qalmo.serialtimeout, 30);
  EXPECT_EQ(g_Qalmo.serialtype, -2);
  EXPECT_EQ(g_Qalmo.type, "ORACLE");
  EXPECT_EQ(iConfDatabaseType, 1);
  EXPECT_EQ(g_Qalmo.host, "ORCL");
  EXPECT_FALSE(std::filesystem::exists("qalmodb.ini"));
  EXPECT_EQ(FileText("qalmo.ini.bak"), sLegacy);
  EXPECT_EQ(FileText("qalmodb.ini.bak"), "[DB]\r\nuser=dbuser\r\n");

  const TIniFile ini(QALMO_INI);
  EXPECT_EQ(ini.ReadString("db", "user", ""), "dbuser");
  EXPECT_EQ(ini.ReadString("db", "mssqlserver", ""), "localhost");
  EXPECT_EQ(ini.ReadString("db", "mssqldatabase", ""), "Orvex");
  EXPECT_EQ(ini.ReadString("qalmo", "auslpath", ""), "/ausl");
  EXPECT_EQ(FileMode(QALMO_INI), 0600);
  g_Qalmo = TQalmoSettings();
  GLoadSettings();
  EXPECT_EQ(g_Qalmo.pw, "altpw");
}

TEST_F(CSettingsTest, LegacyServerLinesAreTakenAtTheEndOfTheFile) {
  WriteFile("qalmo.ini", "1\r\n2\r\nuser3\r\n");
  g_Qalmo.serverx = 9;
  g_Qalmo.servery = 9;
  GLoadSettings();
  EXPECT_EQ(g_Qalmo.lastusername, "user3");
  EXPECT_EQ(g_Qalmo.serverx, 0);
  EXPECT_EQ(g_Qalmo.servery, 0);
  EXPECT_EQ(g_Qalmo.serialtimeout, 8);
}

// A file that is there but whose text cannot be taken is never replaced: start-up ends.
TEST_F(CSettingsTest, UnreadableFilesAreReportedAndNeverReplaced) {
  const std::string sIni = "[db]\r\ntype=MSSQL\r\npwhex=41\r\nmssqldatabase=Orvex2\r\n";
  struct TCase {
    const char* pszName;
    std::function<void()> make;
    std::function<std::string()> content;
    const char* pszAdvice;
  };
  const std::string sUtf16 = std::string("\xFF\xFE[\0d\0b\0]\0\r\0\n\0", 14);
  const TCase aCases[] = {
      {"no right to read",
       [&] {
         WriteFile("qalmo.ini", sIni);
         chmod("qalmo.ini", 0);
       },
       [] {
         chmod("qalmo.ini", 0600);
         return FileText("qalmo.ini");
       },
       "Lese- und Schreibrecht"},
      {"a directory of that name", [] { std::filesystem::create_directory("qalmo.ini"); },
       [] { return std::string(std::filesystem::is_directory("qalmo.ini") ? "dir" : "?"); },
       "als gewöhnliche Textdatei ablegen"},
      {"UTF-16", [&] { WriteFile("qalmo.ini", sUtf16); }, [] { return FileText("qalmo.ini"); },
       "UTF-8 speichern"},
  };
  const std::string aExpected[] = {sIni, "dir", sUtf16};
  for (size_t i = 0; i < std::size(aCases); ++i) {
    const TCase& c = aCases[i];
    if (i == 0 && geteuid() == 0) continue;  // root reads every file (the console test covers it)
    std::filesystem::remove_all("qalmo.ini");
    const std::string sNamed =
        std::filesystem::current_path().string() + "/qalmo.ini' kann nicht gelesen werden";
    const int iNamed = Messages(sNamed);
    const int iAdvised = Messages(c.pszAdvice);
    c.make();
    EXPECT_THROW(GLoadSettings(), EInOutError) << c.pszName;
    EXPECT_EQ(c.content(), aExpected[i]) << c.pszName;
    EXPECT_EQ(Messages(sNamed) - iNamed, 1) << c.pszName << MessageList();
    EXPECT_EQ(Messages(c.pszAdvice) - iAdvised, 1) << c.pszName << MessageList();
  }
  std::filesystem::remove_all("qalmo.ini");
}

// Section names count without regard to case, and a UTF-8 byte order mark is skipped: such a
// file is read as sectioned, not migrated, and a rewrite adds no second [db].
TEST_F(CSettingsTest, TheDbSectionIsFoundInAnyCaseAndAfterAByteOrderMark) {
  const std::pair<const char*, std::string> aCases[] = {
      {"upper case", "[DB]\r\ntype=MSSQL\r\nuser=u1\r\nmssqldatabase=demo.db\r\nfoo=1\r\n"},
      {"blanks and mixed case",
       " [ Db ]\ntype=oracle\nhost=H\nuser=u1\nmssqldatabase=demo.db\nfoo=1\n"},
      {"UTF-8 mark",
       "\xEF\xBB\xBF[db]\r\ntype=MSSQL\r\nuser=u1\r\nmssqldatabase=demo.db\r\nfoo=1\r\n"},
  };
  for (const auto& [pszName, sText] : aCases) {
    g_Qalmo = TQalmoSettings();
    WriteFile("qalmo.ini", sText);
    GLoadSettings();
    EXPECT_EQ(g_Qalmo.user, "u1") << pszName;
    EXPECT_EQ(g_Qalmo.mssqldatabase, "demo.db") << pszName;
    EXPECT_FALSE(std::filesystem::exists("qalmo.ini.bak")) << pszName;

    GSaveSettings();
    const std::string sWritten = FileText("qalmo.ini");
    EXPECT_EQ(LowerCase(sWritten).find("[db]"), LowerCase(sWritten).rfind("[db]"))
        << pszName << "\n"
        << sWritten;
    EXPECT_NE(sWritten.find("foo=1"), std::string::npos) << pszName;
    EXPECT_EQ(sWritten.rfind("\xEF\xBB\xBF", 0) == 0, sText.rfind("\xEF\xBB\xBF", 0) == 0)
        << pszName;
  }
}

// A migration keeps the former file beside the new one; an earlier kept file is not replaced.
TEST_F(CSettingsTest, MigrationKeepsTheFormerFile) {
  const std::string sLegacy = "1\r\n2\r\nuser3\r\nalt\r\n";
  const std::string sGarbage = std::string(
      "\x7F"
      "ELF\0\x01garbage=1\r\nnot a settings file",
      34);
  WriteFile("qalmo.ini", sLegacy);
  GLoadSettings();
  EXPECT_EQ(FileText("qalmo.ini.bak"), sLegacy);
  EXPECT_EQ(g_Qalmo.lastusername, "user3");

  WriteFile("qalmo.ini", sGarbage);
  GLoadSettings();
  EXPECT_EQ(FileText("qalmo.ini.bak"), sLegacy);
  EXPECT_EQ(FileText("qalmo.ini.bak2"), sGarbage);
  EXPECT_TRUE(TIniFile(QALMO_INI).SectionExists("db"));
}

// A rewrite that was killed left its temporary file; the next start removes it.
TEST_F(CSettingsTest, TemporaryFilesOfAKilledRewriteAreRemovedAtStart) {
  WriteFile("qalmo.ini", "[db]\r\ntype=MSSQL\r\n");
  WriteFile(".qalmo.ini.tmp9aZ0bY", std::string(1 << 20, 'x'));
  const timespec old[2] = {{0, UTIME_OMIT}, {time(nullptr) - 3600, 0}};
  utimensat(AT_FDCWD, ".qalmo.ini.tmp9aZ0bY", old, 0);
  GLoadSettings();
  EXPECT_FALSE(std::filesystem::exists(".qalmo.ini.tmp9aZ0bY"));
  EXPECT_EQ(FileText("qalmo.ini"), "[db]\r\ntype=MSSQL\r\n");
}

TEST_F(CSettingsTest, OdbcDataSourceFollowsTheFile) {
  const std::string sOdbcDir = Dir() + "/odbc";
  std::filesystem::create_directory(sOdbcDir);
  WriteFile(sOdbcDir + "/odbc.ini", "");
  WriteFile(sOdbcDir + "/odbcinst.ini", "");
  setenv("ODBCSYSINI", sOdbcDir.c_str(), 1);
  setenv("ODBCINI", (sOdbcDir + "/user-odbc.ini").c_str(), 1);

  WriteFile("qalmo.ini",
            "[db]\r\ntype=MSSQLODBC\r\nhost=VELQOR\r\nserver=sql01\r\ndatabase=zeit\r\n");
  GLoadSettings();
  EXPECT_EQ(ReadOdbcDataSourceValue("VELQOR", "Server"), "sql01");
  EXPECT_EQ(ReadOdbcDataSourceValue("VELQOR", "Database"), "zeit");

  WriteFile("qalmo.ini",
            "[db]\r\ntype=ORACLE\r\nhost=ORA\r\nservername=ora01\r\ndsn=d\r\nuserid=u\r\n");
  GLoadSettings();
  EXPECT_EQ(ReadOdbcDataSourceValue("ORA", "ServerName"), "ora01");
  EXPECT_EQ(ReadOdbcDataSourceValue("ORA", "UserId"), "u");

  // Without server and servername nothing is written; a name that would break the section
  // header is refused.
  WriteFile("qalmo.ini", "[db]\r\ntype=MSSQLODBC\r\nhost=LEER\r\ndatabase=x\r\n");
  GLoadSettings();
  WriteFile("qalmo.ini", "[db]\r\ntype=MSSQLODBC\r\nhost=X]\r\nserver=s\r\n");
  GLoadSettings();
  const std::string sOdbcIni = FileText(sOdbcDir + "/odbc.ini");
  EXPECT_EQ(sOdbcIni.find("[LEER]"), std::string::npos);
  EXPECT_EQ(sOdbcIni.find("X]"), std::string::npos);
  unsetenv("ODBCSYSINI");
  unsetenv("ODBCINI");
}

}  // namespace
