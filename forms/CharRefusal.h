#pragma once
// Texts typed or pasted into the system's fields must be storable as they are: the system
// keeps Windows-1252, and a character outside it would silently become "?". Fields refuse
// such an input whole (the field keeps what it had), beep, and say below the field which
// characters cannot be stored ("Diese Zeichen können nicht gespeichert werden: Ł ź ✓"), so
// the user sees at once why nothing happened. Main (GUI) thread only.

#include <QPointer>
#include <QString>
#include <QValidator>

class QLineEdit;
class QWidget;

// The text the user is shown for the refused characters sChars.
QString GRefusalText(const QString& sChars);

// True when sInput can be stored; otherwise the refusal is shown at field and the answer is
// false: the caller drops the input.
bool GAcceptStorable(QWidget& field, const QString& sInput);

// A line edit's guard: every change (typed, pasted, dropped) that would bring in a character
// outside Windows-1252 is undone by the line edit and shown at it.
class TStorableTextValidator : public QValidator {
public:
  explicit TStorableTextValidator(QWidget* pField);
  State validate(QString& sInput, int& iPos) const override;

private:
  QPointer<QWidget> m_pField;
};

// Puts the guard on edit (owned by the edit). An edit that has a validator of its own keeps
// it and gets none.
void GGuardStorableText(QLineEdit& edit);
