#include "tests/config/ConfigTestSupport.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "common/Globals.h"
#include "db/DataModules.h"
#include "db/DbConnect.h"
#include "db/DbSeams.h"
#include "db/ProcessEnd.h"
#include "log/MessageBox.h"
#include "platform/datetime/DateTime.h"
#include "platform/text/Text.h"

namespace fs = std::filesystem;

void CConfigTest::SetUp() {
  m_pDir = std::make_unique<CTempDir>();
  m_sWorkDir = Dir() + "/work";
  fs::create_directory(m_sWorkDir);
  m_sOldCwd = fs::current_path().string();
  fs::current_path(m_sWorkDir);
  m_pStdin = std::make_unique<CStdinReplacement>();
  // A messages log of this test's own, in its working directory.
  GMessageLogOpen(0, "Test");
  g_pfnDbProcessEnd = [](int iCode) {
    throw std::runtime_error("the database layer ended the program, exit code " +
                             std::to_string(iCode));
  };
  SetSleep([](int) {});
}

void CConfigTest::TearDown() {
  GMessageLogOpen(MSGBOX_LOGONLY, "", nullptr);  // lets go of the log before its folder goes
  m_pStdin.reset();
  fs::current_path(m_sOldCwd);
  m_pDir.reset();
}

void CConfigTest::TypeAhead(const std::string& sTyped) {
  m_pStdin.reset();  // the previous replacement puts the original back first
  m_pStdin = std::make_unique<CStdinReplacement>(sTyped);
}

int CConfigTest::Messages(const std::string& sPartUtf8) const {
  return m_Shown.Containing(Cp1252(sPartUtf8));
}

std::string CConfigTest::MessageList() const {
  std::string s;
  for (const TShownMessage& m : m_Shown.aShown) s += ToUtf8(m.sText) + "\n";
  return s;
}

void CConfigDbTest::SetUp() {
  CConfigTest::SetUp();
  m_sDbFile = Dir() + "/velqor.db";
  std::ifstream in(std::string(VELQOR_SOURCE_DIR) + "/schema/sqlite.sql", std::ios::binary);
  std::stringstream ssSchema;
  ssSchema << in.rdbuf();
  TSqlConnectParams params;
  params.sClient = "sqlite";
  params.sDatabaseFile = m_sDbFile;
  params.bCreateDatabase = true;
  m_pDirect = CreateSqlConnection(params);
  m_pDirect->Execute(ssSchema.str());

  g_Qalmo.client = "sqlite";
  g_Qalmo.type = "MSSQL";
  g_Qalmo.mssqldatabase = m_sDbFile;
  iConfDatabaseType = 0;
  GCreateDataModules();
  ASSERT_TRUE(GDbConnect(true)) << MessageList();
  m_Shown.aShown.clear();
}

void CConfigDbTest::TearDown() {
  GFreeAllDataModules();
  m_pDirect.reset();
  CConfigTest::TearDown();
}

void CConfigDbTest::Row(const std::string& sName, const std::string& sWert, int iBnr,
                        const std::string& sIsoDay) const {
  Exec("insert into CONFIG(NAME, WERT, BNR, DATUM) values('" + sName + "', '" + sWert + "', " +
       std::to_string(iBnr) + ", " + sIsoDay + ")");
}

void CConfigDbTest::Exec(const std::string& sSql) const { m_pDirect->Execute(sSql); }

std::vector<std::string> CConfigDbTest::Column(const std::string& sSql) const {
  std::vector<std::string> aValues;
  std::unique_ptr<ISqlResult> pResult = m_pDirect->Open(sSql);
  while (pResult->Next()) {
    const TVariant& v = pResult->Value(0);
    aValues.push_back(v.IsNull() ? "" : v.AsString());
  }
  return aValues;
}

std::string IsoDay(int iYear, int iMonth, int iDay) {
  return "'" + FormatDateTime("yyyy-mm-dd'T'hh:nn:ss.zzz", EncodeDate(iYear, iMonth, iDay)) + "'";
}

void PrintTo(const TVariant& v, std::ostream* pOut) {
  static const char* const KINDS[] = {"Null",     "Bool",   "Int",  "Float",
                                      "DateTime", "String", "Bytes"};
  *pOut << KINDS[static_cast<int>(v.GetKind())] << "(";
  if (v.GetKind() == TVariant::Kind::DateTime) {
    *pOut << FormatDateTime("dd.mm.yyyy hh:nn:ss.zzz", v.AsDateTime());
  } else if (v.GetKind() != TVariant::Kind::Bytes) {
    *pOut << ToUtf8(v.AsString());
  }
  *pOut << ")";
}

void WriteFile(const std::string& sName, const std::string& sText) {
  std::ofstream out(sName, std::ios::binary | std::ios::trunc);
  out << sText;
}

std::string FileText(const std::string& sName) {
  std::ifstream in(sName, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

int FileMode(const std::string& sName) {
  struct stat st {};
  return stat(sName.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}
