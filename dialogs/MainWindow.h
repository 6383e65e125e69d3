#pragma once
// The main window of the program `dialogs`: one button per entry of GDialogEntries, each
// opening its dialog, and "Beenden".

#include <QWidget>

class TMainWindow : public QWidget {
  Q_OBJECT

public:
  // sStatus: one line under the buttons (which database the program is connected to).
  explicit TMainWindow(const QString& sStatus, QWidget* pParent = nullptr);
};
