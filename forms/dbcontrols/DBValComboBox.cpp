#include "forms/dbcontrols/DBValComboBox.h"

#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>

#include "forms/CharRefusal.h"
#include "forms/QtText.h"
#include "forms/dbcontrols/ControlError.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/MemTable.h"
#include "platform/text/Text.h"

namespace {

QString FromField(const std::string& s) { return GToQString(s); }
std::string ToField(const QString& s) { return GFromQString(s); }

}  // namespace

TDBValComboBox::TDBValComboBox(QWidget* pParent) : QComboBox(pParent), TRequiredMark(this) {
  setEditable(true);
  GGuardStorableText(*lineEdit());
  setInsertPolicy(QComboBox::NoInsert);  // a typed text is no new item
  completer()->setCompletionMode(QCompleter::InlineCompletion);
  completer()->setCaseSensitivity(Qt::CaseInsensitive);
  m_DataLink.OnDataChange = [this] { DataChange(); };
  m_DataLink.OnUpdateData = [this] { UpdateData(); };
  m_ListLink.OnActiveChange = [this] { LookupUpdate(); };
  connect(lineEdit(), &QLineEdit::textEdited, this, [this] { Change(); });
  connect(this, &QComboBox::activated, this, [this] {
    Click();
    Change();
  });
}

QString TDBValComboBox::GetButtonValue(int i) const {
  if (i >= 0 && i < m_slValues.size() && !m_slValues[i].isEmpty()) return m_slValues[i];
  if (i >= 0 && i < count()) return itemText(i);
  return QString();
}

int TDBValComboBox::IndexOfItem(const QString& sText) const {
  return findText(sText, Qt::MatchFixedString);  // the whole text, without regard to case
}

void TDBValComboBox::SetValues(const QStringList& slValues) {
  m_slValues = slValues;
  DataChange();
}

void TDBValComboBox::DataChange() {
  const TField* pField = m_DataLink.Field();
  if (!pField) {
    setCurrentIndex(-1);
  } else {
    const QString sText = FromField(Trim(pField->AsString()));
    if (m_slValues.isEmpty()) {
      if (count() > 0) {
        const int i = IndexOfItem(sText);
        setCurrentIndex(i);
        if (i < 0) setEditText(sText);
      }
    } else {
      const int i = m_slValues.indexOf(sText);
      setCurrentIndex(i < count() ? i : -1);
    }
  }
  UpdateColor();
}

void TDBValComboBox::UpdateData() {
  TField& field = *m_DataLink.Field();
  if (m_slValues.isEmpty()) {
    field.SetAsString(ToField(currentText()));
    return;
  }
  const int i = IndexOfItem(currentText());
  if (i >= 0)
    field.SetAsString(ToField(GetButtonValue(i)));
  else
    field.Clear();
}

void TDBValComboBox::LookupUpdate() {
  TMemTable* pList = m_ListLink.DataSet();
  if (!pList || !pList->Active()) return;
  m_slValues.clear();
  clear();
  if (!NoNullColumn) {
    m_slValues.append(QString());
    addItem(QString());
  }
  const bool bNamed = !KeyField.empty() && !ListField.empty();
  TField* pKey = bNamed ? &pList->FieldByName(KeyField) : &pList->Fields(0);
  TField* pShown = bNamed ? &pList->FieldByName(ListField) : &pList->Fields(1);
  for (pList->First(); !pList->Eof(); pList->Next()) {
    m_slValues.append(FromField(pKey->AsString()));
    addItem(FromField(pShown->AsString()));
  }
}

void TDBValComboBox::SetValue(const QString& sValue) {
  m_sValue = sValue;
  if (currentIndex() >= 0 && GetButtonValue(currentIndex()) == sValue) return;
  setCurrentIndex(-1);
  for (int i = 0; i < count(); ++i)
    if (GetButtonValue(i) == sValue) {
      setCurrentIndex(i);
      break;
    }
  Change();
}

bool TDBValComboBox::EditKeepingSelection() {
  const int iSelected = currentIndex();
  const QString sText = currentText();
  const bool bEditing = m_DataLink.Edit();
  if (currentIndex() != iSelected) setCurrentIndex(iSelected);
  if (currentText() != sText) setEditText(sText);
  return bEditing;
}

void TDBValComboBox::Change() {
  EditKeepingSelection();
  m_DataLink.Modified();
  UpdateColor();
}

void TDBValComboBox::Click() {
  if (!EditKeepingSelection()) return;
  m_DataLink.Modified();
}

void TDBValComboBox::keyPressEvent(QKeyEvent* pEvent) {
  if (pEvent->key() == Qt::Key_Escape && m_DataLink.IsModified()) {
    m_DataLink.Reset();
    lineEdit()->selectAll();
    pEvent->accept();
    return;
  }
  if (GIsEditingKey(*pEvent) && !EditKeepingSelection()) {
    pEvent->accept();
    return;
  }
  QComboBox::keyPressEvent(pEvent);
}

void TDBValComboBox::DoExit() {
  if (!m_slValues.isEmpty()) {
    if (!currentText().isEmpty()) {
      const int i = IndexOfItem(currentText());
      if (i >= 0) {
        setCurrentIndex(i);
      } else {
        setCurrentIndex(-1);
        setEditText(QString());
        if (m_DataLink.Field() && m_DataLink.Edit()) m_DataLink.Field()->Clear();
      }
    }
  }
  if (NoNullColumn && currentText().isEmpty() && count() > 0) {
    setCurrentIndex(0);
    // What the box shows must be what the field gets.
    Change();
    GDataControlExit(*this, m_DataLink);
  }
  UpdateColor();
}

void TDBValComboBox::UpdateColor() { CheckRequired(*this, currentText()); }

void TDBValComboBox::focusOutEvent(QFocusEvent* pEvent) {
  // A focus change into the box's own list is no exit.
  if (pEvent->reason() == Qt::PopupFocusReason) {
    QComboBox::focusOutEvent(pEvent);
    return;
  }
  if (!GDataControlExit(*this, m_DataLink)) {
    lineEdit()->selectAll();
    return;
  }
  DoExit();
  QComboBox::focusOutEvent(pEvent);
}
