/*
 * Drives GMessageBox through its Qt window TMessageBoxWindow and checks the window against the
 * TGlobalMessageBox model reached through GlobalMessageBox. Since the box returns only when it
 * closes, each test acts inside the modal loop through OnNextModal. Every test gets a fresh
 * temporary start folder and a log opened under the title 'Fenstertest'. TearDown reopens the log
 * log-only before that folder is removed. The tests cover layout, caller-named buttons, Escape,
 * the poll timer, browsing the log, a nested message and the modeless notice.
 */
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

#include "common/Globals.h"
#include "forms/MessageBoxWindow.h"
#include "forms/QtText.h"
#include "log/GlobalMessageBox.h"
#include "log/MessageBox.h"
#include "log/MessageBoxView.h"
#include "platform/sys/Files.h"
#include "platform/text/Text.h"
#include "tests/forms/QtTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

class CMessageBoxWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_pDir = std::make_unique<CTempDir>();
    // The start folder is set before the log opens, so the log lives in the temporary folder.
    g_sStartDir = m_pDir->Path();
    GMessageLogOpen(0, "Fenstertest", nullptr);
  }
  void TearDown() override {
    GMessageLogOpen(MSGBOX_LOGONLY, "", nullptr);  // lets go of the log before its folder goes
  }
  // EXPECT_NE only records a failure, so callers rely on the modal widget being a
  // TMessageBoxWindow.
  static TMessageBoxWindow& Window(QWidget* pModal) {
    auto* pWindow = qobject_cast<TMessageBoxWindow*>(pModal);
    EXPECT_NE(pWindow, nullptr);
    return *pWindow;
  }
  std::unique_ptr<CTempDir> m_pDir;
};

TEST_F(CMessageBoxWindowTest, QuestionIsLaidOutAsTheModelSaysWithTheWindowsFont) {
  OnNextModal([](QWidget* pModal) {
    TMessageBoxWindow& window = Window(pModal);
    const TGlobalMessageBox& box = *GlobalMessageBox;
    EXPECT_EQ(TitleOf(&window), "Fenstertest");
    // The window is the model's client area: its width less the frame and, for this short
    // question, the minimum height less the frame.
    EXPECT_EQ(window.width(), box.m_iWidth - TGlobalMessageBox::FRAME_WIDTH);
    EXPECT_EQ(window.height(), box.ClientHeight());
    EXPECT_EQ(window.height(), TGlobalMessageBox::MIN_HEIGHT - TGlobalMessageBox::FRAME_HEIGHT);
    for (int i = 0; i < 4; ++i) {
      const TMsgButton& button = box.m_aButtons[static_cast<size_t>(i)];
      QPushButton* pButton = window.m_aButtons[static_cast<size_t>(i)];
      // Of the four buttons, only the first two ('Ja' and 'Nein') are visible for flags 0x24, and
      // each sits exactly at the model's rectangle.
      EXPECT_EQ(pButton->isVisible(), i < 2) << i;
      if (i >= 2) continue;
      EXPECT_EQ(pButton->geometry(),
                QRect(button.iLeft, button.iTop, button.iWidth, button.iHeight))
          << i;
    }
    EXPECT_EQ(window.m_aButtons[0]->text(), "Ja");
    EXPECT_EQ(window.m_aButtons[1]->text(), "Nein");
    window.m_aButtons[1]->click();
  });
  EXPECT_EQ(GMessageBox("Soll eine Oracledatenbank benutzt werden?", 0x24), ID_NO);
}

TEST_F(CMessageBoxWindowTest, CallerNamedButtonsAreAsWideAsTheirCaptionInTheRealFont) {
  OnNextModal([](QWidget* pModal) {
    TMessageBoxWindow& window = Window(pModal);
    const QFontMetrics metrics(window.font());
    const QString aCaptions[] = {QString::fromUtf8("Übernehmen"), QString::fromUtf8("Verwerfen")};
    for (int i = 0; i < 2; ++i)
      EXPECT_EQ(window.m_aButtons[static_cast<size_t>(i)]->width(),
                metrics.horizontalAdvance(aCaptions[i]) + 16);
    EXPECT_EQ(window.m_aButtons[0]->text(), aCaptions[0]);
    window.m_aButtons[1]->click();
  });
  // Captions come as one '|'-separated Windows-1252 text; clicking the second answers -2.
  EXPECT_EQ(GMessageBox("Wie weiter?", 0x20, Cp1252("Übernehmen|Verwerfen")), -2);
}

TEST_F(CMessageBoxWindowTest, ClosingTheWindowAnswersTwo) {
  // Escape closes the window without a button, which answers 2 and clears the model's visible
  // flag.
  OnNextModal([](QWidget* pModal) { QTest::keyClick(pModal, Qt::Key_Escape); });
  EXPECT_EQ(GMessageBox("Soll eine Oracledatenbank benutzt werden?", 0x04), 2);
  EXPECT_FALSE(GlobalMessageBox->m_bVisible);
}

