#pragma once
// The widget tests' application and helpers: one QApplication for the whole test program
// (offscreen, set by ctest's environment), a window made active so that focus moves as it
// does for a user, and a message view that records what message reporting shows.

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

// Shows the window, makes it active and waits until it is; asserts in the caller's test.
void ShowActive(QWidget& window);
// Runs the posted events (the controls show their errors after the focus change).
void ProcessEvents();

// Installs a message view that records each message's text and answers OK; removes it again.
class CRecordedMessages {
public:
  CRecordedMessages();
  ~CRecordedMessages();
  const std::vector<std::string>& Texts() const { return m_aTexts; }

private:
  std::vector<std::string> m_aTexts;
};
