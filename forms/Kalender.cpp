/*
 * Shows a month calendar in a tool window that stays on top, lets the user confirm a day with the
 * button or by activating it, and converts between TDateTime and QDate on the way in and out.
 * GCalendarDialog makes a fresh form for each call, publishes it as Kalender while it is shown,
 * and compares the confirmed day with the starting value to decide whether anything changed.
 */
#include "forms/Kalender.h"

#include <QCalendarWidget>
#include <QDate>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

#include "common/Translation.h"
#include "forms/QtText.h"

TKalender* Kalender = nullptr;

namespace {

// Only year, month and day are passed on; QDate holds no time of day.
QDate ToQDate(TDateTime dt) {
  int iYear = 0, iMonth = 0, iDay = 0;
  DecodeDate(dt, iYear, iMonth, iDay);
  return QDate(iYear, iMonth, iDay);
}

}  // namespace

TKalender::TKalender(QWidget* pParent) : TDialog("Kalender", false, pParent) {
  setObjectName("Kalender");
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
  m_bNoKeyNavigation = 1;

  KalenderObjekt = new QCalendarWidget(this);
  KalenderObjekt->setObjectName("KalenderObjekt");
  // Month and day names as the product's users read them, whatever the machine's locale.
  KalenderObjekt->setLocale(QLocale(QLocale::German, QLocale::Germany));
  KalenderObjekt->setFirstDayOfWeek(Qt::Monday);
  KalenderObjekt->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
  // The navigation bar is found by Qt's internal object name; when no child has that name, the
  // title keeps the style's colours.
  if (QWidget* pTitle = KalenderObjekt->findChild<QWidget*>("qt_calendar_navigationbar")) {
    pTitle->setStyleSheet("background-color: navy; color: white;");
  }
  auto* pPanel = new QWidget(this);
  pPanel->setObjectName("Panel1");
  Button1 = new QPushButton(GSourceText("OK"), pPanel);
  Button1->setObjectName("Button1");
  Button1->setDefault(true);
  auto* pPanelLayout = new QHBoxLayout(pPanel);
  pPanelLayout->setContentsMargins(0, 0, 0, 0);
  pPanelLayout->addStretch(1);
  pPanelLayout->addWidget(Button1);
  pPanelLayout->addStretch(1);
  auto* pLayout = new QVBoxLayout(this);
  pLayout->addWidget(KalenderObjekt, 1);
  pLayout->addWidget(pPanel);

  connect(Button1, &QPushButton::clicked, this, [this] { done(MR_OK); });
  connect(KalenderObjekt, &QCalendarWidget::activated, this, [this] { done(MR_OK); });
  Loaded();
}

TDateTime TKalender::Date() const {
  const QDate date = KalenderObjekt->selectedDate();
  return EncodeDate(date.year(), date.month(), date.day());
}

void TKalender::SetDate(TDateTime dtDate) { KalenderObjekt->setSelectedDate(ToQDate(dtDate)); }

int GCalendarDialog(TDateTime& dtDate, QWidget* pNear, const std::string& sCaption) {
  auto pForm = std::make_unique<TKalender>();
  Kalender = pForm.get();
  // Clears Kalender on every way out, the early returns and an exception included; it is declared
  // after pForm, so it runs before the form is deleted.
  struct TClear {
    ~TClear() { Kalender = nullptr; }
  } clear;
  // ::Date() is today, not the form's member Date().
  pForm->SetDate(dtDate != 0 ? dtDate : ::Date());
  pForm->SetCaption(sCaption.empty() ? GTranslate("Kalender") : sCaption);
  if (pNear != nullptr) pForm->move(pNear->mapToGlobal(QPoint(0, pNear->height())));
  if (pForm->ShowModal() != MR_OK) return 0;
  // The comparison is with dtDate as passed, time included: a start of 5 March 10:30 confirmed
  // unchanged gives 5 March 00:00, which differs, so 1 is returned and dtDate loses its time.
  const TDateTime dtPicked = DateOf(pForm->Date());
  if (dtPicked == dtDate) return 0;
  dtDate = dtPicked;
  return 1;
}
