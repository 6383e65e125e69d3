#include "forms/dbcontrols/QRNDBMemo.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

#include "common/Host.h"
#include "forms/CharRefusal.h"
#include "forms/QtText.h"
#include "forms/dbcontrols/ControlError.h"
#include "platform/dataset/Field.h"
#include "platform/text/Text.h"

TQRNDBMemo::TQRNDBMemo(QWidget* pParent) : QPlainTextEdit(pParent), TRequiredMark(this) {
  setTabChangesFocus(true);
  m_DataLink.OnDataChange = [this] { DataChange(); };
  m_DataLink.OnUpdateData = [this] { UpdateData(); };
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (!m_bLoading) m_DataLink.Modified();
    Change();
  });
}

void TQRNDBMemo::Change() { CheckRequired(*this, toPlainText()); }

void TQRNDBMemo::DataChange() {
  const TField* pField = m_DataLink.Field();
  m_bLoading = true;
  const std::string sText = pField ? GStrReplace(pField->AsString(), "\r\n", "\n") : std::string();
  setPlainText(GToQString(sText));
  m_bLoading = false;
  Change();  // also when the text stayed the same
}

void TQRNDBMemo::UpdateData() {
  // Files and the database keep the platform's line ends.
  const std::string sText = GStrReplace(GFromQString(toPlainText()), "\n", "\r\n");
  m_DataLink.Field()->SetAsString(sText);
}

void TQRNDBMemo::keyPressEvent(QKeyEvent* pEvent) {
  if (pEvent->key() == Qt::Key_Escape && m_DataLink.IsModified()) {
    m_DataLink.Reset();
    pEvent->accept();
    return;
  }
  if (!GAcceptStorable(*this, pEvent->text())) {
    pEvent->accept();
    return;
  }
  if ((GIsEditingKey(*pEvent) || pEvent->key() == Qt::Key_Return ||
       pEvent->key() == Qt::Key_Enter) &&
      !m_DataLink.Edit()) {
    pEvent->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(pEvent);
}

void TQRNDBMemo::focusOutEvent(QFocusEvent* pEvent) {
  if (!GDataControlExit(*this, m_DataLink)) return;
  QPlainTextEdit::focusOutEvent(pEvent);
}

void TQRNDBMemo::insertFromMimeData(const QMimeData* pSource) {
  // Pasted and dropped text: refused whole, like a typed character that cannot be stored.
  if (pSource != nullptr && pSource->hasText() && !GAcceptStorable(*this, pSource->text())) return;
  QPlainTextEdit::insertFromMimeData(pSource);
}

void TQRNDBMemo::inputMethodEvent(QInputMethodEvent* pEvent) {
  if (!GAcceptStorable(*this, pEvent->commitString())) {
    pEvent->setCommitString(QString());
  }
  QPlainTextEdit::inputMethodEvent(pEvent);
}
