#include "log/TerminalMessageView.h"

#include <algorithm>

#include "log/GlobalMessageBox.h"
#include "log/MessageLines.h"
#include "platform/datetime/DateTime.h"
#include "platform/sys/Terminal.h"
#include "platform/text/Text.h"

namespace {

constexpr int MIN_COLUMNS = 24;
constexpr int MAX_COLUMNS = 100;
constexpr int PIPE_COLUMNS = 72;

const std::string BOX_H = "\u2500";   // ─
const std::string BOX_V = "\u2502";   // │
const std::string BOX_TL = "\u250C";  // ┌
const std::string BOX_TR = "\u2510";  // ┐
const std::string BOX_BL = "\u2514";  // └
const std::string BOX_BR = "\u2518";  // ┘
const std::string BOX_LT = "\u251C";  // ├
const std::string BOX_RT = "\u2524";  // ┤

// Control bytes of a message must not reach the terminal as such: an escape sequence in a
// logged text could otherwise rewrite the screen.
std::string Printable(const std::string& s1252) { return ControlsToBlanks(s1252); }

int Columns1252(const std::string& s) { return static_cast<int>(s.size()); }

std::string Repeat(const std::string& s, int n) {
  std::string sResult;
  for (int i = 0; i < n; ++i) sResult += s;
  return sResult;
}

// A Windows-1252 text cut or padded to n columns, in UTF-8.
std::string Cell(const std::string& s1252, int n) {
  std::string s = Printable(s1252).substr(0, std::max(0, n));
  s.append(n - static_cast<int>(s.size()), ' ');
  return ToUtf8(s);
}

std::string FrameLine(const std::string& s1252, int iInner) {
  return BOX_V + " " + Cell(s1252, iInner) + " " + BOX_V + "\n";
}

// ┌─ left ───── right ─┐ with the texts cut to fit.
std::string TopBorder(const std::string& sLeft, const std::string& sRight, int iColumns) {
  const int iSpace = iColumns - 2;
  std::string sL = sLeft.empty() ? "" : " " + Printable(sLeft) + " ";
  std::string sR = sRight.empty() ? "" : " " + Printable(sRight) + " ";
  if (Columns1252(sL) + Columns1252(sR) + 2 > iSpace) sR.clear();
  if (Columns1252(sL) + 2 > iSpace) sL = sL.substr(0, std::max(0, iSpace - 2));
  const int iFill = iSpace - 2 - Columns1252(sL) - Columns1252(sR);
  return BOX_TL + BOX_H + ToUtf8(sL) + Repeat(BOX_H, iFill) + ToUtf8(sR) + BOX_H + BOX_TR + "\n";
}

std::string BottomBorder(const std::string& sHint, int iColumns) {
  std::string sText = sHint.empty() ? "" : " " + Printable(sHint) + " ";
  if (Columns1252(sText) + 2 > iColumns - 2) sText.clear();
  return BOX_BL + BOX_H + ToUtf8(sText) + Repeat(BOX_H, iColumns - 3 - Columns1252(sText)) +
         BOX_BR + "\n";
}

std::string Body(const std::string& sText, int iInner) {
  std::string sOut;
  const auto fnWidth = [](const std::string& s) { return Columns1252(s); };
  for (const std::string& sLine : GWrapText(GBarsToLineBreaks(sText), iInner, fnWidth))
    sOut += FrameLine(sLine, iInner);
  return sOut;
}

const char* IconSign(TMsgIcon icon) {
  switch (icon) {
    case TMsgIcon::Hand: return "(x)";
    case TMsgIcon::Question: return "(?)";
    case TMsgIcon::Exclamation: return "(!)";
    case TMsgIcon::Asterisk: break;
  }
  return "(i)";
}

std::string ButtonLabel(const std::string& sCaption) {
  if (sCaption.empty()) return "[ ]";
  return "[" + sCaption.substr(0, 1) + "]" + sCaption.substr(1);
}

void WriteUtf8(const std::string& sUtf8) { WriteStderrUtf8(sUtf8); }

// The answer, under the box, so that a transcript shows what was chosen.
std::string AnswerLine(const std::string& sCaption1252) {
  return "  \u2192 " + ToUtf8(Printable(sCaption1252)) + "\n";
}

}  // namespace

int GMessageBoxColumns() {
  if (!StderrIsTerminal()) return PIPE_COLUMNS;
  return std::clamp(TerminalWidth(), MIN_COLUMNS, MAX_COLUMNS);
}

