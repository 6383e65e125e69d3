#pragma once
// A single-line edit bound to one field of a memory table through a data source: it shows the
// field's value of the current record, puts the table into edit mode when the user types,
// writes its text into the field when the record is posted, the cursor moves or the user
// leaves it, and gives the field's value back on Escape. A mandatory field still empty is
// painted in the signal colour (RequiredMark.h); text that cannot be stored is refused
// (forms/CharRefusal.h). Main thread only.

#include <QLineEdit>
#include <string>

#include "forms/dbcontrols/FieldBinding.h"
#include "forms/dbcontrols/RequiredMark.h"

class TQRNDBEdit : public QLineEdit, public TRequiredMark, public TFieldBinding {
public:
  explicit TQRNDBEdit(QWidget* pParent = nullptr);

  // The mandatory check, run after every change of the text.
  void Change();

protected:
  void keyPressEvent(QKeyEvent* pEvent) override;
  void focusOutEvent(QFocusEvent* pEvent) override;

private:
  void DataChange();
  void UpdateData();
};
