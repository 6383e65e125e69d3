#pragma once
// How the message box reaches the user. The model (TGlobalMessageBox) decides everything; a
// view only draws it and reports the user's choice. The console uses the terminal view
// (TTerminalMessageView); GUI programs install a widget view at start-up. Main thread only.

#include <memory>
#include <string>

class TGlobalMessageBox;

class TMessageBoxView {
public:
  virtual ~TMessageBoxView() = default;

  // Shows the prepared box without waiting (a notice). The model is visible afterwards until
  // the view or the user hides it (Button1Click); a view that cannot keep a box on screen
  // hides it again at once.
  virtual void ShowModeless(TGlobalMessageBox& box) = 0;

  // Shows the prepared box and waits for the user's choice; ends with box.EndModal(result),
  // the chosen button's result or 2 when the box was closed, and returns that result. While
  // waiting it calls box.Timer1Timer() on the view's poll interval (by default
  // TGlobalMessageBox::TIMER_INTERVAL ms) where it can wait with a time limit (the caller has
  // called it once before).
  virtual int ShowModal(TGlobalMessageBox& box) = 0;

  // The platform's plain message dialog, for a message raised while the box is up.
  virtual void ShowPlainMessage(const std::string& sText) = 0;

  // Lets the application handle its pending window messages before a modal display.
  virtual void ProcessMessages() {}
};

// The view in use; the terminal view until another is installed.
TMessageBoxView& GMessageBoxView();
// Installs a view (the process owns it from then on); an empty pointer restores the terminal
// view.
void GSetMessageBoxView(std::unique_ptr<TMessageBoxView> pView);