std::string GRenderMessageBox(const TGlobalMessageBox& box, int iColumns, bool bButtons) {
  iColumns = std::max(iColumns, MIN_COLUMNS);
  const int iInner = iColumns - 4;
  std::string sCounter;
  if (box.m_bArrowsVisible)
    sCounter = "Mitteilung " + IntToStr(box.m_iMsgCnt) + " von " + IntToStr(box.m_iMsgAll);
  std::string sOut =
      TopBorder(std::string(IconSign(box.m_Icon)) + " " + box.m_sCaption, sCounter, iColumns);
  sOut += Body(box.m_sMsg, iInner);
  if (!bButtons) return sOut + BottomBorder("", iColumns);

  std::string sRow;
  for (int i = 0; i < box.m_iButtonCount; ++i)
    sRow += (i > 0 ? "    " : "") + ButtonLabel(box.m_aButtons[i].sCaption);
  const int iPad = std::max(0, (iInner - Columns1252(sRow)) / 2);
  sOut += BOX_LT + Repeat(BOX_H, iColumns - 2) + BOX_RT + "\n";
  sOut += FrameLine(std::string(iPad, ' ') + sRow, iInner);
  std::string sHint = "Enter = " + box.m_aButtons[0].sCaption + ", Esc = " + "Abbruch";
  if (box.m_bArrowsVisible) sHint += Cp1252(", Pfeile = blättern");
  return sOut + BottomBorder(sHint, iColumns);
}

std::string GRenderPlainMessage(const std::string& sText, int iColumns) {
  iColumns = std::max(iColumns, MIN_COLUMNS);
  return TopBorder("", "", iColumns) + Body(sText, iColumns - 4) + BottomBorder("", iColumns);
}

int GMessageBoxKeyResult(TGlobalMessageBox& box, int iKey) {
  switch (iKey) {
    case KEY_EOF:
    case KEY_ESCAPE: return 2;
    case KEY_ENTER: return box.m_aButtons[0].iModalResult;
    case KEY_UP:
    case KEY_RIGHT:
      if (box.m_bArrowsVisible) box.SpeedButtonUpDownClick(true);
      return 0;
    case KEY_DOWN:
    case KEY_LEFT:
      if (box.m_bArrowsVisible) box.SpeedButtonUpDownClick(false);
      return 0;
    default: break;
  }
  if (iKey >= '1' && iKey < '1' + box.m_iButtonCount)
    return box.m_aButtons[iKey - '1'].iModalResult;
  if (iKey < 0 || iKey > 0xFF) return 0;
  const char cKey = UpCase(static_cast<char>(iKey));
  for (int i = 0; i < box.m_iButtonCount; ++i) {
    const std::string& sCaption = box.m_aButtons[i].sCaption;
    if (!sCaption.empty() && UpCase(sCaption[0]) == cKey) return box.m_aButtons[i].iModalResult;
  }
  return 0;
}

void TTerminalMessageView::ShowModeless(TGlobalMessageBox& box) {
  WriteUtf8(GRenderMessageBox(box, GMessageBoxColumns(), false));
  box.Button1Click();
}

int TTerminalMessageView::ShowModal(TGlobalMessageBox& box) {
  const int iColumns = GMessageBoxColumns();
  WriteUtf8(GRenderMessageBox(box, iColumns, true));
  if (!m_fnReadKey && !StdinIsTerminal()) {
    WriteUtf8(AnswerLine("geschlossen"));
    box.EndModal(2);
    return 2;
  }
  const TKeyReader fnReadKey = m_fnReadKey ? m_fnReadKey : TKeyReader(ReadKeyWithin);
  // The poll routine runs on the box's timer while the question waits; the timer keeps its
  // beat from the start of the wait, whatever keys come in between.
  int64_t iNextTick = TickCountMs() + m_iPollIntervalMs;
  for (;;) {
    const int64_t iNow = TickCountMs();
    if (iNow >= iNextTick) {
      box.Timer1Timer();
      iNextTick += m_iPollIntervalMs;
      // A poll routine that ran longer than the interval gets no calls to catch up on, as a
      // window's timer piles none up: the next one follows a whole interval later.
      const int64_t iAfter = TickCountMs();
      if (iNextTick <= iAfter) iNextTick = iAfter + m_iPollIntervalMs;
      continue;
    }
    const int iKey = fnReadKey(static_cast<int>(iNextTick - iNow));
    if (iKey == KEY_TIMEOUT) continue;
    const int iIndex = box.m_iLogIndex;
    const int iResult = GMessageBoxKeyResult(box, iKey);
    if (iResult != 0) {
      std::string sChosen = "geschlossen";
      for (int i = 0; i < box.m_iButtonCount; ++i)
        if (iKey != KEY_ESCAPE && iKey != KEY_EOF && box.m_aButtons[i].iModalResult == iResult) {
          sChosen = box.m_aButtons[i].sCaption;
          break;
        }
      WriteUtf8(AnswerLine(sChosen));
      box.EndModal(iResult);
      return iResult;
    }
    if (box.m_iLogIndex != iIndex) WriteUtf8(GRenderMessageBox(box, iColumns, true));
  }
}

void TTerminalMessageView::ShowPlainMessage(const std::string& sText) {
  WriteUtf8(GRenderPlainMessage(sText, GMessageBoxColumns()));
}
