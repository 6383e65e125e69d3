// The form model's layout arithmetic, without any display.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Translation.h"
#include "log/GlobalMessageBox.h"
#include "log/MessageLines.h"
#include "platform/text/Text.h"

namespace {

// One row of the button table: flags and bar-separated names go into Prepare, and the four vectors
// hold the expected values of each visible button in order, so their common length is the expected
// button count.
struct TButtonCase {
  const char* pszName;
  int iFlags;
  std::string sButtons;
  std::vector<std::string> captions;
  std::vector<int> results;
  std::vector<int> widths;
  std::vector<int> lefts;
};

// Across the rows the low four bits choose the standard set (0 OK, 1 OK/Abbruch, 2
// Abbruch/Wiederholen/Ignorieren, 3 Ja/Nein/Abbruch, 4 Ja/Nein, 5 Wiederholen/Abbruch), standard
// results are 1 OK, 2 Abbruch, 4 Wiederholen, 5 Ignorieren, 6 Ja, 7 Nein, and named buttons answer
// -1, -2 and so on, with empty pieces skipped and only four kept.
class CButtonLayoutTest : public ::testing::TestWithParam<TButtonCase> {};

// Named buttons are centred on 232, half of 465 truncated: two 9-letter names are 9*6+16=70 wide,
// together 70+16+70=156, so the first starts at 232-78=154 and the second at 154+70+16=240; a lone
// standard button starts at 232-37=195.
TEST_P(CButtonLayoutTest, CaptionsResultsWidthsAndLefts) {
  // The translation table is global and other tests fill it, so it is cleared for captions to
  // compare untranslated.
  g_slTranslation.Clear();
  const TButtonCase& c = GetParam();
  TGlobalMessageBox box;
  box.Prepare("Text", c.iFlags, c.sButtons, "");
  // Asserted rather than expected because the loops below index the expected vectors by this
  // count.
  ASSERT_EQ(box.m_iButtonCount, static_cast<int>(c.captions.size()));
  // Every slot past the count must be hidden, so an earlier layout cannot leave buttons behind.
  for (size_t i = 0; i < box.m_aButtons.size(); ++i)
    EXPECT_EQ(box.m_aButtons[i].bVisible, i < c.captions.size()) << "button " << i + 1;
  for (size_t i = 0; i < c.captions.size(); ++i) {
    SCOPED_TRACE("button " + std::to_string(i + 1));
    EXPECT_EQ(box.m_aButtons[i].sCaption, c.captions[i]);
    EXPECT_EQ(box.m_aButtons[i].iModalResult, c.results[i]);
    EXPECT_EQ(box.m_aButtons[i].iWidth, c.widths[i]);
    EXPECT_EQ(box.m_aButtons[i].iLeft, c.lefts[i]);
  }
}

// Form width 465 (client 449 in a sizeable frame); standard buttons 75 wide, gap 28; named
// buttons 6 pixels a character + 16, gap 16. Halves are truncated toward zero.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, CButtonLayoutTest,
    ::testing::Values(
        TButtonCase{"Ok", 0x40, "", {"OK"}, {1}, {75}, {195}},
        TButtonCase{"OkAbbruch", 0x41, "", {"OK", "Abbruch"}, {1, 2}, {75, 75}, {144, 247}},
        TButtonCase{"AbbruchWiederholenIgnorieren", 0x12, "",
                    {"Abbruch", "Wiederholen", "Ignorieren"}, {2, 4, 5}, {75, 75, 75},
                    {93, 196, 299}},
        TButtonCase{"JaNeinAbbruch", 0x23, "", {"Ja", "Nein", "Abbruch"}, {6, 7, 2},
                    {75, 75, 75}, {93, 196, 299}},
        TButtonCase{"JaNein", 0x24, "", {"Ja", "Nein"}, {6, 7}, {75, 75}, {144, 247}},
        TButtonCase{"WiederholenAbbruch", 0x35, "", {"Wiederholen", "Abbruch"}, {4, 2},
                    {75, 75}, {144, 247}},
        TButtonCase{"TwoNamed", 0x40, "Speichern|Verwerfen", {"Speichern", "Verwerfen"},
                    {-1, -2}, {70, 70}, {154, 240}},
        TButtonCase{"FourNamed", 0x40, "A|Bb|Ccc|Dddd", {"A", "Bb", "Ccc", "Dddd"},
                    {-1, -2, -3, -4}, {22, 28, 34, 40}, {146, 184, 228, 278}},
        TButtonCase{"EmptyPiecesSkipped", 0x40, "|Ja||Nein|", {"Ja", "Nein"}, {-1, -2},
                    {28, 40}, {190, 234}},
        TButtonCase{"FifthPieceDropped", 0x40, "A|B|C|D|E", {"A", "B", "C", "D"},
                    {-1, -2, -3, -4}, {22, 22, 22, 22}, {164, 202, 240, 278}}),
    [](const auto& info) { return std::string(info.param.pszName); });
