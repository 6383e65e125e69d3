#pragma once
// TEingabe: the input dialog. A prompt, one edit field (two more, two labels and a check box
// for callers that need them, hidden by default), "Ok" and "Abbruch", and on request "Nein"
// (result MR_NO) and a calendar button. In its input mode (forms/InputModes.h) it normalises
// a field's text when the field is left and Edit1's text on "Ok"; a text that cannot be
// normalised is shown as an error and "Ok" does not close the dialog then. Its fields refuse
// characters that cannot be stored (forms/CharRefusal.h).
//
// GInputText and GInputDate (forms/InputDialogs.h) open it; the rename of a dialog's caption
// uses it too. Main (GUI) thread only.

#include <QString>
#include <string>

#include "forms/Dialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QToolButton;

class TEingabe : public TDialog {
  Q_OBJECT

public:
  explicit TEingabe(QWidget* pParent = nullptr);

  // The prompt, as given (callers translate it).
  void SetPrompt(const std::string& sPrompt);

  // Normalises pField's text in m_iMode. False after a conversion error, which is shown (once
  // for the same text of the same field; bLater shows it from the event loop).
  bool Edit1Exit(QLineEdit* pField, bool bLater = false);

  void OkClick();
  void AbbruchClick();
  void NeinClick();
  void ButtonKalenderClick();

  QTextEdit* Label1;  // the prompt: a read-only memo without border, centred
  QLineEdit* Edit1;
  QLineEdit* Edit2;
  QLineEdit* Edit3;
  QLabel* Label2;
  QLabel* Label3;
  QCheckBox* CheckBox1;
  QToolButton* BitBtnKalender;
  QPushButton* Ok;
  QPushButton* Abbruch;
  QPushButton* Nein;

  int m_iMode = 0;
  int m_iDecimals = 0;

protected:
  bool FormKeyDown(QKeyEvent* pEvent) override;
  bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
  // The platform's display of a conversion error.
  virtual void ShowConvertError(const std::string& sText);

private:
  QLineEdit* m_pReportedField = nullptr;  // the field and text whose error was shown last
  QString m_sReportedText;
};

// The dialog while GInputText, GInputDate or a rename shows it; empty otherwise.
extern TEingabe* Eingabe;
