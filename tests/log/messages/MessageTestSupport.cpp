#include "tests/log/messages/MessageTestSupport.h"

#include <cstdlib>
#include <stdexcept>
#include <fstream>
#include <sstream>

#include "common/Translation.h"
#include "log/SysLog.h"

namespace fs = std::filesystem;

TTempDir::TTempDir() {
  std::string sTemplate = (fs::temp_directory_path() / "velqor-msg-XXXXXX").string();
  if (mkdtemp(sTemplate.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  m_sPath = sTemplate;
}

TTempDir::~TTempDir() {
  std::error_code ec;
  fs::permissions(m_sPath, fs::perms::all, fs::perm_options::add, ec);
  fs::remove_all(m_sPath, ec);
}

void TRecordingView::ShowModeless(TGlobalMessageBox& box) {
  m_calls.push_back({"modeless", box.m_sMsg, box.m_sCaption, box.m_iButtonCount});
  box.Button1Click();
}

int TRecordingView::ShowModal(TGlobalMessageBox& box) {
  m_calls.push_back({"modal", box.m_sMsg, box.m_sCaption, box.m_iButtonCount});
  box.EndModal(m_iAnswer);
  return m_iAnswer;
}

void TRecordingView::ShowPlainMessage(const std::string& sText) {
  m_calls.push_back({"plain", sText, "", 1});
}

void MessageReportingTest::SetUp() {
  g_sStartDir = m_dir.Path();
  g_bDbConnectionLost = false;
  g_bUnattended = false;
  g_pfnAlarmInsert = nullptr;
  g_slTranslation.Clear();
  GSetMessageBoxView(std::make_unique<TRecordingView>(m_calls, m_iAnswer));
}

void MessageReportingTest::TearDown() {
  GSetMessageBoxView(nullptr);
  if (GlobalMessageBox != nullptr) {
    GlobalMessageBox->FormClose();
    GlobalMessageBox->AdoptMessageLog(nullptr);
    GlobalMessageBox->m_iLogIndex = 0;
  }
  g_bDbConnectionLost = false;
  g_bUnattended = false;
  g_pfnAlarmInsert = nullptr;
  g_sStartDir.clear();
}

void MessageReportingTest::Open(int iBoxFlags, CSysLog* pLog) {
  GMessageLogOpen(iBoxFlags, "Test", pLog);
  GlobalMessageBox->FormClose();
  GlobalMessageBox->m_iLogIndex = 0;
}

std::string MessageReportingTest::LogFile() const {
  return GlobalMessageBox->m_pMessageLog ? GlobalMessageBox->m_pMessageLog->FileName() : "";
}

std::vector<std::string> MessageReportingTest::LogLines() const {
  std::vector<std::string> lines;
  std::ifstream in(LogFile(), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string s = ss.str();
  size_t iStart = 0;
  size_t iEnd;
  while ((iEnd = s.find("\r\n", iStart)) != std::string::npos) {
    lines.push_back(s.substr(iStart, iEnd - iStart));
    iStart = iEnd + 2;
  }
  return lines;
}
