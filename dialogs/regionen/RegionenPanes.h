#pragma once
// The four parts of the regions' window, each laying out its own widgets: the list of regions,
// the selected region's controls with the rights line and the save buttons, the calendar of a
// year with the holiday check, and the status line with "Schließen". They show what they are
// given and hold no data; the window wires them to its model (dialogs/regionen/RegionenModel.h).
// Widgets that the window's texts, renaming and tab order reach carry object names. Main
// thread only.

#include <QString>
#include <QWidget>

#include "dialogs/regionen/RegionenModel.h"

class QLabel;
class TElidedLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;
class TDBValComboBox;
class THolidayCalendarView;
class TQRNDBEdit;

class TRegionenListPane : public QWidget {
public:
  explicit TRegionenListPane(QWidget* pParent);

  // The rows of the list; the current row is set without a change signal.
  void SetRowCount(int iCount);
  void ShowRow(int iRow, const std::string& sCode, const std::string& sName,
               const std::string& sKalender);
  void SetCurrentRowQuietly(int iRow);
  void FitColumns();

  QTableWidget* m_pList = nullptr;
};

class TRegionenEditPane : public QWidget {
public:
  TRegionenEditPane(QWidget* pParent, TDataSource* pSource);

  // Editable and the buttons enabled only with bMaySave; sAccess says who is logged in.
  void SetAccess(bool bMaySave, const std::string& sAccess);
  // A control of this pane holds a change not yet in its field.
  bool ControlModified() const;
  // The control of a field (BUNDESLAND, BEZ, KALENDER), nullptr for another name.
  QWidget* ControlOf(const std::string& sField) const;

  TQRNDBEdit* m_pCode = nullptr;
  TQRNDBEdit* m_pName = nullptr;
  TDBValComboBox* m_pCalendar = nullptr;
  QPushButton* m_pSave = nullptr;
  QPushButton* m_pDiscard = nullptr;
  QLabel* m_pRights = nullptr;
};

class TRegionenCalendarPane : public QWidget {
public:
  explicit TRegionenCalendarPane(QWidget* pParent);

  // The year of the region sCode (empty: none selected) with its stored holidays.
  void Show(const std::string& sCode, const std::string& sName, TStoredHolidays holidays);
  int Year() const;

  QSpinBox* m_pYear = nullptr;
  QPushButton* m_pCheck = nullptr;
  TElidedLabel* m_pTitle = nullptr;  // holds the region's name, of any length
  THolidayCalendarView* m_pView = nullptr;
};

class TRegionenStatusPane : public QWidget {
public:
  explicit TRegionenStatusPane(QWidget* pParent);

  // sText in the window's text colour, or with bError in the error colour.
  void SetStatus(const QString& sText, bool bError);
  bool IsError() const { return m_bError; }

  QLabel* m_pStatus = nullptr;
  QPushButton* m_pClose = nullptr;

private:
  bool m_bError = false;
};

// The colour of a status line that reports a failure.
QColor GRegionenErrorColour();
