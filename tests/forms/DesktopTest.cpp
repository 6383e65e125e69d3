// The dialogs on a real desktop: an Xvfb screen of 1280 x 800 with a window manager (openbox,
// then icewm), where windows get frames and the window manager has the last word on where
// they go. A window must reopen exactly where the user left it, and never be larger than the
// screen's available area.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "common/Globals.h"
#include "config/ConfigTable.h"
#include "dialogs/regionen/RegionenDialog.h"
#include "forms/Dialog.h"
#include "forms/ElidedLabel.h"
#include "forms/QtDialogs.h"
#include "forms/WindowPos.h"
#include "platform/datetime/DateTime.h"
#include "platform/text/Text.h"
#include "tests/dialogs/DemoDbFixture.h"
#include "tests/forms/XDesktop.h"
#include "tests/support/ProcessState.h"

namespace {

CXDesktop* g_pDesktop = nullptr;

constexpr int CYCLES = 5;
// How long a window manager that handles windows already (CXDesktop::UseWindowManager) may
// take to show one where it belongs: a time limit, not a wait, since a window in place ends the
// wait at once; only a window that is not where it belongs is measured after it.
constexpr int SETTLE_MS = 10000;
constexpr int ASK_AGAIN_MS = 500;
const char* const REGIONEN_CAPTION = "Regionen und Feiertagskalender";

// A small dialog of fixed size, as most of the system's dialogs are.
class TPlaceDialog : public TDialog {
public:
  TPlaceDialog() : TDialog("Platzierung") {
    setObjectName("PlaceDialog");
    auto* pLayout = new QVBoxLayout(this);
    auto* pLabel = new QLabel("Wo bin ich?", this);
    pLabel->setObjectName("LabelFrage");
    pLayout->addWidget(pLabel);
    auto* pButton = new QPushButton("OK", this);
    pButton->setObjectName("ButtonOk");
    pLayout->addWidget(pButton);
    Loaded();
  }
};

std::string Text(const QRect& rc) {
  return std::to_string(rc.x()) + "," + std::to_string(rc.y()) + " " + std::to_string(rc.width()) +
         "x" + std::to_string(rc.height());
}

class CDesktopTest : public CDemoDbFixture, public ::testing::WithParamInterface<std::string> {
protected:
  void SetUp() override {
    CDemoDbFixture::SetUp();
    if (!g_pDesktop->Running()) GTEST_SKIP() << g_pDesktop->WhyNot();
    std::string sWhyNot;
    if (!g_pDesktop->UseWindowManager(GetParam(), sWhyNot)) GTEST_SKIP() << sWhyNot;
  }

  // The window's frame as the X server has it.
  static QRect Frame(QWidget& window) { return g_pDesktop->FrameOf(window.winId()); }
  // Whether the window manager shows the window and Qt knows where (what the window saves).
  static bool Settled(QWidget& window) {
    return g_pDesktop->Framed(window.winId()) && window.frameGeometry() == Frame(window);
  }
  // Shows the window and waits until the window manager has it in place: at rcExpected when
  // given (a window elsewhere is measured after SETTLE_MS), else wherever it puts it.
  static QRect ShowSettled(QWidget& window, const QRect* pExpected = nullptr) {
    window.show();
    GWaitUntil(
        [&] { return Settled(window) && (pExpected == nullptr || Frame(window) == *pExpected); },
        SETTLE_MS);
    return Frame(window);
  }
  // Shows the window and expects the window manager to find room for all of it (frame
  // included) on the screen's free area.
  static void ShowOnTheFreeArea(QWidget& window) {
    ShowSettled(window);
    const QRect rcFree = window.screen()->availableGeometry();
    GWaitUntil([&] { return Settled(window) && rcFree.contains(Frame(window)); }, SETTLE_MS);
    EXPECT_TRUE(rcFree.contains(Frame(window)))
        << "frame " << Text(Frame(window)) << " on the free area " << Text(rcFree) << " under "
        << GetParam();
  }
  // Closed by the user (hidden), then freed by the program, which saves the place.
  static void CloseAndFree(std::unique_ptr<TDialog>& pWindow) {
    pWindow->close();
    pWindow.reset();
  }
  std::string Saved(const char* pszKey, const std::string& sCaption) const {
    return GConfigRead(pszKey + sCaption, 0, false, 0);
  }

