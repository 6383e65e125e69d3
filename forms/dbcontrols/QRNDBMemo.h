#pragma once
// A multi-line edit bound to one field, with the behaviour of TQRNDBEdit (QRNDBEdit.h); Tab
// moves on to the next control, Escape gives the field's value back; text that cannot be
// stored is refused as forms/CharRefusal.h says. Main thread only.

#include <QPlainTextEdit>
#include <string>

#include "forms/dbcontrols/FieldBinding.h"
#include "forms/dbcontrols/RequiredMark.h"

class TQRNDBMemo : public QPlainTextEdit, public TRequiredMark, public TFieldBinding {
public:
  explicit TQRNDBMemo(QWidget* pParent = nullptr);

  // The mandatory check, run after every change of the text.
  void Change();

protected:
  void keyPressEvent(QKeyEvent* pEvent) override;
  void focusOutEvent(QFocusEvent* pEvent) override;
  void insertFromMimeData(const QMimeData* pSource) override;
  void inputMethodEvent(QInputMethodEvent* pEvent) override;

private:
  void DataChange();
  void UpdateData();

  bool m_bLoading = false;  // the text comes from the field, not from the user
};
