/*
 * A single shared message box: GCreateGlobalMessageBox makes the instance once and
 * GlobalMessageBox gives read-only access to it. Prepare sets the box up before it is shown. It
 * loads the message log file into m_slLog, picks the caption, takes the icon from the flags' high
 * four bits, and takes the buttons from a bar-separated list or from the standard set chosen by
 * the low four bits. It then lays out the buttons, wraps the text and sizes the box. The order
 * inside Prepare matters: SetButtons fills the widths and count that LayoutButtons reads, and
 * SetText fills the line count that SetHeight reads.
 */
#include "log/GlobalMessageBox.h"

#include <algorithm>
#include <iterator>

#include "common/Translation.h"
#include "log/MessageLines.h"
#include "log/SysLog.h"
#include "platform/errors/Errors.h"
#include "platform/sys/Files.h"
#include "platform/text/Text.h"

namespace {

std::unique_ptr<TGlobalMessageBox> g_pMessageBox;

constexpr int LINE_HEIGHT = 14;
constexpr int HEIGHT_BASE = 130;
constexpr int BUTTON_BOTTOM_MARGIN = 17;
constexpr int NAMED_BUTTON_PADDING = 16;
constexpr int NAMED_BUTTON_GAP = 16;
constexpr int STANDARD_BUTTON_GAP = 28;
constexpr int STANDARD_BUTTON_WIDTH = 75;

struct TStandardButton {
  const char* pszCaption;
  int iResult;
};

// Captions and results per value of the flags' low four bits 0 to 5.
const std::vector<TStandardButton> STANDARD_BUTTONS[] = {
    {{"OK", 1}},
    {{"OK", 1}, {"Abbruch", 2}},
    {{"Abbruch", 2}, {"Wiederholen", 4}, {"Ignorieren", 5}},
    {{"Ja", 6}, {"Nein", 7}, {"Abbruch", 2}},
    {{"Ja", 6}, {"Nein", 7}},
    {{"Wiederholen", 4}, {"Abbruch", 2}},
};

}  // namespace

const std::unique_ptr<TGlobalMessageBox>& GlobalMessageBox = g_pMessageBox;

TGlobalMessageBox& GCreateGlobalMessageBox() {
  if (!g_pMessageBox) g_pMessageBox = std::make_unique<TGlobalMessageBox>();
  return *g_pMessageBox;
}

// Replaces the instance with a fresh one but carries over the screen height, pixel density and
// text measure, so the new box lays out like the old one.
TGlobalMessageBox& GRecreateGlobalMessageBox() {
  auto pFresh = std::make_unique<TGlobalMessageBox>();
  if (g_pMessageBox) {
    pFresh->m_iScreenHeight = g_pMessageBox->m_iScreenHeight;
    pFresh->m_iPixelsPerInch = g_pMessageBox->m_iPixelsPerInch;
    pFresh->m_pfnTextWidth = g_pMessageBox->m_pfnTextWidth;
  }
  g_pMessageBox = std::move(pFresh);
  return *g_pMessageBox;
}

TGlobalMessageBox::TGlobalMessageBox() {
  // The default measure is 6 pixels per byte, so "Abbruch" measures 42.
  m_pfnTextWidth = [](const std::string& s) { return static_cast<int>(s.size()) * 6; };
  m_aButtons[0].sCaption = "Ok";
  m_aButtons[0].iModalResult = 1;
  for (size_t i = 1; i < m_aButtons.size(); ++i) {
    m_aButtons[i].sCaption = "Abbruch";
    m_aButtons[i].iModalResult = 2;
    m_aButtons[i].bVisible = false;
  }
}

TGlobalMessageBox::~TGlobalMessageBox() = default;

void TGlobalMessageBox::AdoptMessageLog(std::unique_ptr<CSysLog> pLog) {
  m_pOwnedLog = std::move(pLog);
  m_pMessageLog = m_pOwnedLog.get();
}

void TGlobalMessageBox::Prepare(const std::string& sText, int iFlags, const std::string& sButtons,
                                const std::string& sCaption) {
  // When the log loads, the box starts at its last line. Otherwise m_iLogIndex keeps its earlier
  // value.
  if (ReadLog()) {
    m_iLogIndex = m_slLog.Count() - 1;
    m_bArrowsVisible = true;
  } else {
    m_bArrowsVisible = false;
  }

  std::string sShown = sText;
  // An empty text shows the log line at the current index, or nothing when the index is out of
  // range.
  if (sShown.empty()) {
    if (m_iLogIndex >= 0 && m_iLogIndex < m_slLog.Count()) sShown = m_slLog[m_iLogIndex];
    m_sCaption = m_sProgramName + " - " + GTranslate("Mitteilungsprotokoll");
  } else {
    m_sCaption = sCaption.empty() ? m_sProgramName : sCaption;
  }

  SetIcon(iFlags);
  LayoutButtons(SetButtons(iFlags, sButtons));
  SetText(sShown);
  // With the log just read, both counters come to its line count: 5 lines give 5 and 5.
  m_iMsgCnt = m_iLogIndex + 1;
  m_iMsgAll = m_iLogIndex + 1;
  SetHeight();
}

bool TGlobalMessageBox::ReadLog() {
  if (m_pMessageLog == nullptr || m_pMessageLog->FileName().empty()) return false;
  std::string sContent;
  if (!TryReadWholeFile(m_pMessageLog->FileName(), sContent)) return false;
  m_slLog.SetText(sContent);
  return true;
}

