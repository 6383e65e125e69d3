// dbinit, run for real: the demo database it makes, and how it treats an existing file.

#include <algorithm>
#include <set>

#include "tests/console/ConsoleFixture.h"

#include "calendar/Holidays.h"
#include "common/Password.h"
#include "schema/DbInit.h"

namespace {

using CDbInitTest = CConsoleTest;

std::set<std::string> Column(ISqlConnection& db, const std::string& sSql) {
  std::set<std::string> values;
  auto pResult = db.Open(sSql);
  while (pResult->Next()) values.insert(pResult->Value(0).AsString());
  return values;
}

TEST_F(CDbInitTest, DemoDataHasWhatTheConsoleReads) {
  // The program's database, not the fixture's.
  const TRunResult made =
      RunProgram(BinPath("dbinit"), {"--demo", "--force", "demo.db"}, m_pDir->Path(), "");
  ASSERT_EQ(made.iExitCode, 0) << made.sStderr;
  EXPECT_EQ(made.sStdout, "dbinit: created demo.db with demo data\n");
  auto pDb = Db();
  const std::set<std::string> regions = Column(*pDb, "select BUNDESLAND from PZBUNDES");
  for (const std::string& sCode : GKnownRegions()) EXPECT_EQ(regions.count(sCode), 1u) << sCode;
  const std::set<std::string> kalender = Column(*pDb, "select distinct KALENDER from PZBUNDES");
  EXPECT_EQ(kalender, (std::set<std::string>{"0", "1"}));

  const std::set<std::string> codes = Column(*pDb, "select PZKTOART from PZKONTO");
  for (const char* pszCode :
       {"KAPP", "PAUS", "PAUK", "ARBZ", "GLZP", "GLZM", "FZUU", "SOLL", "MEMI", "MEOH", "FEIE",
        "FZAV", "FUGT", "FSGT", "STAB", "ANFT", "KMKT", "DGNG", "TEMP", "ARBT", "FZTT"})
    EXPECT_EQ(codes.count(pszCode), 1u) << pszCode;
  EXPECT_EQ(Column(*pDb, "select URLBART from PZKONTO where URLBART is not null"),
            (std::set<std::string>{"0", "1"}));

  const std::set<std::string> keys = Column(*pDb, "select NAME from CONFIG");
  for (const char* pszKey :
       {"STARTSYS1TIME", "STARTSYS2TIME", "LESERPTIME", "MODEMTIME1", "DBDOWNVON", "DBDOWNBIS",
        "TAGWECHSEL", "STAMMLESEFILTER", "NOFEIERTAGE", "EDITTAGE"})
    EXPECT_EQ(keys.count(pszKey), 1u) << pszKey;
  EXPECT_EQ(Scalar("select count(*) from PZTERMLESEFILTER where NR = 1"), "1");
  EXPECT_EQ(Scalar("select PASSWORT from GLBENUTZ where NAME = 'ADMIN'"),
            GEncodePassword("ADMIN", DBINIT_DEFAULT_ADMIN_PASSWORD, DBINIT_DEFAULT_PASSWORD_KEY));
  EXPECT_EQ(Scalar("select count(*) from GLRECHT where BNR = 1 and GLUPDATE = '1'"), "4");
  EXPECT_EQ(Scalar("select DUMMY from DUAL"), "X");
}

TEST_F(CDbInitTest, AnExistingFileIsReplacedOnlyWithForce) {
  Sql("insert into PZKALEND (DATUM, BUNDESLAND, TAGESART, BEZ) values "
      "('2024-01-01T00:00:00.000', 'BA', 'F001', 'Neujahr')");
  const TRunResult refused =
      RunProgram(BinPath("dbinit"), {"--demo", "demo.db"}, m_pDir->Path(), "");
  EXPECT_EQ(refused.iExitCode, 2);
  EXPECT_NE(refused.sStderr.find("demo.db exists already"), std::string::npos) << refused.sStderr;
  EXPECT_EQ(Scalar("select count(*) from PZKALEND"), "1");

  const TRunResult forced =
      RunProgram(BinPath("dbinit"), {"--force", "demo.db"}, m_pDir->Path(), "");
  EXPECT_EQ(forced.iExitCode, 0) << forced.sStderr;
  EXPECT_EQ(Scalar("select count(*) from PZKALEND"), "0");
  EXPECT_EQ(Scalar("select count(*) from PZBUNDES"), "0");  // no --demo this time
}

TEST_F(CDbInitTest, BadCommandLinesChangeNothing) {
  for (const std::vector<std::string>& aArgs : {std::vector<std::string>{},
                                                {"--demo"},
                                                {"--bogus", "x.db"},
                                                {"a.db", "b.db"},
                                                {"--odbc"},
                                                {"--odbc", ""},
                                                {"--odbc", "DSN=x", "a.db"},
                                                {"a.db", "--odbc", "DSN=x"},
                                                {"--odbc", "DSN=x", "--odbc", "DSN=y"}}) {
    const TRunResult run = RunProgram(BinPath("dbinit"), aArgs, m_pDir->Path(), "");
    EXPECT_EQ(run.iExitCode, 2);
    EXPECT_NE(run.sStderr.find("usage: dbinit"), std::string::npos);
  }
  // A folder that does not exist: the failure is reported and no file is left.
  const TRunResult run =
      RunProgram(BinPath("dbinit"), {"--demo", "nowhere/x.db"}, m_pDir->Path(), "");
  EXPECT_EQ(run.iExitCode, 2);
  EXPECT_NE(run.sStderr.find("cannot create nowhere/x.db"), std::string::npos) << run.sStderr;
}

}  // namespace
