#pragma once
// The window "Systemkonfiguration": the catalogue's keys as a list with the value in force
// today, its source and valid-from date; the selected key's history below; the new value and
// its valid-from date in data-aware edits, saved through GConfigWrite (its questions open as
// message boxes) with a GLLOG audit row. Saving needs the update right on the program function
// CONFIG; without it the window only shows. The logic is CSystemKonfig
// (dialogs/konfig/SystemKonfig.h); this is its face.
//
// Needs the data modules and a connected database. A sizeable dialog form of the library
// (forms/Dialog.h); Enter and the arrow keys stay with the lists. Main thread only.

#include "db/QRNkbmMemTable.h"
#include "dialogs/konfig/SystemKonfig.h"
#include "forms/Dialog.h"
#include "platform/dataset/DataLink.h"

class QLabel;
class QPushButton;
class QTableWidget;
class TQRNDBEdit;

class TSystemKonfigDialog : public TDialog {
public:
  explicit TSystemKonfigDialog(QWidget* pParent = nullptr);
  ~TSystemKonfigDialog() override;

  // Reads the keys and the user's right afresh.
  void LoadKeys();
  // Moves to the key of that name; false when it is not in the list.
  bool SelectKey(const std::string& sName);
  // Saves the edits' value and date for the selected key; answers whether a row was written.
  bool Save();

  CSystemKonfig& Model() { return m_Model; }
  QTableWidget& KeyList() const { return *m_pList; }
  QTableWidget& HistoryList() const { return *m_pHistory; }
  TQRNDBEdit& ValueEdit() const { return *m_pValue; }
  TQRNDBEdit& FromEdit() const { return *m_pFrom; }
  QPushButton& SaveButton() const { return *m_pSave; }
  QString StatusText() const;

protected:
  bool FormKeyDown(QKeyEvent* pEvent) override;

private:
  void BuildLayout();
  void FillList();
  void ShowListRow(int iRow);
  void ShowSelected();
  void KeyChosen(int iRow);
  void SetStatus(const QString& sText, bool bError);

  CSystemKonfig m_Model;
  TkbmMemTable m_qEdit;  // one record: the new value (WERT) and its valid-from date (AB)
  TDataSource m_dsEdit;
  bool m_bFilling = false;

  QTableWidget* m_pList = nullptr;
  QTableWidget* m_pHistory = nullptr;
  QLabel* m_pHistoryTitle = nullptr;
  QLabel* m_pKind = nullptr;
  TQRNDBEdit* m_pValue = nullptr;
  TQRNDBEdit* m_pFrom = nullptr;
  QPushButton* m_pSave = nullptr;
  QLabel* m_pRights = nullptr;
  QLabel* m_pStatus = nullptr;
};