void TGlobalMessageBox::SetIcon(int iFlags) {
  switch (iFlags & 0xF0) {
    case 0x10: m_Icon = TMsgIcon::Hand; break;
    case 0x20: m_Icon = TMsgIcon::Question; break;
    case 0x30: m_Icon = TMsgIcon::Exclamation; break;
    default: m_Icon = TMsgIcon::Asterisk; break;
  }
}

int TGlobalMessageBox::SetButtons(int iFlags, const std::string& sButtons) {
  if (!sButtons.empty()) {
    std::vector<std::string> pieces;
    size_t iStart = 0;
    // Splits at '|' and drops empty pieces, so "Ja||Nein|" gives two. It stops once there is a
    // piece for every button.
    while (iStart <= sButtons.size() && pieces.size() < m_aButtons.size()) {
      size_t iBar = sButtons.find('|', iStart);
      if (iBar == std::string::npos) iBar = sButtons.size();
      if (iBar > iStart) pieces.push_back(sButtons.substr(iStart, iBar - iStart));
      iStart = iBar + 1;
    }
    for (size_t k = 0; k < pieces.size(); ++k) {
      TMsgButton& button = m_aButtons[k];
      button.sCaption = GTranslate(pieces[k]);
      button.iWidth = m_pfnTextWidth(button.sCaption) + NAMED_BUTTON_PADDING;
      // Named buttons return negative results, -1 for the first, which sets them apart from the
      // standard results 1 to 7.
      button.iModalResult = -static_cast<int>(k + 1);
    }
    // Text made only of bars still shows one button, and that button keeps its earlier caption and
    // result.
    m_iButtonCount = std::max<int>(1, static_cast<int>(pieces.size()));
    return NAMED_BUTTON_GAP;
  }

  // Only the first three buttons get the standard width of 75.
  for (int i = 0; i < 3; ++i) m_aButtons[i].iWidth = STANDARD_BUTTON_WIDTH;
  const int iKind = iFlags & 0x0F;
  if (iKind < static_cast<int>(std::size(STANDARD_BUTTONS))) {
    const std::vector<TStandardButton>& buttons = STANDARD_BUTTONS[iKind];
    for (size_t k = 0; k < buttons.size(); ++k) {
      m_aButtons[k].sCaption = GTranslate(buttons[k].pszCaption);
      m_aButtons[k].iModalResult = buttons[k].iResult;
    }
    m_iButtonCount = static_cast<int>(buttons.size());
  } else {
    m_iButtonCount = 1;
  }
  return STANDARD_BUTTON_GAP;
}

void TGlobalMessageBox::LayoutButtons(int iGap) {
  for (size_t i = 0; i < m_aButtons.size(); ++i)
    m_aButtons[i].bVisible = static_cast<int>(i) < m_iButtonCount;
  // Centres the row. Example: width 400, three buttons of 75 and a gap of 28 give 200-37-51-51 =
  // 61, then 164 and 267.
  int iLeft = m_iWidth / 2 - m_aButtons[0].iWidth / 2;
  for (int i = 1; i < m_iButtonCount; ++i) iLeft -= m_aButtons[i].iWidth / 2 + iGap / 2;
  m_aButtons[0].iLeft = iLeft;
  for (int i = 1; i < m_iButtonCount; ++i)
    m_aButtons[i].iLeft = m_aButtons[i - 1].iLeft + m_aButtons[i - 1].iWidth + iGap;
}

void TGlobalMessageBox::SetText(const std::string& sText) {
  m_sMsg = GBarsToLineBreaks(sText);
  m_iMsgLineCount = static_cast<int>(GWrapText(m_sMsg, MEMO_WIDTH, m_pfnTextWidth).size());
}

void TGlobalMessageBox::SetHeight() {
  // Three lines give 4*14+130 = 186. That is capped at the screen height, and MIN_HEIGHT wins over
  // the cap.
  int iHeight = (m_iMsgLineCount + 1) * LINE_HEIGHT + HEIGHT_BASE;
  iHeight = std::min(iHeight, m_iScreenHeight);
  m_iHeight = std::max(iHeight, MIN_HEIGHT);
  // The bottom margin of 17 scales with pixels per inch against 96, for example 34 at 192.
  const int iTop =
      ClientHeight() - m_aButtons[0].iHeight - BUTTON_BOTTOM_MARGIN * m_iPixelsPerInch / 96;
  for (TMsgButton& button : m_aButtons) button.iTop = iTop;
}

void TGlobalMessageBox::SpeedButtonUpDownClick(bool bUp) {
  const int iIndex = m_iLogIndex + (bUp ? 1 : -1);
  // Stepping past either end of the log does nothing and leaves the index as it was.
  if (iIndex < 0 || iIndex > m_slLog.Count() - 1) return;
  m_iLogIndex = iIndex;
  SetText(m_slLog[iIndex]);
  m_iMsgCnt = iIndex + 1;
}

void TGlobalMessageBox::Button1Click() { m_bVisible = false; }

void TGlobalMessageBox::FormClose() {
  m_slLog.Clear();
  m_bVisible = false;
}

void TGlobalMessageBox::Timer1Timer() {
  if (m_pfnPoll) m_pfnPoll(*this);
}

// The result is stored before FormClose, which also clears the loaded log.
void TGlobalMessageBox::EndModal(int iResult) {
  m_iModalResult = iResult;
  FormClose();
}
