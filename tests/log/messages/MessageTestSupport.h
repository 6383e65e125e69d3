#pragma once
// The fixture of the message reporting tests: message reporting opened on a messages log
// inside a temporary directory, with the messages recorded.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/Globals.h"
#include "log/GlobalMessageBox.h"
#include "log/MessageBox.h"
#include "tests/support/RecordedMessages.h"
#include "tests/support/TempDir.h"

// Opens message reporting for program "Test" in a fresh temporary start directory with a
// recording view.
class CMessageReportingTest : public ::testing::Test {
protected:
  void SetUp() override;
  void Open(int iBoxFlags, CSysLog* pLog = nullptr);
  std::vector<std::string> LogLines() const;  // the messages log's lines, empty if none
  std::string LogFile() const;

  CTempDir m_dir;
  CRecordedMessages m_Shown;
};
