#include "forms/dbcontrols/QRNDBEdit.h"

#include <QKeyEvent>
#include <algorithm>

#include "forms/CharRefusal.h"
#include "forms/QtText.h"
#include "forms/dbcontrols/ControlError.h"
#include "platform/dataset/Field.h"
#include "platform/text/Text.h"

TQRNDBEdit::TQRNDBEdit(QWidget* pParent) : QLineEdit(pParent), TRequiredMark(this) {
  GGuardStorableText(*this);
  m_DataLink.OnDataChange = [this] { DataChange(); };
  m_DataLink.OnUpdateData = [this] { UpdateData(); };
  connect(this, &QLineEdit::textChanged, this, [this] { Change(); });
  connect(this, &QLineEdit::textEdited, this, [this] { m_DataLink.Modified(); });
}

void TQRNDBEdit::Change() { CheckRequired(*this, text()); }

void TQRNDBEdit::DataChange() {
  const TField* pField = m_DataLink.Field();
  const QString sValue = pField ? GToQString(pField->AsString()) : QString();
  // Typing stops at the column's width. A stored value may be longer (a database that does not
  // enforce the width, an import): it is shown whole, never cut, or a save would lose its end.
  // (Set only when it changes: QLineEdit sets its text anew with it, which moves the caret.)
  if (pField && pField->DataType() == ftString && pField->Size() > 0) {
    const int iMaxLength = std::max(pField->Size(), static_cast<int>(sValue.size()));
    if (maxLength() != iMaxLength) setMaxLength(iMaxLength);
  }
  if (sValue != text()) {
    setText(sValue);
    // from its start, as the list shows it; the caret of an unchanged text stays where it is
    setCursorPosition(0);
  }
  // An unchanged text runs no change handling, and an empty mandatory field must show at once.
  Change();
}

void TQRNDBEdit::UpdateData() { m_DataLink.Field()->SetAsString(GFromQString(text())); }

void TQRNDBEdit::keyPressEvent(QKeyEvent* pEvent) {
  if (pEvent->key() == Qt::Key_Escape && m_DataLink.IsModified()) {
    m_DataLink.Reset();
    selectAll();
    pEvent->accept();
    return;
  }
  if (GIsEditingKey(*pEvent) && !m_DataLink.Edit()) {
    pEvent->accept();
    return;
  }
  QLineEdit::keyPressEvent(pEvent);
}

void TQRNDBEdit::focusOutEvent(QFocusEvent* pEvent) {
  if (!GDataControlExit(*this, m_DataLink)) {
    selectAll();
    return;
  }
  QLineEdit::focusOutEvent(pEvent);
}
