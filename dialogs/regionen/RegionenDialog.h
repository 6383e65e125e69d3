#pragma once
// The maintenance window of the regions (PZBUNDES): the list of regions, the selected region
// edited through the data-aware controls (code, name, "calendar wanted" as Ja/Nein), saving
// with its GLLOG audit rows in one unit of work, and the holiday calendar: checked and
// generated as the service console does, and shown for the selected region and a chosen year.
//
// What the window does is decided by its model (dialogs/regionen/RegionenModel.h): reading,
// rights, holidays, saving, the check. The window lays out its panes
// (dialogs/regionen/RegionenPanes.h), maps the model's state to them and tells the user each
// outcome: the status line (in the error colour for a failure) and, where the model asks, a
// message box.
//
// Needs the data modules and a connected database (db/DataModules.h, db/DbConnect.h). The
// window is a sizeable dialog form of the library (forms/Dialog.h): its texts are translated,
// it opens where the user left it, on the region selected last, and Escape closes it; Enter
// and the arrow keys stay with the list, the combo box and the year. Main thread only.

#include <string>

#include "dialogs/regionen/RegionenModel.h"
#include "forms/Dialog.h"

class QPushButton;
class QSpinBox;
class QTableWidget;
class TDBValComboBox;
class THolidayCalendarView;
class TQRNDBEdit;
class TRegionenCalendarPane;
class TRegionenEditPane;
class TRegionenListPane;
class TRegionenStatusPane;

class TRegionenDialog : public TDialog {
public:
  explicit TRegionenDialog(QWidget* pParent = nullptr);
  // Remembers the selected region for the user's next opening.
  ~TRegionenDialog() override;

  // Reads the regions afresh (pending edits are dropped) and checks the user's rights.
  void LoadRegions();
  // Writes the pending edits (TRegionenModel::Save) and reports the outcome; answers whether
  // it saved. When another user changed or deleted the record meanwhile, the window offers
  // to read the regions again (dropping the edits) instead of overwriting that change.
  bool Save();
  // The holiday check (TRegionenModel::CheckHolidays), then the selected region's calendar
  // again. A control holding a change not yet in its field counts as a pending change.
  void CheckHolidays();
  // Moves to the region with the code sCode; false when there is none.
  bool SelectRegion(const std::string& sCode);

  TRegionenModel& Model() { return m_Model; }
  bool MaySave() const { return m_Model.MaySave(); }
  TQRNkbmMemTable& Regions() { return m_Model.Regions(); }
  TQRNDBEdit& CodeEdit() const;
  TQRNDBEdit& NameEdit() const;
  TDBValComboBox& CalendarBox() const;
  QTableWidget& RegionList() const;
  QPushButton& SaveButton() const;
  QPushButton& CheckButton() const;
  QSpinBox& YearBox() const;
  THolidayCalendarView& CalendarView() const;
  QString StatusText() const;
  // The line on who is logged in and what that allows.
  QString AccessText() const;
  // The status line reports a failure (drawn in the error colour).
  bool StatusIsError() const;
  QColor StatusColour() const;

protected:
  bool FormKeyDown(QKeyEvent* pEvent) override;

private:
  void BuildLayout();
  void FillList();
  void ShowCurrentRow();
  void ShowCalendar();
  void ShowAccess();
  void RegionChosen(int iRow);
  void Discard();
  // The status line and, when the model asks for one, a message box; answers bOk.
  bool Report(const TRegionenOutcome& outcome);

  TRegionenModel m_Model;
  bool m_bFilling = false;

  TRegionenListPane* m_pListPane = nullptr;
  TRegionenEditPane* m_pEditPane = nullptr;
  TRegionenCalendarPane* m_pCalendarPane = nullptr;
  TRegionenStatusPane* m_pStatusPane = nullptr;
};
