/*
 * Refuses text containing characters outside Windows-1252, using GCharsOutside1252. The validator
 * beeps and shows a tooltip below the field that lists the refused characters.
 */
#include "forms/CharRefusal.h"

#include <QApplication>
#include <QLineEdit>
#include <QList>
#include <QToolTip>

#include "common/Translation.h"
#include "forms/QtText.h"
#include "platform/text/Text.h"

QString GRefusalText(const QString& sChars) {
  QString sList;
  // Works per Unicode code point, so a surrogate pair counts as one character. The characters are
  // joined by single spaces, for example "Łź" gives "Ł ź".
  for (const char32_t cp : sChars.toUcs4()) {
    if (!sList.isEmpty()) sList += ' ';
    sList += QString::fromUcs4(&cp, 1);
  }
  return GToQString(GTranslate(Cp1252("Diese Zeichen können nicht gespeichert werden:"))) + " " +
         sList;
}

bool GAcceptStorable(QWidget& field, const QString& sInput) {
  const QString sChars = GCharsOutside1252(sInput);
  if (sChars.isEmpty()) return true;
  QApplication::beep();
  QToolTip::showText(field.mapToGlobal(QPoint(0, field.height())), GRefusalText(sChars), &field);
  return false;
}

TStorableTextValidator::TStorableTextValidator(QWidget* pField)
    : QValidator(pField), m_pField(pField) {}

QValidator::State TStorableTextValidator::validate(QString& sInput, int&) const {
  // Once the field is gone, the QPointer is null and the input is only checked, with no beep or
  // tooltip.
  if (m_pField == nullptr) return GCharsOutside1252(sInput).isEmpty() ? Acceptable : Invalid;
  return GAcceptStorable(*m_pField, sInput) ? Acceptable : Invalid;
}

void GGuardStorableText(QLineEdit& edit) {
  // An edit that already has a validator is left as it is.
  if (edit.validator() == nullptr) edit.setValidator(new TStorableTextValidator(&edit));
}
