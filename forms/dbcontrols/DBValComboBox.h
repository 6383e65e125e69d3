#pragma once
// A combo box bound to one field whose visible items can stand for other stored values: item
// i of the list is shown, entry i of Values (when present and not empty) is what the field
// stores for it, so "Ja"/"Nein" can store "1"/"0". The items come from a fixed list or from a
// lookup table (ListSource with KeyField and ListField), refilled whenever that table opens.
// Typing completes from the items; Escape gives the field's value back; a text that is no item
// clears the field when the user leaves. A mandatory field still empty is painted in the
// signal colour (RequiredMark.h). Main thread only.

#include <QComboBox>
#include <QStringList>
#include <string>

#include "forms/dbcontrols/FieldBinding.h"
#include "forms/dbcontrols/RequiredMark.h"

class TDBValComboBox : public QComboBox, public TRequiredMark, public TFieldBinding {
public:
  explicit TDBValComboBox(QWidget* pParent = nullptr);

  bool ReadOnly() const { return DataReadOnly(); }
  void SetReadOnly(bool b) { SetDataReadOnly(b); }

  TDataSource* ListSource() const { return m_ListLink.DataSource(); }
  void SetListSource(TDataSource* pSource) { m_ListLink.SetDataSource(pSource); }
  std::string KeyField, ListField;
  bool NoNullColumn = false;

  const QStringList& Values() const { return m_slValues; }
  // Copies the list, then shows the field's value anew.
  void SetValues(const QStringList& slValues);
  const QString& Value() const { return m_sValue; }
  // Selects the first item that stands for sValue (none when no item does) and runs Change.
  void SetValue(const QString& sValue);

  // What item i stands for: entry i of Values when there is one and it is not empty, else the
  // item itself, else empty.
  QString GetButtonValue(int i) const;

  // The algorithms, public so that a form can run them as the original's events did.
  void DataChange();
  void UpdateData();
  void LookupUpdate();
  void Change();
  void Click();
  void DoExit();
  void UpdateColor();

protected:
  void keyPressEvent(QKeyEvent* pEvent) override;
  void focusOutEvent(QFocusEvent* pEvent) override;

private:
  int IndexOfItem(const QString& sText) const;
  // Puts the table into edit mode without losing the selection the user just made.
  bool EditKeepingSelection();

  TDataLink m_ListLink;
  QStringList m_slValues;
  QString m_sValue;
};
