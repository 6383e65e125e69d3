/*
 * Implements the fixture: messages go to a log in the temporary start directory, Open resets the
 * global box after opening it, and the log is read back as lines.
 */
#include "tests/log/messages/MessageTestSupport.h"

#include <fstream>
#include <sstream>

#include "log/SysLog.h"

void CMessageReportingTest::SetUp() {
  g_sStartDir = m_dir.Path();
  m_Shown.iDefaultAnswer = 1;
}

void CMessageReportingTest::Open(int iBoxFlags, CSysLog* pLog) {
  GMessageLogOpen(iBoxFlags, "Test", pLog);
  // Closing the form and zeroing the index reset a box left over from an earlier test.
  GlobalMessageBox->FormClose();
  GlobalMessageBox->m_iLogIndex = 0;
}

std::string CMessageReportingTest::LogFile() const {
  return GlobalMessageBox->m_pMessageLog ? GlobalMessageBox->m_pMessageLog->FileName() : "";
}

std::vector<std::string> CMessageReportingTest::LogLines() const {
  std::vector<std::string> lines;
  std::ifstream in(LogFile(), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string s = ss.str();
  size_t iStart = 0;
  size_t iEnd;
  // Only text ending in CRLF counts as a line, and a missing file gives none.
  while ((iEnd = s.find("\r\n", iStart)) != std::string::npos) {
    lines.push_back(s.substr(iStart, iEnd - iStart));
    iStart = iEnd + 2;
  }
  return lines;
}