TEST_F(CMessageBoxWindowTest, PollRoutineRunsBeforeAndWhileTheBoxWaits) {
  int iPolls = 0;
  OnNextModal([&](QWidget* pModal) {
    TMessageBoxWindow& window = Window(pModal);
    EXPECT_EQ(iPolls, 1) << "once before the box waits";
    ASSERT_TRUE(window.Timer1()->isActive());
    EXPECT_EQ(window.Timer1()->interval(), 2000);
    // The timer's next tick, without waiting two seconds for it.
    window.Timer1()->start(0);
    // qWaitFor keeps events flowing, so the restarted timer can call the poll routine a second
    // time.
    EXPECT_TRUE(QTest::qWaitFor([&] { return iPolls >= 2; }));
    window.m_aButtons[0]->click();
  });
  EXPECT_EQ(GMessageBox("Bitte warten", 0x24, "", "", 0, 0, [&](TGlobalMessageBox&) { ++iPolls; }),
            ID_YES);
  // Once the box returns, the model drops the routine, and 10 ms later the count must not have
  // moved.
  EXPECT_FALSE(GlobalMessageBox->m_pfnPoll);
  const int iPollsAfter = iPolls;
  QTest::qWait(10);
  EXPECT_EQ(iPolls, iPollsAfter) << "the timer stops with the box";
}

TEST_F(CMessageBoxWindowTest, ArrowsBrowseTheMessagesLog) {
  // MSG_LOGONLY messages go to the log only, leaving three entries to browse.
  for (const char* psz : {"erste", "zweite", "dritte"}) GMessageBox(psz, MSG_LOGONLY);
  OnNextModal([](QWidget* pModal) {
    TMessageBoxWindow& window = Window(pModal);
    EXPECT_EQ(TitleOf(&window), "Fenstertest - Mitteilungsprotokoll");
    EXPECT_EQ(window.MsgCnt->text(), "3");
    EXPECT_EQ(window.MsgAll->text(), "3");
    EXPECT_TRUE(window.Msg->toPlainText().endsWith("dritte"));
    // Down steps to the older entry and Up back toward the newest; a second Up stays on 3.
    window.SpeedButtonDown->click();
    EXPECT_EQ(window.MsgCnt->text(), "2");
    EXPECT_TRUE(window.Msg->toPlainText().endsWith("zweite"));
    window.SpeedButtonUp->click();
    window.SpeedButtonUp->click();
    EXPECT_EQ(window.MsgCnt->text(), "3") << "stops at the last";
    EXPECT_EQ(window.MsgAll->text(), "3");
    window.close();
  });
  EXPECT_EQ(GMessageBox("", 0x40), 2);
}

TEST_F(CMessageBoxWindowTest, MessageRaisedWhileTheBoxIsUpGoesToThePlainDialog) {
  std::string sPlain;
  OnNextModal([&](QWidget* pModal) {
    // Set up inside the first box's loop, this watch sees that box as pBefore, so only the second
    // dialog triggers it.
    OnNextModal([&](QWidget* pPlain) {
      EXPECT_EQ(qobject_cast<TMessageBoxWindow*>(pPlain), nullptr);
      pPlain->close();
    });
    EXPECT_EQ(GMessageBox("Zweite Meldung", 0x40), 1);
    EXPECT_EQ(Window(pModal).Msg->toPlainText().contains("Erste Meldung"), true);
    Window(pModal).m_aButtons[0]->click();
  });
  EXPECT_EQ(GMessageBox("Erste Meldung", 0x41), 1);
}

TEST_F(CMessageBoxWindowTest, OneButtonNoticeIsModelessWithTheModelessBoxFlag) {
  // With MSGBOX_MODELESS, GMessageBox returns 1 at once and leaves the window up, so no modal loop
  // runs and the window is searched among the top-level widgets.
  GMessageLogOpen(MSGBOX_MODELESS, "Fenstertest", nullptr);
  EXPECT_EQ(GMessageBox("Hinweis", 0x40), 1);
  EXPECT_TRUE(GlobalMessageBox->m_bVisible);
  QWidget* pWindow = nullptr;
  for (QWidget* p : QApplication::topLevelWidgets())
    if (qobject_cast<TMessageBoxWindow*>(p) && p->isVisible()) pWindow = p;
  ASSERT_NE(pWindow, nullptr);
  EXPECT_FALSE(pWindow->isModal());
  qobject_cast<TMessageBoxWindow*>(pWindow)->m_aButtons[0]->click();
  EXPECT_FALSE(GlobalMessageBox->m_bVisible);
  EXPECT_FALSE(pWindow->isVisible());
}

}  // namespace
