#include "tests/forms/dbcontrols/QtTestApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "log/GlobalMessageBox.h"
#include "log/MessageBox.h"
#include "log/MessageBoxView.h"

namespace {

class CQtEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    static int iArgc = 1;
    static char szName[] = "test";
    static char* aArgv[] = {szName, nullptr};
    m_pApp = std::make_unique<QApplication>(iArgc, aArgv);
  }
  void TearDown() override { m_pApp.reset(); }

private:
  std::unique_ptr<QApplication> m_pApp;
};

const auto* const g_pQtEnvironment = ::testing::AddGlobalTestEnvironment(new CQtEnvironment);

class CRecordingView : public TMessageBoxView {
public:
  explicit CRecordingView(std::vector<std::string>& aTexts) : m_aTexts(aTexts) {}
  void ShowModeless(TGlobalMessageBox& box) override {
    m_aTexts.push_back(box.m_sMsg);
    box.Button1Click();
  }
  int ShowModal(TGlobalMessageBox& box) override {
    m_aTexts.push_back(box.m_sMsg);
    box.EndModal(1);
    return 1;
  }
  void ShowPlainMessage(const std::string& sText) override { m_aTexts.push_back(sText); }

private:
  std::vector<std::string>& m_aTexts;
};

}  // namespace

void ShowActive(QWidget& window) {
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

void ProcessEvents() { QCoreApplication::processEvents(); }

CRecordedMessages::CRecordedMessages() {
  GSetMessageBoxView(std::make_unique<CRecordingView>(m_aTexts));
  GCreateGlobalMessageBox().m_pMessageLog = nullptr;   // nothing logged outside the test
}

CRecordedMessages::~CRecordedMessages() { GSetMessageBoxView(nullptr); }
