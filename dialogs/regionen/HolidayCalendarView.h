#pragma once
// A year calendar as a grid of twelve months (three across, four down), weeks from Monday, with
// the stored holidays of one region marked: full holidays in one colour, half days (day type
// F003, Heiligabend and Silvester) in another. Drawn by the widget itself; its size follows
// the font. Main thread only.

#include <QWidget>
#include <map>
#include <string>

#include "dialogs/regionen/RegionenModel.h"

class THolidayCalendarView : public QWidget {
public:
  using THoliday = TStoredHoliday;

  explicit THolidayCalendarView(QWidget* pParent = nullptr);

  // The year shown and its holidays, keyed by month * 100 + day.
  void SetYear(int iYear, std::map<int, THoliday> holidays);
  int Year() const { return m_iYear; }
  const std::map<int, THoliday>& Holidays() const { return m_Holidays; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

protected:
  void paintEvent(QPaintEvent* pEvent) override;
  bool event(QEvent* pEvent) override;  // the holiday's name as a tool tip

private:
  QRect DayRect(int iMonth, int iDay) const;
  int CellWidth() const;
  int CellHeight() const;

  int m_iYear = 2000;
  std::map<int, THoliday> m_Holidays;
};

// The marking colours, for the legend next to the calendar.
QColor GHolidayColour(bool bHalfDay);
