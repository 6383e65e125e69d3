#include "tests/forms/QtTestSupport.h"

#include <QApplication>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "forms/QtDialogs.h"
#include "forms/QtText.h"

QTimer* OnNextModal(std::function<void(QWidget*)> fn) {
  QWidget* pBefore = QApplication::activeModalWidget();
  auto* pTimer = new QTimer(qApp);
  pTimer->setInterval(5);
  QObject::connect(pTimer, &QTimer::timeout, pTimer, [pTimer, pBefore, fn] {
    QWidget* pModal = QApplication::activeModalWidget();
    if (pModal == nullptr || pModal == pBefore || !pModal->isVisible()) return;
    pTimer->stop();
    pTimer->deleteLater();
    fn(pModal);
  });
  pTimer->start();
  return pTimer;
}

std::string TitleOf(const QWidget* pWindow) { return GFromQString(pWindow->windowTitle()); }

void Activate(QWidget& window) {
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  GInstallQtDialogs();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
