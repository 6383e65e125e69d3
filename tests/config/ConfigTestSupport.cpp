#include "tests/config/ConfigTestSupport.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/Globals.h"
#include "config/KontoArten.h"
#include "config/SystemConfig.h"
#include "db/DataModules.h"
#include "db/DbConnect.h"
#include "db/DbSeams.h"
#include "db/ProcessEnd.h"
#include "db/SqlLayer.h"
#include "db/SqlLayerInternal.h"
#include "log/GlobalMessageBox.h"
#include "log/MessageBox.h"
#include "log/MessageBoxView.h"
#include "platform/datetime/DateTime.h"
#include "platform/text/Text.h"
#include "terminal/TermLeseFilter.h"

namespace fs = std::filesystem;

CTempDir::CTempDir() {
  std::string sTemplate = (fs::temp_directory_path() / "velqor-cfg-XXXXXX").string();
  if (!mkdtemp(sTemplate.data())) throw std::runtime_error("mkdtemp failed");
  m_sPath = sTemplate;
}

CTempDir::~CTempDir() {
  std::error_code ec;
  fs::remove_all(m_sPath, ec);
}

CStdinReplacement::CStdinReplacement() : m_iSavedStdin(dup(STDIN_FILENO)) {
  const int iNull = open("/dev/null", O_RDONLY);
  dup2(iNull, STDIN_FILENO);
  close(iNull);
}

CStdinReplacement::CStdinReplacement(const std::string& sTyped) : m_iSavedStdin(dup(STDIN_FILENO)) {
  int iSlave = -1;
  if (openpty(&m_iMaster, &iSlave, nullptr, nullptr, nullptr) != 0) {
    throw std::runtime_error("openpty failed");
  }
  dup2(iSlave, STDIN_FILENO);
  close(iSlave);
  if (write(m_iMaster, sTyped.data(), sTyped.size()) != static_cast<ssize_t>(sTyped.size())) {
    throw std::runtime_error("typing into the pty failed");
  }
}

CStdinReplacement::~CStdinReplacement() {
  dup2(m_iSavedStdin, STDIN_FILENO);
  close(m_iSavedStdin);
  if (m_iMaster >= 0) close(m_iMaster);
}

namespace {

// Records every box and answers questions from the fixture's list.
class CRecordingView : public TMessageBoxView {
 public:
  CRecordingView(std::vector<TRecordedMessage>& aMessages, std::deque<int>& aAnswers)
      : m_aMessages(aMessages), m_aAnswers(aAnswers) {}
  void ShowModeless(TGlobalMessageBox& box) override {
    m_aMessages.push_back({box.m_sMsg, false});
    box.Button1Click();
  }
  int ShowModal(TGlobalMessageBox& box) override {
    m_aMessages.push_back({box.m_sMsg, box.m_iButtonCount > 1});
    int iResult = 2;
    if (box.m_iButtonCount > 1 && !m_aAnswers.empty()) {
      iResult = m_aAnswers.front();
      m_aAnswers.pop_front();
    } else if (box.m_iButtonCount == 1) {
      iResult = box.m_aButtons[0].iModalResult;
    }
    box.EndModal(iResult);
    return iResult;
  }
  void ShowPlainMessage(const std::string& sText) override {
    m_aMessages.push_back({sText, false});
  }

 private:
  std::vector<TRecordedMessage>& m_aMessages;
  std::deque<int>& m_aAnswers;
};

void ResetProcessState() {
  g_Qalmo = TQalmoSettings();
  g_SysConfig = TSysConfig();
  g_KontoArten = TKontoArten();
  g_pTermLeseFilter.reset();
  iConfDatabaseType = 0;
  g_sDbName.clear();
  g_sStartDir.clear();
  g_bDbConnectionLost = false;
  g_bTerminating = false;
  g_iTransactionDepth = 0;
}

}  // namespace

void CConfigTest::SetUp() {
  m_pDir = std::make_unique<CTempDir>();
  m_sWorkDir = Dir() + "/work";
  fs::create_directory(m_sWorkDir);
  m_sOldCwd = fs::current_path().string();
  fs::current_path(m_sWorkDir);
  m_pStdin = std::make_unique<CStdinReplacement>();
  ResetProcessState();
  // A messages log of this test's own, in its working directory.
  GMessageLogOpen(0, "Test");
  GSetMessageBoxView(std::make_unique<CRecordingView>(m_aMessages, m_aAnswers));
  g_pfnDbProcessEnd = [](int iCode) {
    throw std::runtime_error("the database layer ended the program, exit code " +
                             std::to_string(iCode));
  };
  SetSleep([](int) {});
}

void CConfigTest::TearDown() {
  g_pfnDbProcessEnd = nullptr;
  SetSleep(nullptr);
  GSetMessageBoxView(nullptr);
  GMessageLogOpen(MSGBOX_LOGONLY, "", nullptr);  // lets go of the log before its folder goes
  SetClock({});
  ResetProcessState();
  m_pStdin.reset();
  fs::current_path(m_sOldCwd);
  m_pDir.reset();
}

void CConfigTest::TypeAhead(const std::string& sTyped) {
  m_pStdin.reset();  // the previous replacement puts the original back first
  m_pStdin = std::make_unique<CStdinReplacement>(sTyped);
}

int CConfigTest::Messages(const std::string& sPartUtf8) const {
  const std::string sPart = Cp1252(sPartUtf8);
  int n = 0;
  for (const TRecordedMessage& m : m_aMessages) n += m.sText.find(sPart) != std::string::npos;
  return n;
}

std::string CConfigTest::MessageList() const {
  std::string s;
  for (const TRecordedMessage& m : m_aMessages) s += ToUtf8(m.sText) + "\n";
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
  m_aMessages.clear();
}

void CConfigDbTest::TearDown() {
  GFreeAllDataModules();
  m_pDirect.reset();
  CConfigTest::TearDown();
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
  static const char* const kKinds[] = {"Null",     "Bool",   "Int",  "Float",
                                       "DateTime", "String", "Bytes"};
  *pOut << kKinds[static_cast<int>(v.GetKind())] << "(";
  if (v.GetKind() == TVariant::Kind::DateTime) {
    *pOut << FormatDateTime("dd.mm.yyyy hh:nn:ss.zzz", v.AsDateTime());
  } else if (v.GetKind() != TVariant::Kind::Bytes) {
    *pOut << ToUtf8(v.AsString());
  }
  *pOut << ")";
}
