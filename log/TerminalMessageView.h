#pragma once
// The message box of the console: a framed box on standard error (UTF-8), with the caption,
// the icon as a sign ("(i)", "(?)", "(!)", "(x)"), the counters when the log can be browsed,
// the word-wrapped text and, for questions, the buttons.
//
// A notice (one button, modeless) is drawn and done: nothing waits and the box counts as
// closed at once, since a terminal cannot keep it on screen. A question waits for one key:
// the first letter of a button's caption (the first button with that letter; the digits 1 to 4
// choose a button by its place), Enter for the first button, Escape for "closed" (result 2);
// the arrow keys step through the messages log. With no terminal on standard input, or at the
// end of input, the question is answered as closed (2) at once, so a scheduled run never waits.
// The poll routine of a question runs once before the wait and then every poll interval of the
// wait (by default TGlobalMessageBox::TIMER_INTERVAL, 2000 ms, as the form's timer did): counted
// on TickCountMs from the start of the wait, so keys that answer nothing (browsing, a letter of
// no button) neither restart nor delay it.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "log/GlobalMessageBox.h"
#include "log/MessageBoxView.h"

class TTerminalMessageView : public TMessageBoxView {
public:
  // Reads one key within iTimeoutMs, KEY_TIMEOUT when none came, as ReadKeyWithin does.
  using TKeyReader = std::function<int(int iTimeoutMs)>;

  // Without a reader the keys come from standard input, and a question waits only when that is
  // a terminal. A reader given (tests) stands for a terminal. iPollIntervalMs (at least 1) is
  // the beat of the poll routine; only tests that watch the beat on a real terminal shorten it.
  explicit TTerminalMessageView(TKeyReader fnReadKey = {},
                                int iPollIntervalMs = TGlobalMessageBox::TIMER_INTERVAL)
      : m_fnReadKey(std::move(fnReadKey)), m_iPollIntervalMs(std::max(iPollIntervalMs, 1)) {}

  void ShowModeless(TGlobalMessageBox& box) override;
  int ShowModal(TGlobalMessageBox& box) override;
  void ShowPlainMessage(const std::string& sText) override;

private:
  TKeyReader m_fnReadKey;
  int m_iPollIntervalMs;
};

// Columns of the box: the terminal's width on standard error (at most 100), else 72.
int GMessageBoxColumns();

// The box as UTF-8 text, iColumns wide (at least 24), each line ended by "\n". With
// bButtons the button row and the key hint are drawn.
std::string GRenderMessageBox(const TGlobalMessageBox& box, int iColumns, bool bButtons);
// The plain dialog: the text in a frame, no caption.
std::string GRenderPlainMessage(const std::string& sText, int iColumns);

// What a key does to a waiting question: the result that ends it, or 0 when the key only
// browses (the model moved) or means nothing.
int GMessageBoxKeyResult(TGlobalMessageBox& box, int iKey);
