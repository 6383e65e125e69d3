#pragma once
// Helpers of the message reporting tests: a temporary directory, a view that records what it
// was asked to show and answers with a scripted result, and a fixture that opens message
// reporting on a messages log inside the temporary directory.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/Globals.h"
#include "log/GlobalMessageBox.h"
#include "log/MessageBox.h"
#include "log/MessageBoxView.h"

class TTempDir {
public:
  TTempDir();
  ~TTempDir();
  const std::string& Path() const { return m_sPath; }
  std::string File(const std::string& sName) const { return m_sPath + "/" + sName; }

private:
  std::string m_sPath;
};

// What a view was asked to do, in order: "modeless", "modal" or "plain", with the text.
struct TViewCall {
  std::string sKind;
  std::string sText;
  std::string sCaption;
  int iButtonCount = 0;
};

class TRecordingView : public TMessageBoxView {
public:
  explicit TRecordingView(std::vector<TViewCall>& calls, int& iAnswer)
      : m_calls(calls), m_iAnswer(iAnswer) {}
  void ShowModeless(TGlobalMessageBox& box) override;
  int ShowModal(TGlobalMessageBox& box) override;
  void ShowPlainMessage(const std::string& sText) override;

private:
  std::vector<TViewCall>& m_calls;
  int& m_iAnswer;
};

// Opens message reporting for program "Test" in a fresh temporary start directory with a
// recording view; restores the terminal view and the process-wide flags afterwards.
class MessageReportingTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  void Open(int iBoxFlags, CSysLog* pLog = nullptr);
  std::vector<std::string> LogLines() const;   // the messages log's lines, empty if none
  std::string LogFile() const;

  TTempDir m_dir;
  std::vector<TViewCall> m_calls;
  int m_iAnswer = 1;
};
