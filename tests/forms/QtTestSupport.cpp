/*
 * Implements the shared widget-test helpers and the test program's main, which creates the
 * QApplication and installs the Qt dialogs before Google Test starts.
 */
#include "tests/forms/QtTestSupport.h"

#include <QApplication>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "forms/QtDialogs.h"
#include "forms/QtText.h"
#include "tests/support/ProcessState.h"

std::string TitleOf(const QWidget* pWindow) { return GFromQString(pWindow->windowTitle()); }

void Activate(QWidget& window) {
  window.show();
  window.activateWindow();
  // On failure, ASSERT_TRUE returns only from this helper, not from the calling test.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  GInstallQtDialogs();
  ::testing::InitGoogleTest(&argc, argv);
  GInstallProcessStateReset();
  return RUN_ALL_TESTS();
}
