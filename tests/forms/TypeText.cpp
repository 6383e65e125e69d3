#include "tests/forms/TypeText.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QList>
#include <QTest>
#include <QToolTip>

void TypeText(QWidget* pWidget, const QString& s) {
  for (const char32_t cp : s.toUcs4())
    QTest::sendKeyEvent(QTest::Click, pWidget, Qt::Key_unknown, QString::fromUcs4(&cp, 1),
                        Qt::NoModifier);
}

void PasteText(QWidget* pWidget, const QString& s) {
  QApplication::clipboard()->setText(s);
  QTest::keyClick(pWidget, Qt::Key_V, Qt::ControlModifier);
}

QString TakeShownRefusal() {
  const QString sShown = QToolTip::isVisible() ? QToolTip::text() : QString();
  // A tool tip fades out on a timer of its own; the next refusal must find none up.
  QToolTip::hideText();
  EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); })) << "the tool tip stays up";
  return sShown;
}
