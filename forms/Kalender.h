#pragma once
// TKalender: the calendar picker. A month calendar with ISO week numbers under a navy title
// and an "OK" button; a double click on a day (or Enter on it) picks it as "OK" does. The
// arrow keys belong to the calendar here, so the form leaves key navigation to its controls;
// Escape still closes it. Main (GUI) thread only.

#include <string>

#include "forms/Dialog.h"
#include "platform/datetime/DateTime.h"

class QCalendarWidget;
class QPushButton;
class QWidget;

class TKalender : public TDialog {
  Q_OBJECT

public:
  explicit TKalender(QWidget* pParent = nullptr);

  TDateTime Date() const;  // the marked day, at midnight
  void SetDate(TDateTime dtDate);

  QCalendarWidget* KalenderObjekt;
  QPushButton* Button1;
};

// The dialog while GCalendarDialog shows it; empty otherwise.
extern TKalender* Kalender;

// Lets the user pick a day, starting on dtDate (today when 0). sCaption: the caption, or
// empty for the translation of "Kalender". pNear: a control below which the calendar is put
// first (the saved position of the user still wins). Returns 1 and sets dtDate to the picked
// day when one other than dtDate was confirmed; else 0 with dtDate unchanged.
int GCalendarDialog(TDateTime& dtDate, QWidget* pNear, const std::string& sCaption);
