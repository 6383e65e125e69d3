/*
 * Both functions fill a freshly made input dialog, set its mode so the dialog normalises the field
 * as that kind of value, run it modally and turn the field's text back into the caller's type. The
 * dialog is published as the global Eingabe only while one question lasts.
 */
#include "forms/InputDialogs.h"

#include <QLineEdit>
#include <QToolButton>

#include <memory>

#include "common/DateTexts.h"
#include "common/Globals.h"
#include "common/Translation.h"
#include "forms/Eingabe.h"
#include "forms/InputModes.h"
#include "forms/QtText.h"

namespace {

// The input dialog as the process-wide instance for the time of one question.
class TEingabeInstance {
public:
  // Eingabe points to the form for as long as this object lives and is cleared again on every way
  // out, including an exception thrown from ShowModal.
  TEingabeInstance() : m_pForm(std::make_unique<TEingabe>()) { Eingabe = m_pForm.get(); }
  ~TEingabeInstance() { Eingabe = nullptr; }
  TEingabe* operator->() const { return m_pForm.get(); }

private:
  std::unique_ptr<TEingabe> m_pForm;
};

}  // namespace

std::string GInputTextDialog(const std::string& sPrompt, const std::string& sDefault,
                             const std::string& sPasswordChar) {
  TEingabeInstance form;
  form->SetCaption(g_sProgramTitle);
  form->SetPrompt(GTranslate(sPrompt));
  // Qt masks with the platform's own character, whichever the caller names.
  if (!sPasswordChar.empty()) form->Edit1->setEchoMode(QLineEdit::Password);
  form->Edit1->setText(GToQString(sDefault));
  form->m_iMode = INPUT_TEXT;
  if (form->ShowModal() != MR_OK) return sDefault;
  return GFromQString(form->Edit1->text());
}

TDateTime GInputDateDialog(const std::string& sPrompt, TDateTime dtDefault) {
  TEingabeInstance form;
  form->BitBtnKalender->show();
  form->SetCaption(g_sProgramTitle);
  form->SetPrompt(sPrompt);
  form->Edit1->setText(GToQString(DateToStr(dtDefault)));
  form->m_iMode = INPUT_DATE;
  // A cancelled date question answers 0, not dtDefault; the text is completed against today before
  // it is parsed.
  if (form->ShowModal() != MR_OK) return 0;
  return StrToDateTime(GDateInput(GFromQString(form->Edit1->text()), Date()));
}
