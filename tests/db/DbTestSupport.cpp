#include "tests/db/DbTestSupport.h"

#include <fstream>
#include <sstream>

#include "common/Globals.h"
#include "db/DataModules.h"
#include "db/DbConnect.h"
#include "db/DbMessages.h"
#include "db/DbSeams.h"
#include "db/ProcessEnd.h"
#include "platform/datetime/DateTime.h"

std::string TestFileText(const std::string& sFile) {
  std::ifstream in(sFile, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string SchemaText() {
  return TestFileText(std::string(VELQOR_SOURCE_DIR) + "/schema/sqlite.sql");
}

void CreateSchemaDatabase(const std::string& sFile) {
  TSqlConnectParams params;
  params.sClient = "sqlite";
  params.sDatabaseFile = sFile;
  params.bCreateDatabase = true;
  std::unique_ptr<ISqlConnection> pConnection = CreateSqlConnection(params);
  pConnection->Execute(SchemaText());
}

void CDbTest::SetUp() {
  m_pDir = std::make_unique<CTempDir>();
  m_sDbFile = m_pDir->Path() + "/velqor.db";
  CreateSchemaDatabase(m_sDbFile);
  g_sStartDir = m_pDir->Path();

  g_pfnDbMessageBox = [this](const std::string& sText, int iFlags) {
    m_aMessages.emplace_back(sText, iFlags);
    return 1;
  };
  SetSleep([this](int iMs) { m_aWaits.push_back(iMs); });
  g_pfnDbProcessEnd = [](int iCode) { throw TProcessEnded{iCode}; };
  g_pfnDbShowException = [this](const std::string& sText) { m_aShownExceptions.push_back(sText); };
  GCreateDataModules();
}

void CDbTest::TearDown() {
  GFreeAllDataModules();
  m_pDir.reset();
}

void CDbTest::ConnectEmbedded() {
  g_Qalmo.client = "sqlite";
  g_Qalmo.type = "MSSQL";
  g_Qalmo.mssqldatabase = m_sDbFile;
  g_Qalmo.user = "velqor";
  iConfDatabaseType = 0;
  ASSERT_TRUE(GDbConnect(true)) << (m_aMessages.empty() ? "" : m_aMessages.back().first);
}

void CDbTest::ShortenLockWait(int iMs) {
  QalmoDS->m_dbExpressQalmo.ClientParams.iBusyTimeoutMs = iMs;
  QalmoDS->m_dbExpressQalmo.Open();
}

std::unique_ptr<ISqlConnection> CDbTest::OtherConnection(int iBusyTimeoutMs) const {
  TSqlConnectParams params;
  params.sClient = "sqlite";
  params.sDatabaseFile = m_sDbFile;
  params.iBusyTimeoutMs = iBusyTimeoutMs;
  return CreateSqlConnection(params);
}

std::string CDbTest::Scalar(const std::string& sSql) const {
  std::unique_ptr<ISqlConnection> pConnection = OtherConnection();
  std::unique_ptr<ISqlResult> pResult = pConnection->Open(sSql);
  if (!pResult->Next()) return "<no row>";
  return pResult->Value(0).AsString();
}

int CDbTest::MessagesContaining(const std::string& sPart) const {
  int iCount = 0;
  for (const auto& message : m_aMessages)
    if (message.first.find(sPart) != std::string::npos) ++iCount;
  return iCount;
}
