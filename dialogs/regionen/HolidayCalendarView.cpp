#include "dialogs/regionen/HolidayCalendarView.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "calendar/Holidays.h"
#include "forms/QtText.h"
#include "platform/datetime/DateTime.h"
#include "platform/text/Text.h"

namespace {

constexpr int MONTHS_ACROSS = 3;
constexpr int MONTH_ROWS = 4;
constexpr int LINES_PER_MONTH = 8;  // title, weekdays, up to six weeks
constexpr int MONTH_GAP_CELLS = 1;  // blank cells between the months

const char* const WEEKDAYS[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};

}  // namespace

QColor GHolidayColour(bool bHalfDay) {
  return bHalfDay ? QColor(255, 214, 153) : QColor(232, 96, 84);
}

THolidayCalendarView::THolidayCalendarView(QWidget* pParent) : QWidget(pParent) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void THolidayCalendarView::SetYear(int iYear, std::map<int, THoliday> holidays) {
  m_iYear = iYear;
  m_Holidays = std::move(holidays);
  update();
}

int THolidayCalendarView::CellWidth() const { return fontMetrics().horizontalAdvance("00") + 10; }

int THolidayCalendarView::CellHeight() const { return fontMetrics().height() + 4; }

QSize THolidayCalendarView::sizeHint() const {
  const int iMonthWidth = 7 * CellWidth();
  return {MONTHS_ACROSS * iMonthWidth + (MONTHS_ACROSS - 1) * MONTH_GAP_CELLS * CellWidth() + 2,
          MONTH_ROWS * LINES_PER_MONTH * CellHeight() + (MONTH_ROWS - 1) * CellHeight() / 2 + 2};
}

QRect THolidayCalendarView::DayRect(int iMonth, int iDay) const {
  const int iCol = (iMonth - 1) % MONTHS_ACROSS;
  const int iRow = (iMonth - 1) / MONTHS_ACROSS;
  const int x0 = 1 + iCol * (7 + MONTH_GAP_CELLS) * CellWidth();
  const int y0 = 1 + iRow * (LINES_PER_MONTH * CellHeight() + CellHeight() / 2);
  const int iFirstColumn = DayOfTheWeek(EncodeDate(m_iYear, iMonth, 1)) - 1;  // Monday 0
  const int iCell = iFirstColumn + iDay - 1;
  return {x0 + (iCell % 7) * CellWidth(), y0 + (2 + iCell / 7) * CellHeight(), CellWidth(),
          CellHeight()};
}

void THolidayCalendarView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Base));
  const QColor clText = palette().color(QPalette::Text);
  const QColor clWeekend = palette().color(QPalette::PlaceholderText);
  QFont fontBold = font();
  fontBold.setBold(true);
  for (int iMonth = 1; iMonth <= 12; ++iMonth) {
    const QRect rcFirst = DayRect(iMonth, 1);
    const int iFirstColumn = DayOfTheWeek(EncodeDate(m_iYear, iMonth, 1)) - 1;
    const int x0 = rcFirst.left() - iFirstColumn * CellWidth();
    const int y0 = rcFirst.top() - 2 * CellHeight();
    painter.setFont(fontBold);
    painter.setPen(clText);
    painter.drawText(QRect(x0, y0, 7 * CellWidth(), CellHeight()), Qt::AlignCenter,
                     GToQString(FormatSettings().LongMonthNames[iMonth - 1]));
    painter.setFont(font());
    for (int iDay = 0; iDay < 7; ++iDay) {
      painter.setPen(iDay >= 5 ? clWeekend : clText);
      painter.drawText(QRect(x0 + iDay * CellWidth(), y0 + CellHeight(), CellWidth(), CellHeight()),
                       Qt::AlignCenter, GSourceText(WEEKDAYS[iDay]));
    }
    for (int iDay = 1; iDay <= DaysInMonth(m_iYear, iMonth); ++iDay) {
      const QRect rc = DayRect(iMonth, iDay);
      const auto it = m_Holidays.find(iMonth * 100 + iDay);
      const bool bWeekend = DayOfTheWeek(EncodeDate(m_iYear, iMonth, iDay)) >= 6;
      if (it != m_Holidays.end()) {
        painter.fillRect(rc.adjusted(1, 1, -1, -1),
                         GHolidayColour(it->second.sDayType == DAYTYPE_HALFDAY));
        painter.setFont(fontBold);
        painter.setPen(Qt::black);
      } else {
        painter.setFont(font());
        painter.setPen(bWeekend ? clWeekend : clText);
      }
      painter.drawText(rc, Qt::AlignCenter, QString::number(iDay));
    }
  }
}

bool THolidayCalendarView::event(QEvent* pEvent) {
  if (pEvent->type() != QEvent::ToolTip) return QWidget::event(pEvent);
  const QPoint pt = static_cast<QHelpEvent*>(pEvent)->pos();
  for (const auto& [iKey, holiday] : m_Holidays)
    if (DayRect(iKey / 100, iKey % 100).contains(pt)) {
      QToolTip::showText(static_cast<QHelpEvent*>(pEvent)->globalPos(), GToQString(holiday.sName),
                         this);
      return true;
    }
  QToolTip::hideText();
  pEvent->ignore();
  return true;
}
