/*
 * While installed, TRecordingView appends each message to its owner's aShown and answers modal
 * boxes from aAnswers or iDefaultAnswer. The view keeps a reference to its CRecordedMessages,
 * which is why the destructor removes it again; the text accessors only filter aShown by sKind.
 */
#include "tests/support/RecordedMessages.h"

#include <memory>

#include "log/GlobalMessageBox.h"
#include "log/MessageBoxView.h"

namespace {

class TRecordingView : public TMessageBoxView {
public:
  explicit TRecordingView(CRecordedMessages& record) : m_Record(record) {}

  void ShowModeless(TGlobalMessageBox& box) override {
    Record("modeless", box);
    // A modeless box is answered at once through Button1Click, as nobody will press it.
    box.Button1Click();
  }

  int ShowModal(TGlobalMessageBox& box) override {
    Record("modal", box);
    int iResult = m_Record.iDefaultAnswer;
    // Scripted answers go only to boxes with more than one button. With iDefaultAnswer 0, a
    // one-button box gets its button's modal result and an unscripted question gets 2.
    if (box.m_iButtonCount > 1 && !m_Record.aAnswers.empty()) {
      iResult = m_Record.aAnswers.front();
      m_Record.aAnswers.pop_front();
    } else if (iResult == 0) {
      iResult = box.m_iButtonCount == 1 ? box.m_aButtons[0].iModalResult : 2;
    }
    box.EndModal(iResult);
    return iResult;
  }

  void ShowPlainMessage(const std::string& sText) override {
    m_Record.aShown.push_back({"plain", sText, "", 1});
  }

private:
  void Record(const char* pszKind, const TGlobalMessageBox& box) {
    m_Record.aShown.push_back({pszKind, box.m_sMsg, box.m_sCaption, box.m_iButtonCount});
  }

  CRecordedMessages& m_Record;
};

}  // namespace

CRecordedMessages::CRecordedMessages() {
  GSetMessageBoxView(std::make_unique<TRecordingView>(*this));
  GCreateGlobalMessageBox().m_pMessageLog = nullptr;
}

CRecordedMessages::~CRecordedMessages() { GSetMessageBoxView(nullptr); }

std::vector<std::string> CRecordedMessages::BoxTexts() const {
  std::vector<std::string> asTexts;
  for (const TShownMessage& m : aShown)
    if (m.sKind != "plain") asTexts.push_back(m.sText);
  return asTexts;
}

std::vector<std::string> CRecordedMessages::PlainTexts() const {
  std::vector<std::string> asTexts;
  for (const TShownMessage& m : aShown)
    if (m.sKind == "plain") asTexts.push_back(m.sText);
  return asTexts;
}

std::vector<std::string> CRecordedMessages::Texts() const {
  std::vector<std::string> asTexts;
  for (const TShownMessage& m : aShown) asTexts.push_back(m.sText);
  return asTexts;
}

int CRecordedMessages::Containing(const std::string& sPart) const {
  int iCount = 0;
  // A text counts once however often sPart occurs in it.
  for (const TShownMessage& m : aShown) iCount += m.sText.find(sPart) != std::string::npos;
  return iCount;
}
