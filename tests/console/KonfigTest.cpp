// konfig, run for real on a demo database made by dbinit: listing, reading on a day, the
// history, changing through GConfigWrite's questions (answered by --yes or at a terminal)
// with the audit row, and what it refuses: unknown names, values of the wrong kind, a user
// without the right, a bad command line, a database that cannot be reached.

#include "tests/console/ConsoleFixture.h"

#include "common/Password.h"
#include "config/ConfigKeys.h"
#include "console/konfig/KonfigOptions.h"
#include "platform/text/Text.h"
#include "schema/DbInit.h"

namespace {

const TEnvironment ADMIN_PASSWORD = {{"VELQOR_USER_PASSWORD", DBINIT_DEFAULT_ADMIN_PASSWORD}};

class CKonfigTest : public CConsoleTest {
protected:
  TRunResult Konfig(const std::vector<std::string>& aArgs, const TEnvironment& env = {},
                    const std::string& sInput = "") const {
    return RunProgram(BinPath("konfig"), aArgs, m_pDir->Path(), sInput, env);
  }
  // As the administrator of the demo database, answering every question with --yes.
  TRunResult SetAsAdmin(std::vector<std::string> aArgs) const {
    aArgs.insert(aArgs.begin(), "set");
    for (const char* psz : {"--login", "ADMIN", "--yes"}) aArgs.push_back(psz);
    return Konfig(aArgs, ADMIN_PASSWORD);
  }
  std::string History(const std::string& sName) const {
    return Scalar(
        "select group_concat(substr(DATUM, 1, 10) || '=' || WERT, ' ') from (select * "
        "from CONFIG where NAME = '" +
        sName + "' order by DATUM)");
  }
  std::string AuditRows() const {
    return Scalar(
        "select group_concat(BNR || '|' || FUNKTION || '|' || NR || '|' || INFO, '; ') "
        "from (select * from GLLOG where TABELLE = 'CONFIG' order by rowid)");
  }
  static bool Contains(const std::string& s, const std::string& sPart) {
    return s.find(sPart) != std::string::npos;
  }
};

TEST_F(CKonfigTest, ListsEveryKeyWithItsValueSourceAndDate) {
  const TRunResult list = Konfig({"list"});
  ASSERT_EQ(list.iExitCode, 0) << list.sStderr;
  EXPECT_TRUE(Contains(list.sStdout, "NAME1\tVelqor Demo GmbH\tCONFIG\t01.01.2000\n"))
      << list.sStdout;
  EXPECT_TRUE(Contains(list.sStdout, "NAME2\tWerk Süd\tCONFIG\t01.01.2000\n"));
  EXPECT_TRUE(Contains(list.sStdout, "NOSERVICEPASSWORD\t0\tCONFIGADMIN\t\n"));
  EXPECT_TRUE(Contains(list.sStdout, "FEIERTAGEGESETZ\t0\tVorgabe\t\n"));
  EXPECT_TRUE(Contains(list.sStdout, "ORACLEINDEXTABLESPACE\tINDX\tVorgabe\t\n"));
  EXPECT_FALSE(Contains(list.sStdout, "STARTSYS1NEXT"));
  EXPECT_FALSE(Contains(list.sStdout, "DBVERSION"));
  size_t iLines = 0;
  for (char c : list.sStdout) iLines += c == '\n';
  EXPECT_EQ(iLines, GConfigKeys().size());
  EXPECT_EQ(list.sStderr, "");

  const TRunResult json = Konfig({"list", "--json"});
  ASSERT_EQ(json.iExitCode, 0) << json.sStderr;
  EXPECT_TRUE(Contains(json.sStdout,
                       "{\"name\": \"NAME2\", \"value\": \"Werk S\\u00fcd\", "
                       "\"source\": \"CONFIG\", \"from\": \"01.01.2000\", "
                       "\"kind\": \"Text\"}"))
      << json.sStdout;
  EXPECT_EQ(json.sStdout.front(), '[');
  EXPECT_EQ(json.sStdout.substr(json.sStdout.size() - 2), "]\n");
}

TEST_F(CKonfigTest, ASetValueCountsFromItsDateWithAnAuditRowNamingTheUser) {
  const TRunResult set = SetAsAdmin({"NOEMAIL", "0", "--from", "01.03.2026"});
  ASSERT_EQ(set.iExitCode, 0) << set.sStderr;
  EXPECT_EQ(set.sStdout, "NOEMAIL = 0 ab 01.03.2026\n");
  EXPECT_TRUE(Contains(set.sStderr, "01.03.2026 (--yes)")) << set.sStderr;  // the date question
  EXPECT_EQ(History("NOEMAIL"), "2000-01-01=1 2026-03-01=0");
  EXPECT_EQ(AuditRows(), "1|32|NOEMAIL|NOEMAIL: 1 -> 0 ab 01.03.2026");

  struct TCase {
    const char* pszDate;
    const char* pszValue;
  };
  for (const TCase& c : {TCase{"28.02.2026", "1\n"}, TCase{"01.03.2026", "0\n"},
                         TCase{"31.12.2030", "0\n"}, TCase{"01.01.2000", "1\n"}}) {
    const TRunResult get = Konfig({"get", "NOEMAIL", "--date", c.pszDate});
    EXPECT_EQ(get.iExitCode, 0) << get.sStderr;
    EXPECT_EQ(get.sStdout, c.pszValue) << c.pszDate;
  }
  const TRunResult history = Konfig({"history", "noemail"});
  EXPECT_EQ(history.iExitCode, 0) << history.sStderr;
  EXPECT_EQ(history.sStdout, "01.01.2000\t0\t1\n01.03.2026\t0\t0\n");
  const TRunResult json = Konfig({"history", "NOEMAIL", "--json"});
  EXPECT_EQ(json.sStdout,
            "[\n  {\"from\": \"01.01.2000\", \"user\": 0, \"value\": \"1\"},\n"
            "  {\"from\": \"01.03.2026\", \"user\": 0, \"value\": \"0\"}\n]\n");
}

TEST_F(CKonfigTest, AUsersOwnValueIsKeptApartFromTheSystemsValue) {
  const TRunResult set = SetAsAdmin({"NAME1", "Meine Firma", "--user", "5"});
  ASSERT_EQ(set.iExitCode, 0) << set.sStderr;
  EXPECT_EQ(Scalar("select WERT from CONFIG where NAME = 'NAME1' and BNR = 5"), "Meine Firma");
  EXPECT_EQ(Konfig({"get", "NAME1", "--user", "5"}).sStdout, "Meine Firma\n");
  EXPECT_EQ(Konfig({"get", "NAME1", "--user", "0"}).sStdout, "Velqor Demo GmbH\n");
  EXPECT_EQ(Konfig({"history", "NAME1", "--user", "5"}).sStdout, "01.01.2000\t5\tMeine Firma\n");
  EXPECT_EQ(Konfig({"history", "NAME1"}).sStdout,
            "01.01.2000\t0\tVelqor Demo GmbH\n01.01.2000\t5\tMeine Firma\n");
}

TEST_F(CKonfigTest, TheLawOfEachYearIsSwitchedOnWithoutSql) {
  const TRunResult set = SetAsAdmin({"FEIERTAGEGESETZ", "1"});
  ASSERT_EQ(set.iExitCode, 0) << set.sStderr;
  // The first row of a name holds for every earlier period.
  EXPECT_EQ(set.sStdout, "FEIERTAGEGESETZ = 1 ab 01.01.2000\n");
  EXPECT_EQ(History("FEIERTAGEGESETZ"), "2000-01-01=1");
  EXPECT_EQ(Konfig({"get", "FEIERTAGEGESETZ"}).sStdout, "1\n");
  EXPECT_TRUE(Contains(Konfig({"list"}).sStdout, "FEIERTAGEGESETZ\t1\tCONFIG\t01.01.2000\n"));

  const TRunResult again = SetAsAdmin({"FEIERTAGEGESETZ", "1"});
  EXPECT_EQ(again.iExitCode, 0) << again.sStderr;
  EXPECT_TRUE(Contains(again.sStdout, "unverändert")) << again.sStdout;
  EXPECT_EQ(History("FEIERTAGEGESETZ"), "2000-01-01=1");
}

TEST_F(CKonfigTest, TheQuestionsAreAnsweredAtTheTerminal) {
  CPtyChild konfig =
      AtTerminal(BinPath("konfig"), m_pDir->Path(), ADMIN_PASSWORD,
                 {"set", "NAME1", "Velqor AG", "--from", "01.07.2026", "--login", "ADMIN"});
  ASSERT_TRUE(konfig.WaitFor("ab:")) << konfig.Output();
  konfig.Send("2.7.2026\r");
  EXPECT_EQ(konfig.Wait(), 0) << konfig.Output();
  EXPECT_TRUE(Contains(konfig.Output(), "NAME1 = Velqor AG ab 02.07.2026")) << konfig.Output();
  EXPECT_EQ(History("NAME1"), "2000-01-01=Velqor Demo GmbH 2026-07-02=Velqor AG");
}

TEST_F(CKonfigTest, WithoutATerminalOrYesTheQuestionIsCancelledAndNothingWritten) {
  const TRunResult set =
      Konfig({"set", "NOEMAIL", "0", "--from", "01.03.2026", "--login", "ADMIN"}, ADMIN_PASSWORD);
  EXPECT_EQ(set.iExitCode, 1);
  EXPECT_TRUE(Contains(set.sStderr, "nichts geschrieben")) << set.sStderr;
  EXPECT_EQ(History("NOEMAIL"), "2000-01-01=1");
  EXPECT_EQ(AuditRows(), "");
}

TEST_F(CKonfigTest, NewerChangesAreOverwrittenWithYes) {
  ASSERT_EQ(SetAsAdmin({"NOEMAIL", "0", "--from", "01.06.2026"}).iExitCode, 0);
  const TRunResult set = SetAsAdmin({"NOEMAIL", "0", "--from", "01.03.2026"});
  ASSERT_EQ(set.iExitCode, 0) << set.sStderr;
  EXPECT_TRUE(Contains(set.sStderr, "Sollen neuere Änderungen des Wertes überschrieben werden?"))
      << set.sStderr;
  EXPECT_EQ(History("NOEMAIL"), "2000-01-01=1 2026-03-01=0");
}

TEST_F(CKonfigTest, UnknownNamesAreRefusedUnlessForced) {
  const TRunResult set = SetAsAdmin({"FEIERTAGSGESETZ", "1"});
  EXPECT_EQ(set.iExitCode, 1);
  EXPECT_TRUE(Contains(set.sStderr, "FEIERTAGSGESETZ ist kein Schlüssel der Systemkonfiguration"))
      << set.sStderr;
  EXPECT_EQ(Scalar("select count(*) from CONFIG where NAME = 'FEIERTAGSGESETZ'"), "0");
  EXPECT_EQ(Konfig({"get", "FEIERTAGSGESETZ"}).iExitCode, 1);
  EXPECT_EQ(Konfig({"history", "DBVERSION"}).iExitCode, 1);

  EXPECT_EQ(Konfig({"history", "DBVERSION", "--force"}).sStdout, "01.01.2000\t0\t2.6.05\n");
  const TRunResult forced = SetAsAdmin({"EIGENERWERT", "x", "--force"});
  EXPECT_EQ(forced.iExitCode, 0) << forced.sStderr;
  EXPECT_EQ(History("EIGENERWERT"), "2000-01-01=x");
}

TEST_F(CKonfigTest, ValuesOfTheWrongKindAreRefused) {
  struct TCase {
    const char* pszName;
    const char* pszValue;
    const char* pszProblem;
  };
  for (const TCase& c :
       {TCase{"FEIERTAGEGESETZ", "ja", "(Schalter): 'ja' ist kein Schalterwert"},
        TCase{"LDAPSERVERPORT", "389x", "(Zahl): '389x' ist keine ganze Zahl"},
        TCase{"EDITTAGE", "30,5", "(Dezimalzahl): '30,5' ist keine Zahl"},
        TCase{"STARTSYS1TIME", "25:99", "(Datum/Uhrzeit): '25:99' ist kein Datum"}}) {
    const std::string sBefore = History(c.pszName);
    const TRunResult set = SetAsAdmin({c.pszName, c.pszValue});
    EXPECT_EQ(set.iExitCode, 1) << c.pszName;
    EXPECT_TRUE(Contains(set.sStderr, c.pszProblem)) << set.sStderr;
    EXPECT_EQ(History(c.pszName), sBefore);
  }
  EXPECT_EQ(AuditRows(), "");
}

TEST_F(CKonfigTest, OnlyAUserWithTheUpdateRightOnConfigChanges) {
  // GAST may read and change the users, but not the configuration.
  Sql("insert into GLBENUTZ (BNR, NAME, PASSWORT, LINK_RECHT, NOCOOP4AUGEN) values (2, 'GAST', '" +
      GEncodePassword("GAST", "gast", DBINIT_DEFAULT_PASSWORD_KEY) + "', 0, '0')");
  Sql("insert into GLRECHT (BNR, PROGRAMM, GLREAD, GLUPDATE, GL4AUGEN) values "
      "(2, 'CONFIG', '1', '0', '0'), (2, 'BENUTZER', '1', '1', '0')");
  struct TCase {
    std::vector<std::string> aLogin;
    TEnvironment env;
    const char* pszProblem;
  };
  for (const TCase& c :
       {TCase{{"--login", "GAST"}, {{"VELQOR_USER_PASSWORD", "gast"}}, "Keine Berechtigung: GAST"},
        TCase{{"--login", "ADMIN"},
              {{"VELQOR_USER_PASSWORD", "falsch"}},
              "Keine Berechtigung: ADMIN"},
        TCase{{"--login", "NIEMAND"}, ADMIN_PASSWORD, "Keine Berechtigung: NIEMAND"},
        TCase{{}, ADMIN_PASSWORD, "nur mit Anmeldung"}}) {
    std::vector<std::string> aArgs = {"set", "FEIERTAGEGESETZ", "1", "--yes"};
    aArgs.insert(aArgs.end(), c.aLogin.begin(), c.aLogin.end());
    const TRunResult set = Konfig(aArgs, c.env);
    EXPECT_EQ(set.iExitCode, 1) << c.pszProblem;
    EXPECT_TRUE(Contains(set.sStderr, c.pszProblem)) << set.sStderr;
  }
  EXPECT_EQ(History("FEIERTAGEGESETZ"), "");
  EXPECT_EQ(AuditRows(), "");
  // Reading needs no login.
  EXPECT_EQ(Konfig({"get", "NAME1"}).sStdout, "Velqor Demo GmbH\n");
}

TEST_F(CKonfigTest, TheAdministratorValuesAreNotChangedHere) {
  const TRunResult set = SetAsAdmin({"NOSERVICEPASSWORD", "1"});
  EXPECT_EQ(set.iExitCode, 1);
  EXPECT_TRUE(Contains(set.sStderr, "CONFIGADMIN")) << set.sStderr;
  EXPECT_EQ(Scalar("select WERT from CONFIGADMIN where NAME = 'NOSERVICEPASSWORD'"), "0");
  EXPECT_EQ(Scalar("select count(*) from CONFIG where NAME = 'NOSERVICEPASSWORD'"), "0");
}

TEST_F(CKonfigTest, AValueFromStandardInputStaysOffTheCommandLine) {
  const TRunResult set = Konfig({"set", "LDAPUSERNAME", "-", "--login", "ADMIN", "--yes"},
                                ADMIN_PASSWORD, "cn=velqor,dc=example\n");
  ASSERT_EQ(set.iExitCode, 0) << set.sStderr;
  EXPECT_EQ(History("LDAPUSERNAME"), "2000-01-01=cn=velqor,dc=example");
}

TEST_F(CKonfigTest, AnEmbeddedDatabaseFileIsUsedInsteadOfQalmoIni) {
  std::remove(Path("qalmo.ini").c_str());
  EXPECT_EQ(Konfig({"get", "NAME1", "--database", "demo.db"}).sStdout, "Velqor Demo GmbH\n");
}

// The command line is read before anything connects: each one it cannot use is refused with a
// reason, and two of them show the program's answer, the usage and exit code 2.
TEST_F(CKonfigTest, ABadCommandLineOrAnUnreachableDatabaseEndsWithTwo) {
  const std::vector<std::vector<std::string>> aBadLines = {{},
                                                           {"lsit"},
                                                           {"get"},
                                                           {"get", "NAME1", "NAME2"},
                                                           {"set", "NAME1"},
                                                           {"get", "NAME1", "--date", "32.01.2026"},
                                                           {"get", "NAME1", "--user", "x"},
                                                           {"list", "--from", "01.01.2026"},
                                                           {"list", "--bogus"}};
  for (const std::vector<std::string>& aArgs : aBadLines) {
    TKonfigOptions options;
    std::string sProblem;
    EXPECT_FALSE(GParseKonfigOptions(aArgs, options, sProblem)) << (aArgs.empty() ? "" : aArgs[0]);
    EXPECT_NE(sProblem, "") << (aArgs.empty() ? "" : aArgs[0]);
  }
  for (const std::vector<std::string>& aArgs : {aBadLines[1], aBadLines[5]}) {
    const TRunResult run = Konfig(aArgs);
    EXPECT_EQ(run.iExitCode, 2) << aArgs[0];
    EXPECT_TRUE(Contains(run.sStderr, "usage: konfig")) << run.sStderr;
    EXPECT_EQ(run.sStdout, "");
  }
  const TRunResult missing = Konfig({"list", "--database", "fehlt.db"});
  EXPECT_EQ(missing.iExitCode, 2) << missing.sStderr;
  EXPECT_EQ(missing.sStdout, "");
}

TEST_F(CKonfigTest, AnswersHelpAndVersion) {
  const TRunResult help = Konfig({"--help"});
  EXPECT_EQ(help.iExitCode, 0);
  EXPECT_TRUE(Contains(help.sStdout, "Usage: konfig")) << help.sStdout;
  EXPECT_TRUE(Contains(help.sStdout, "--login NAME"));
  const TRunResult version = Konfig({"--version"});
  EXPECT_EQ(version.iExitCode, 0);
  EXPECT_TRUE(Contains(version.sStdout, "konfig")) << version.sStdout;
}

}  // namespace
