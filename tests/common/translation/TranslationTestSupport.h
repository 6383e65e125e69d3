#pragma once
// The catalogue tests work in a temporary start directory with message reporting that records
// instead of showing (the fixture of the message tests), and with the process-wide lists reset.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/Translation.h"
#include "tests/log/messages/MessageTestSupport.h"

class CTranslationFileTest : public CMessageReportingTest {
protected:
  void SetUp() override {
    CMessageReportingTest::SetUp();
    Open(MSGBOX_MODELESS);
    // The start directory lies one level down, so that its parent (also searched) is ours too.
    m_sStart = m_dir.File("start");
    std::filesystem::create_directory(m_sStart);
    g_sStartDir = m_sStart;
    m_Shown.iDefaultAnswer = 7;
  }
  std::string File(const std::string& sName) const { return m_sStart + "/" + sName; }
  void WriteFile(const std::string& sName, const std::string& sContent) const {
    std::ofstream(File(sName), std::ios::binary | std::ios::trunc) << sContent;
  }
  std::string ReadFile(const std::string& sName) const {
    std::ifstream in(File(sName), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  bool Exists(const std::string& sName) const { return std::filesystem::exists(File(sName)); }
  // Makes a file iSeconds older than now, so that the order of file times is certain.
  void SetAge(const std::string& sName, int iSeconds) const {
    std::filesystem::last_write_time(File(sName), std::filesystem::file_time_type::clock::now() -
                                                      std::chrono::seconds(iSeconds));
  }
  std::string m_sStart;
};
