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
// The poll routine of a question runs once before the wait and then every
// TGlobalMessageBox::TIMER_INTERVAL ms (2000) while no key comes, as the form's timer did.

#include <string>
#include <vector>

#include "log/MessageBoxView.h"

class TTerminalMessageView : public TMessageBoxView {
public:
  void ShowModeless(TGlobalMessageBox& box) override;
  int ShowModal(TGlobalMessageBox& box) override;
  void ShowPlainMessage(const std::string& sText) override;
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
