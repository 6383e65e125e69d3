#pragma once
// The maintenance window of the regions (PZBUNDES): the list of regions, the selected region
// edited through the data-aware controls (code, name, "calendar wanted" as Ja/Nein), saving
// through the change writer in one transaction together with its GLLOG audit rows, and the
// holiday calendar: checked and generated as the service console does, and shown for the
// selected region and a chosen year.
//
// Needs the data modules and a connected database (db/DataModules.h, db/DbConnect.h). Whether
// the current user (g_sCurrentUser, g_sCurrentPassword) may save is decided by the rights
// check on the program function "CONFIG" (forms/Rights.h); without the update right the
// window only shows. The window is a sizeable dialog form of the library (forms/Dialog.h): its
// texts are translated, it opens where the user left it, and Escape closes it; Enter and the
// arrow keys stay with the list, the combo box and the year. Main thread only.

#include <string>

#include "db/QRNkbmMemTable.h"
#include "forms/Dialog.h"
#include "platform/dataset/DataLink.h"

class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;
class TDBValComboBox;
class TElidedLabel;
class THolidayCalendarView;
class TQRNDBEdit;

// The program function whose update right allows saving.
inline constexpr const char* REGIONEN_RIGHTS_FUNCTION = "CONFIG";

class TRegionenDialog : public TDialog {
public:
  explicit TRegionenDialog(QWidget* pParent = nullptr);
  ~TRegionenDialog() override;

  // Reads the regions afresh (pending edits are dropped) and checks the user's rights.
  void LoadRegions();
  // Writes the pending edits with their audit rows in one transaction. On failure nothing is
  // written, the error is shown, and the edits stay pending; answers whether it saved. When
  // another user changed or deleted the record meanwhile, the window offers to read the
  // regions again (dropping the edits) instead of overwriting that change.
  bool Save();
  // Checks the previous, current and next year of every region that wants a calendar and
  // generates what is missing, then shows the selected region's calendar again.
  void CheckHolidays();
  // Moves to the region with the code sCode; false when there is none.
  bool SelectRegion(const std::string& sCode);

  bool MaySave() const { return m_bMaySave; }
  TQRNkbmMemTable& Regions() { return m_qRegionen; }
  TQRNDBEdit& CodeEdit() const { return *m_pCode; }
  TQRNDBEdit& NameEdit() const { return *m_pName; }
  TDBValComboBox& CalendarBox() const { return *m_pCalendar; }
  QTableWidget& RegionList() const { return *m_pList; }
  QPushButton& SaveButton() const { return *m_pSave; }
  QSpinBox& YearBox() const { return *m_pYear; }
  THolidayCalendarView& CalendarView() const { return *m_pCalendarView; }
  QString StatusText() const;

protected:
  bool FormKeyDown(QKeyEvent* pEvent) override;

private:
  void BuildLayout();
  void FillList();
  void ShowListRow(int iRow);
  void ShowCalendar();
  void RegionChosen(int iRow);
  // LoadRegions, then back to the region that was selected, when it is still there.
  void ReloadKeepingPosition();
  void SetStatus(const QString& sText, bool bError);
  // Runs fnWork; a database or data error is shown and reported as false.
  template <class TWork>
  bool Guarded(const TWork& fnWork);

  TQRNkbmMemTable m_qRegionen;
  TkbmMemTable m_qFeiertage;
  TDataSource m_dsRegionen;
  bool m_bMaySave = false;
  bool m_bFilling = false;

  QTableWidget* m_pList = nullptr;
  TQRNDBEdit* m_pCode = nullptr;
  TQRNDBEdit* m_pName = nullptr;
  TDBValComboBox* m_pCalendar = nullptr;
  QPushButton* m_pSave = nullptr;
  QPushButton* m_pDiscard = nullptr;
  QPushButton* m_pCheck = nullptr;
  QSpinBox* m_pYear = nullptr;
  TElidedLabel* m_pCalendarTitle = nullptr;  // holds the region's name, of any length
  THolidayCalendarView* m_pCalendarView = nullptr;
  QLabel* m_pRights = nullptr;
  QLabel* m_pStatus = nullptr;
};
