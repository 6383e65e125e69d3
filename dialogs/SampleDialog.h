#pragma once
// A dialog built on TDialog with one control of each kind whose text it translates, so that
// a user can try renaming (context menu "Umbenennen" or a double click on a label), key
// navigation and the saved window position.

#include "forms/Dialog.h"

class TSampleDialog : public TDialog {
  Q_OBJECT

public:
  explicit TSampleDialog(QWidget* pParent = nullptr);
};