// clang-format on

TEST(MessageBoxModel, UndefinedButtonKindsKeepButton1FromTheLastUse) {
  // Button 1 starts as Ja from the first Prepare; the low nibbles 6 and F name no standard set and
  // a list of empty pieces names no button, and each of these leaves one visible button with the
  // previous caption and result.
  g_slTranslation.Clear();
  TGlobalMessageBox box;
  box.Prepare("Text", 0x24, "", "");
  for (const auto& [iFlags, sButtons] :
       std::vector<std::pair<int, std::string>>{{0x46, ""}, {0x4F, ""}, {0x40, "|||"}}) {
    box.Prepare("Text", iFlags, sButtons, "");
    EXPECT_EQ(box.m_iButtonCount, 1) << iFlags << " " << sButtons;
    EXPECT_EQ(box.m_aButtons[0].sCaption, "Ja");
    EXPECT_EQ(box.m_aButtons[0].iModalResult, 6);
    EXPECT_FALSE(box.m_aButtons[1].bVisible);
  }
}

TEST(MessageBoxModel, ButtonCaptionsAreTranslated) {
  g_slTranslation.Clear();
  g_slTranslation.Add("Ja=Yes");
  g_slTranslation.Add("Nein=No");
  g_slTranslation.Add("Speichern=Save");
  TGlobalMessageBox box;
  box.Prepare("Text", 0x24, "", "");
  EXPECT_EQ(box.m_aButtons[0].sCaption, "Yes");
  EXPECT_EQ(box.m_aButtons[1].sCaption, "No");
  box.Prepare("Text", 0x40, "Speichern|Nein", "");
  EXPECT_EQ(box.m_aButtons[0].sCaption, "Save");
  // The width follows the translated caption: Save has 4 letters, so 4*6+16=40 rather than the 70
  // that Speichern would give.
  EXPECT_EQ(box.m_aButtons[0].iWidth, 4 * 6 + 16);
  // Cleared again because the table outlives this test.
  g_slTranslation.Clear();
}

// Only bits 4 to 7 count: 1 gives Hand, 2 Question, 3 Exclamation, and 0, 4, 5 and F all give
// Asterisk; a low nibble, as in 0x14 or 0x24, changes nothing.
TEST(MessageBoxModel, IconFollowsBitsFourToSeven) {
  const std::vector<std::pair<int, TMsgIcon>> cases = {
      {0x10, TMsgIcon::Hand},     {0x14, TMsgIcon::Hand},        {0x20, TMsgIcon::Question},
      {0x24, TMsgIcon::Question}, {0x30, TMsgIcon::Exclamation}, {0x40, TMsgIcon::Asterisk},
      {0x50, TMsgIcon::Asterisk}, {0xF0, TMsgIcon::Asterisk},    {0x04, TMsgIcon::Asterisk}};
  TGlobalMessageBox box;
  for (const auto& [iFlags, icon] : cases) {
    box.SetIcon(iFlags);
    EXPECT_EQ(box.m_Icon, icon) << std::hex << iFlags;
  }
}

TEST(MessageBoxModel, HeightFromWrappedLinesBetween240AndTheScreen) {
  struct TCase {
    std::string sText;
    int iLines;
    int iHeight;
  };
  const std::string sLong(200, 'x');  // 64 characters fit one memo line
  std::string s200Lines;
  for (int i = 0; i < 200; ++i) s200Lines += "Zeile|";
  std::string s20Lines;
  for (int i = 0; i < 20; ++i) s20Lines += (i ? "|" : "") + std::string("Zeile");
  // For 20 lines the height is 21*14+130=424; fewer lines stay at the floor of 240 and 200 lines
  // are held at the screen height; the 200 characters wrap to ceil(200/64)=4 lines, an empty text
  // still counts one line, and the bar after the last Zeile adds none.
  const std::vector<TCase> cases = {
      {"Eine Zeile", 1, 240},        {"", 1, 240},           {sLong, 4, 240},
      {s20Lines, 20, 21 * 14 + 130}, {s200Lines, 200, 1080},
  };
  for (const TCase& c : cases) {
    TGlobalMessageBox box;
    // Set explicitly so the upper clamp does not rest on the default screen height.
    box.m_iScreenHeight = 1080;
    box.SetText(c.sText);
    box.SetHeight();
    EXPECT_EQ(box.m_iMsgLineCount, c.iLines) << c.sText.substr(0, 20);
    EXPECT_EQ(box.m_iHeight, c.iHeight) << c.sText.substr(0, 20);
    // Buttons sit 39+25+17 pixels above the bottom, so at height 240 their top is 159.
    EXPECT_EQ(box.m_aButtons[0].iTop, box.m_iHeight - 39 - 25 - 17);
    // A hidden slot gets the same top as button 1.
    EXPECT_EQ(box.m_aButtons[3].iTop, box.m_aButtons[0].iTop);
  }
}

