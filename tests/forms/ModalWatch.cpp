/*
 * Polls every 5 ms for a visible modal widget other than the one active at the call, then stops,
 * schedules its own deletion and runs fn once.
 */
#include "tests/forms/ModalWatch.h"

#include <QApplication>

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
