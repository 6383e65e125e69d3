#include "tests/console/ConsoleFixture.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "calendar/HolidayCalendar.h"
#include "calendar/Holidays.h"
#include "platform/text/Text.h"
#include "tests/db/DemoDatabase.h"

const char* const BANNER = "Velqor Test-Applikation zur Durchfuehrung von Serviceroutinen\r\n";
const char* const MENU =
    "Eingabe:\r\nf = Feiertagskalender ueberpruefen\r\nalle anderen = Abbruch\r\n";
const char* const CHECK_DONE =
    "Feiertagskalender wird ueberprueft und ggf. generiert...\r\n"
    "Feiertagskalender Ueberpruefung fertig.\r\n";
const char* const PRESS_KEY = "Bitte druecken Sie eine beliebige Taste...\r\n";

void CConsoleTest::SetUp() {
  m_pDir = std::make_unique<CTempDir>();
  CreateDemoDatabase();
  WriteQalmoIni();
}

void CConsoleTest::CreateDemoDatabase() const { GCreateDemoDatabase(Path("demo.db")); }

std::string CConsoleTest::ReadFile(const std::string& sName) const {
  std::ifstream in(Path(sName), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void CConsoleTest::WriteFile(const std::string& sName, const std::string& sText) const {
  std::ofstream out(Path(sName), std::ios::binary | std::ios::trunc);
  out << sText;
}

void CConsoleTest::WriteQalmoIni(const std::string& sExtraDbLines) const {
  WriteFile("qalmo.ini",
            "[db]\r\nclient=sqlite\r\ntype=MSSQL\r\nmssqldatabase=demo.db\r\nuser=velqor\r\n" +
                sExtraDbLines);
}

TRunResult CConsoleTest::RunConsole(const std::string& sInput, const TEnvironment& env,
                                    bool bNoInput) const {
  return RunProgram(BinPath("dedudor"), {}, m_pDir->Path(), sInput, env, bNoInput);
}

std::unique_ptr<ISqlConnection> CConsoleTest::Db() const {
  TSqlConnectParams params;
  params.sClient = "sqlite";
  params.sDatabaseFile = Path("demo.db");
  return CreateSqlConnection(params);
}

void CConsoleTest::Sql(const std::string& sSql) const { Db()->Execute(sSql); }

namespace {

std::string ScalarOn(ISqlConnection& db, const std::string& sSql) {
  auto pResult = db.Open(sSql);
  return pResult->Next() ? pResult->Value(0).AsString() : "<no row>";
}

}  // namespace

std::string CConsoleTest::Scalar(const std::string& sSql) const { return ScalarOn(*Db(), sSql); }

int CConsoleTest::Rows(const std::string& sRegion, int iYear, ISqlConnection* pDb) const {
  // The embedded database speaks the SQL Server dialect, which the statement is built for.
  const std::string sSql = GFeiertageCountSql(iYear, sRegion);
  return LeadingInt(pDb ? ScalarOn(*pDb, sSql) : Scalar(sSql));
}

void CConsoleTest::ExpectCompleteCalendar(int iYear) const {
  struct TRegion {
    std::string sCode;
    bool bWanted;
  };
  std::vector<TRegion> aRegions;
  auto pDb = Db();
  {
    auto pResult = pDb->Open("select BUNDESLAND, KALENDER from PZBUNDES");
    while (pResult->Next())
      aRegions.push_back({pResult->Value(0).AsString(), pResult->Value(1).AsString() == "1"});
  }
  ASSERT_FALSE(aRegions.empty());
  for (const TRegion& region : aRegions)
    for (int i = -1; i <= 1; ++i) {
      const int iExpected =
          region.bWanted ? static_cast<int>(GHolidayList(iYear + i, region.sCode).size()) : 0;
      EXPECT_EQ(Rows(region.sCode, iYear + i, pDb.get()), iExpected)
          << region.sCode << " " << iYear + i;
    }
}