TEST(MessageBoxModel, ButtonTopScalesWithPixelsPerInch) {
  TGlobalMessageBox box;
  box.m_iPixelsPerInch = 120;  // 17 * 120 / 96 = 21.25, cut to 21
  box.SetText("x");
  box.SetHeight();
  EXPECT_EQ(box.m_aButtons[0].iTop, 240 - 39 - 25 - 21);
}

TEST(MessageBoxModel, BarsAreLineBreaksAndLogLinesStoreBreaksAsBars) {
  // Each bar becomes CRLF, so two bars give an empty line; the other way, CRLF and a lone CR
  // become bars while a lone LF is dropped.
  EXPECT_EQ(GBarsToLineBreaks("a|b||c"), "a\r\nb\r\n\r\nc");
  EXPECT_EQ(GLineBreaksToBars("a\r\nb\nc\rd"), "a|bc|d");
  TGlobalMessageBox box;
  box.SetText("Eins|Zwei");
  EXPECT_EQ(box.m_sMsg, "Eins\r\nZwei");
  EXPECT_EQ(box.m_iMsgLineCount, 2);
}

TEST(MessageBoxModel, WordWrapBreaksAtBlanksAndInsideLongWords) {
  // Counting bytes makes every width here a character count.
  const auto fnWidth = [](const std::string& s) { return static_cast<int>(s.size()); };
  struct TCase {
    std::string sText;
    int iWidth;
    std::vector<std::string> lines;
  };
  // Lines break at the last blank that keeps the width (eins zwei is exactly 9), a longer word is
  // cut every width characters, CR, LF and CRLF each end a line, a final break adds no empty line,
  // and an empty text still yields one empty line.
  const std::vector<TCase> cases = {
      {"", 10, {""}},
      {"kurz", 10, {"kurz"}},
      {"eins zwei drei", 9, {"eins zwei", "drei"}},
      {"eins zwei drei", 8, {"eins", "zwei", "drei"}},
      {"abcdefghijkl", 5, {"abcde", "fghij", "kl"}},
      {"a\r\n\r\nb\r\n", 5, {"a", "", "b"}},
      {"a\rb\nc", 5, {"a", "b", "c"}},
  };
  for (const TCase& c : cases) EXPECT_EQ(GWrapText(c.sText, c.iWidth, fnWidth), c.lines) << c.sText;
}

TEST(MessageBoxModel, ArrowsStepThroughTheLogAndStopAtBothEnds) {
  TGlobalMessageBox box;
  for (const char* psz : {"eins", "zwei|2", "drei"}) box.m_slLog.Add(psz);
  // Index 2 is the newest of three entries, with the total set by hand.
  box.m_iLogIndex = 2;
  box.m_iMsgAll = 3;
  // false steps toward index 0, true toward the end, and both stop at the ends; the shown count is
  // always index+1 and the total never changes.
  const std::vector<std::pair<bool, int>> steps = {{false, 1}, {false, 0}, {false, 0},
                                                   {true, 1},  {true, 2},  {true, 2}};
  for (const auto& [bUp, iIndex] : steps) {
    box.SpeedButtonUpDownClick(bUp);
    EXPECT_EQ(box.m_iLogIndex, iIndex);
    EXPECT_EQ(box.m_iMsgCnt, iIndex + 1);
    EXPECT_EQ(box.m_iMsgAll, 3);
  }
  // Stepping down to index 1 shows that entry with its bar turned into CRLF.
  box.SpeedButtonUpDownClick(false);
  EXPECT_EQ(box.m_sMsg, "zwei\r\n2");
}

TEST(MessageBoxModel, CloseForgetsTheBrowseListAndPollRunsOnTimer) {
  TGlobalMessageBox box;
  int iPolls = 0;
  // The poll routine receives the box itself and runs once per timer tick.
  box.m_pfnPoll = [&](TGlobalMessageBox& b) {
    EXPECT_EQ(&b, &box);
    ++iPolls;
  };
  box.Timer1Timer();
  box.Timer1Timer();
  EXPECT_EQ(iPolls, 2);
  box.m_slLog.Add("x");
  box.m_bVisible = true;
  // EndModal stores the result, hides the box and empties the browse list.
  box.EndModal(7);
  EXPECT_EQ(box.m_iModalResult, 7);
  EXPECT_FALSE(box.m_bVisible);
  EXPECT_EQ(box.m_slLog.Count(), 0);
}

}  // namespace
