/*
 * Tests TElidedLabel, a label that cuts its text to its width with a trailing ellipsis character
 * and offers the whole text as a tool tip only when it has cut. Each table case sets a width,
 * shows the label and then checks Text, ShownText, Elided and toolTip. The other tests check that
 * the size hints ask for the whole text yet allow a narrow layout, and that SetText and setFont
 * cut the text again.
 */
#include <QFont>
#include <QHBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include "forms/ElidedLabel.h"

namespace {

// The 400-pixel case expects this name to be cut, so it must stay wider than that.
const QString LONG_NAME = "Bayern " + QString(193, 'x');

TEST(ElidedLabel, ShowsWhatFitsAndOffersTheWholeTextAsToolTipOnlyWhenCut) {
  struct TCase {
    const char* pszName;
    QString sText;
    int iWidth;  // 0: the width the label asks for
    bool bElided;
  };
  const TCase aCases[] = {
      {"room for all", "Feiertagskalender 2026, Bayern (BA)", 0, false},
      {"empty text", "", 40, false},
      {"squeezed", "Feiertagskalender 2026, Bayern (BA)", 60, true},
      {"long name in a wide label", LONG_NAME, 400, true},
  };
  for (const TCase& c : aCases) {
    TElidedLabel label(c.sText);
    // A zero width falls back to the size hint, so 'room for all' gets exactly the width the label
    // asks for; the height is always the hint's.
    label.resize(c.iWidth > 0 ? c.iWidth : label.sizeHint().width(), label.sizeHint().height());
    label.show();  // a hidden widget learns its size only when shown
    EXPECT_EQ(label.Text(), c.sText) << c.pszName;
    EXPECT_EQ(label.Elided(), c.bElided) << c.pszName;
    EXPECT_LE(label.fontMetrics().horizontalAdvance(label.ShownText()), label.width()) << c.pszName;
    if (c.bElided) {
      EXPECT_TRUE(label.ShownText().endsWith(QChar(0x2026))) << c.pszName;
      // With the ellipsis dropped, what is shown must be a prefix of the original, so the cut
      // keeps the start of the text and drops its end.
      EXPECT_TRUE(c.sText.startsWith(label.ShownText().chopped(1))) << c.pszName;
      EXPECT_EQ(label.toolTip(), c.sText) << c.pszName;
    } else {
      EXPECT_EQ(label.ShownText(), c.sText) << c.pszName;
      EXPECT_TRUE(label.toolTip().isEmpty()) << c.pszName;
    }
  }
}

TEST(ElidedLabel, AsksForTheWholeTextButMakesDoWithAFewCharacters) {
  TElidedLabel label(LONG_NAME);
  const int iFull = label.fontMetrics().horizontalAdvance(LONG_NAME);
  EXPECT_GE(label.sizeHint().width(), iFull);
  // The minimum must stay below the width of the first 12 characters, so a layout may squeeze the
  // label down to a few characters.
  EXPECT_LT(label.minimumSizeHint().width(), label.fontMetrics().horizontalAdvance("Bayern xxxxx"));
  // A short text needs no more than itself.
  TElidedLabel shortLabel("BA");
  EXPECT_LE(shortLabel.minimumSizeHint().width(), shortLabel.sizeHint().width());
}

TEST(ElidedLabel, NeverWidensTheWindowItSitsIn) {
  QWidget window;
  auto* pLayout = new QHBoxLayout(&window);
  auto* pLabel = new TElidedLabel(&window);
  pLayout->addWidget(pLabel);
  const int iEmptyMinimum = window.minimumSizeHint().width();
  pLabel->SetText(LONG_NAME);
  // The long name may raise the window's minimum by less than 100 pixels, far less than its own
  // advance.
  EXPECT_LT(window.minimumSizeHint().width(), iEmptyMinimum + 100);
  window.resize(300, 40);
  window.show();
  EXPECT_LE(window.width(), 300);
  EXPECT_TRUE(pLabel->Elided());
  EXPECT_EQ(pLabel->toolTip(), LONG_NAME);
}

TEST(ElidedLabel, ANewTextOrFontIsCutAgain) {
  TElidedLabel label(LONG_NAME);
  label.resize(200, 20);
  label.show();
  ASSERT_TRUE(label.Elided());
  label.SetText("BA");
  EXPECT_FALSE(label.Elided());
  EXPECT_TRUE(label.toolTip().isEmpty());
  label.SetText("Feiertagskalender 2026");
  label.resize(label.sizeHint());
  ASSERT_FALSE(label.Elided());
  QFont font = label.font();
  font.setPointSize(font.pointSize() * 2);
  label.setFont(font);
  // No resize follows setFont, so the cut must be redone from the font change alone.
  EXPECT_TRUE(label.Elided()) << "twice the size does not fit the width of the smaller text";
}

}  // namespace
