#pragma once
// Message boxes without a user: while a CRecordedMessages lives, the message box view records
// every message it is asked to show and answers questions from a script. It starts without a
// messages log, so that nothing is logged outside the test; a test that wants one opens it
// afterwards (GMessageLogOpen). When it ends, the terminal view is back.

#include <deque>
#include <string>
#include <vector>

struct TShownMessage {
  std::string sKind;     // "modeless", "modal" or "plain" (the plain dialog while a box is up)
  std::string sText;     // as the box shows it (Windows-1252, line breaks CR LF)
  std::string sCaption;  // empty for the plain dialog
  int iButtonCount = 1;
};

class CRecordedMessages {
public:
  CRecordedMessages();
  ~CRecordedMessages();
  CRecordedMessages(const CRecordedMessages&) = delete;
  CRecordedMessages& operator=(const CRecordedMessages&) = delete;

  // The texts of the boxes (modeless and modal), of the plain dialog, or of everything shown.
  std::vector<std::string> BoxTexts() const;
  std::vector<std::string> PlainTexts() const;
  std::vector<std::string> Texts() const;
  // How many shown texts contain sPart.
  int Containing(const std::string& sPart) const;

  std::vector<TShownMessage> aShown;  // in the order shown
  // The answers of the questions (boxes with more than one button), in order.
  std::deque<int> aAnswers;
  // The answer of every other modal box. 0: a box with one button is answered by its button,
  // as a user pressing it would, and a question by closing the box (2).
  int iDefaultAnswer = 0;
};
