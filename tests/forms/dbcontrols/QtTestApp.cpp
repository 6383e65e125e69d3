/*
 * Makes one QApplication for the whole test program through a googletest global environment, which
 * is set up before the first test and torn down after the last; ShowActive and ProcessEvents serve
 * the widget tests.
 */
#include "tests/forms/dbcontrols/QtTestApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

namespace {

class CQtEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    // Static, because QApplication keeps referring to argc and argv for as long as it lives.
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

}  // namespace

void ShowActive(QWidget& window) {
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

void ProcessEvents() { QCoreApplication::processEvents(); }