  // Opens the window, moves (and, when bSizeable, sizes) it as a user would, closes it, and
  // then reopens and closes it CYCLES times without touching it: each time it must come back
  // exactly where it was left, frame and size.
  template <class TMake>
  void ExpectNoDrift(const TMake& fnMake, const std::string& sCaption, bool bSizeable) {
    std::unique_ptr<TDialog> pWindow = fnMake();
    ShowSettled(*pWindow);
    ASSERT_TRUE(Settled(*pWindow)) << GetParam() << " did not show the window";
    ASSERT_GT(Frame(*pWindow).height(), pWindow->height())
        << GetParam() << " draws no frame: nothing here would show a drift";
    // Somewhere else on the free area, and, when it can be sized, a little larger.
    const QRect rcFree = pWindow->screen()->availableGeometry();
    const QRect rcShown = Frame(*pWindow);
    const QSize szGrow =
        bSizeable ? QSize(37, std::min(23, rcFree.height() - rcShown.height())) : QSize();
    const QPoint ptChosen(
        std::min(211, rcFree.right() + 1 - rcShown.width() - szGrow.width()),
        std::min(rcFree.top() + 57, rcFree.bottom() + 1 - rcShown.height() - szGrow.height()));
    const QSize szClient = bSizeable ? pWindow->size() + szGrow : pWindow->size();
    // A window manager that has only just started may miss the first request, as it may miss
    // a drag: the user drags again.
    QElapsedTimer sinceAsked;
    const auto Ask = [&] {
      g_pDesktop->MoveResizeLikeUser(pWindow->winId(), ptChosen, bSizeable ? szClient : QSize());
      sinceAsked.start();
    };
    Ask();
    ASSERT_TRUE(GWaitUntil([&] {
      if (Settled(*pWindow) && Frame(*pWindow).topLeft() == ptChosen && pWindow->size() == szClient)
        return true;
      if (sinceAsked.elapsed() > ASK_AGAIN_MS) Ask();
      return false;
    })) << GetParam()
        << " did not move the window; it is at " << Text(Frame(*pWindow)) << "; Qt: frame "
        << Text(pWindow->frameGeometry()) << ", window " << Text(pWindow->geometry())
        << ", asked for " << Text(QRect(ptChosen, szClient));
    const QRect rcLeft = Frame(*pWindow);
    CloseAndFree(pWindow);
    // What other programs of the product read: the outer frame, left and top, width and height.
    EXPECT_EQ(Saved(WPOS_X, sCaption), std::to_string(rcLeft.x()));
    EXPECT_EQ(Saved(WPOS_Y, sCaption), std::to_string(rcLeft.y()));
    EXPECT_EQ(Saved(WPOS_W, sCaption), bSizeable ? std::to_string(rcLeft.width()) : "");
    EXPECT_EQ(Saved(WPOS_H, sCaption), bSizeable ? std::to_string(rcLeft.height()) : "");

    for (int iCycle = 1; iCycle <= CYCLES; ++iCycle) {
      pWindow = fnMake();
      const QRect rcShown = ShowSettled(*pWindow, &rcLeft);
      EXPECT_EQ(Text(rcShown), Text(rcLeft))
          << "reopened under " << GetParam() << ", cycle " << iCycle << "; Qt: frame "
          << Text(pWindow->frameGeometry()) << ", window " << Text(pWindow->geometry());
      CloseAndFree(pWindow);
    }
  }
};

TEST_P(CDesktopTest, AFixedDialogReopensExactlyWhereTheUserLeftIt) {
  ExpectNoDrift([] { return std::make_unique<TPlaceDialog>(); }, "Platzierung", false);
}

TEST_P(CDesktopTest, TheRegionsWindowReopensWhereAndAsLargeAsTheUserLeftIt) {
  ExpectNoDrift(
      [] {
        auto pWindow = std::make_unique<TRegionenDialog>();
        pWindow->LoadRegions();
        return pWindow;
      },
      REGIONEN_CAPTION, true);
}

TEST_P(CDesktopTest, ASavedSizeLargerThanTheScreenIsReducedToTheAvailableArea) {
  const struct {
    const char* pszKey;
    const char* pszValue;
  } aSaved[] = {{WPOS_X, "0"}, {WPOS_Y, "0"}, {WPOS_W, "3000"}, {WPOS_H, "2000"}};
  for (const auto& saved : aSaved)
    GConfigWrite(saved.pszKey + std::string(REGIONEN_CAPTION), saved.pszValue, 0, nullptr, "",
                 EncodeDate(2000, 1, 1));
  TRegionenDialog window;
  window.LoadRegions();
  ShowOnTheFreeArea(window);
}

TEST_P(CDesktopTest, ALongRegionNameIsElidedAndTheWindowStaysOnTheScreen) {
  const std::string sLongName = "Bayern " + std::string(193, 'x');
  ASSERT_EQ(sLongName.size(), 200u);
  OtherConnection()->Execute("update PZBUNDES set BEZ = '" + sLongName +
                             "' where BUNDESLAND = 'BA'");
  TRegionenDialog window;
  window.LoadRegions();
  ASSERT_TRUE(window.SelectRegion("BA"));
  ShowOnTheFreeArea(window);
  auto* pClose = window.findChild<QPushButton*>("ButtonSchliessen");
  ASSERT_NE(pClose, nullptr);
  const QRect rcClose(pClose->mapToGlobal(QPoint(0, 0)), pClose->size());
  EXPECT_TRUE(window.screen()->geometry().contains(rcClose))
      << "\"Schließen\" at " << Text(rcClose) << " under " << GetParam();

  const QString sName = QString::fromStdString(sLongName);
  TElidedLabel* pTitle = nullptr;
  for (TElidedLabel* pLabel : window.findChildren<TElidedLabel*>())
    if (pLabel->Text().contains(sName)) pTitle = pLabel;
  ASSERT_NE(pTitle, nullptr) << "no elided label shows the region's name";
  EXPECT_TRUE(pTitle->Elided());
  EXPECT_TRUE(pTitle->ShownText().endsWith(QChar(0x2026))) << pTitle->ShownText().toStdString();
  EXPECT_EQ(pTitle->toolTip(), pTitle->Text());
  EXPECT_TRUE(pTitle->toolTip().contains(sName));
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, CDesktopTest, ::testing::Values("openbox", "icewm"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  GInstallProcessStateReset();
  CXDesktop desktop;
  g_pDesktop = &desktop;
  if (desktop.Running()) {
    setenv("DISPLAY", desktop.Display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
  } else {
    // Every test skips and says why; the application still needs a platform.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  int iResult = 0;
  {
    QApplication app(argc, argv);
    GInstallQtDialogs();
    iResult = RUN_ALL_TESTS();
  }
  return iResult;
}
