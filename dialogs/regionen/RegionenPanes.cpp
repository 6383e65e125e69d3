/*
 * Builds the four widget panes of the regions window: a read-only, single-selection table of
 * regions; a form whose three controls are bound to the data source given at construction, with a
 * rights line and save and discard buttons; a year calendar with a legend and the holiday check
 * button; and a status line with a close button. Callers fill the table row by row, calling
 * SetRowCount before ShowRow. They pass a region's code, name and stored holidays to the calendar
 * pane, and set the status text and its error flag. Each pane's layout has zero margins, so the
 * enclosing window supplies them.
 */
#include "dialogs/regionen/RegionenPanes.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "dialogs/regionen/HolidayCalendarView.h"
#include "forms/ElidedLabel.h"
#include "forms/NamedWidgets.h"
#include "forms/QtText.h"
#include "forms/dbcontrols/DBValComboBox.h"
#include "forms/dbcontrols/QRNDBEdit.h"
#include "platform/datetime/DateTime.h"
#include "platform/text/Text.h"

namespace {

// Column indices shared by the header labels, ShowRow and FitColumns. The order of the header
// labels in the constructor must match them.
constexpr int COLUMN_CODE = 0;
constexpr int COLUMN_NAME = 1;
constexpr int COLUMN_CALENDAR = 2;

// Maps the stored calendar value "1" to "Ja" and "0" to "Nein", the same pairing the edit pane's
// combo box uses. Any other value, including an empty one, gives an empty cell.
QString CalendarText(const std::string& sKalender) {
  return sKalender == "1" ? GSourceText("Ja") : sKalender == "0" ? GSourceText("Nein") : QString();
}

// A 14 by 14 label painted in the colour cl. Without setAutoFillBackground the palette's Window
// colour would not be drawn. The label has no parent until the legend layout that receives it is
// installed in the pane.
QLabel* LegendSwatch(const QColor& cl) {
  auto* pSwatch = new QLabel;
  pSwatch->setFixedSize(14, 14);
  pSwatch->setAutoFillBackground(true);
  QPalette palette = pSwatch->palette();
  palette.setColor(QPalette::Window, cl);
  pSwatch->setPalette(palette);
  return pSwatch;
}

// A pane's layout sits flush in the window's: the window keeps the margins.
template <class TLayout>
TLayout* Flush(TLayout* pLayout) {
  pLayout->setContentsMargins(0, 0, 0, 0);
  return pLayout;
}

}  // namespace

QColor GRegionenErrorColour() { return {170, 0, 0}; }

TRegionenListPane::TRegionenListPane(QWidget* pParent) : QWidget(pParent) {
  // The table starts with no rows and three columns. Rows exist only after SetRowCount.
  m_pList = Named(new QTableWidget(0, 3, this), "GridRegionen");
  m_pList->setHorizontalHeaderLabels(
      {GSourceText("Kürzel"), GSourceText("Bezeichnung"), GSourceText("Kalender")});
  m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
  // Cells only display. Changes go through the edit pane's bound controls.
  m_pList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // With tab navigation off, Tab moves focus out of the table instead of from cell to cell.
  m_pList->setTabKeyNavigation(false);
  m_pList->verticalHeader()->hide();
  // Only the name column stretches. FitColumns sizes the code and calendar columns to their
  // contents.
  m_pList->horizontalHeader()->setSectionResizeMode(COLUMN_NAME, QHeaderView::Stretch);
  // The minimum width is the width of a long sample name plus the widths of the two other header
  // words plus a fixed 60 pixels, all measured in the pane's font.
  m_pList->setMinimumWidth(
      fontMetrics().horizontalAdvance(GSourceText("Rheinland-Pfalz (mit Fronleichnam)")) +
      fontMetrics().horizontalAdvance(GSourceText("Kürzel Kalender")) + 60);
  auto* pLayout = Flush(new QVBoxLayout(this));
  pLayout->addWidget(BuddyLabel("LabelRegionen", "&Regionen:", m_pList));
  pLayout->addWidget(m_pList, 1);
}

void TRegionenListPane::SetRowCount(int iCount) { m_pList->setRowCount(iCount); }

void TRegionenListPane::ShowRow(int iRow, const std::string& sCode, const std::string& sName,
                                const std::string& sKalender) {
  // Rows outside 0 to rowCount minus 1 are ignored without notice. For example, after
  // SetRowCount(3), ShowRow(3, ...) does nothing.
  if (iRow < 0 || iRow >= m_pList->rowCount()) return;
  // Reuses a cell's existing item when there is one, so redrawing a row does not create new items.
  // A new item passed to setItem becomes owned by the table.
  const auto SetCell = [this, iRow](int iColumn, const QString& s) {
    if (QTableWidgetItem* pItem = m_pList->item(iRow, iColumn))
      pItem->setText(s);
    else
      m_pList->setItem(iRow, iColumn, new QTableWidgetItem(s));
  };
  SetCell(COLUMN_CODE, GToQString(sCode));
  SetCell(COLUMN_NAME, GToQString(sName));
  SetCell(COLUMN_CALENDAR, CalendarText(sKalender));
}

void TRegionenListPane::SetCurrentRowQuietly(int iRow) {
  // blockSignals returns the previous state. Restoring that state, rather than forcing false,
  // keeps a blocking that an outer caller set.
  const bool bBlocked = m_pList->blockSignals(true);
  // Keeps the current column when there is one. When the table has no current cell, currentColumn
  // is -1, so the row is selected at column 0.
  m_pList->setCurrentCell(iRow, m_pList->currentColumn() < 0 ? 0 : m_pList->currentColumn());
  m_pList->blockSignals(bBlocked);
}

// The name column is left out because its stretch mode already fills the remaining width.
void TRegionenListPane::FitColumns() {
  m_pList->resizeColumnToContents(COLUMN_CODE);
  m_pList->resizeColumnToContents(COLUMN_CALENDAR);
}

TRegionenEditPane::TRegionenEditPane(QWidget* pParent, TDataSource* pSource) : QWidget(pParent) {
  // The field names BUNDESLAND, BEZ and KALENDER bound here must match the names ControlOf maps
  // back to these controls.
  m_pCode = Named(new TQRNDBEdit(this), "EditKuerzel");
  m_pCode->SetDataSource(pSource);
  m_pCode->SetDataField("BUNDESLAND");
  m_pCode->RequiredField = true;
  m_pName = Named(new TQRNDBEdit(this), "EditBezeichnung");
  m_pName->SetDataSource(pSource);
  m_pName->SetDataField("BEZ");
  m_pName->RequiredField = true;
  m_pCalendar = Named(new TDBValComboBox(this), "ComboKalender");
  m_pCalendar->addItems({GSourceText("Ja"), GSourceText("Nein")});
  // The values pair by position with the item texts: "Ja" stores "1" and "Nein" stores "0".
  m_pCalendar->SetValues({"1", "0"});
  m_pCalendar->SetDataSource(pSource);
  m_pCalendar->SetDataField("KALENDER");
  m_pCalendar->RequiredField = true;

  auto* pEditBox = Named(new QGroupBox(GSourceText("Ausgewählte Region"), this), "GroupBoxRegion");
  auto* pForm = new QFormLayout(pEditBox);
  // Each control's EditLabel is set before its row is added, so the form shows the same label
  // object the control refers to.
  m_pCode->EditLabel = BuddyLabel("LabelKuerzel", "&Kürzel:", m_pCode);
  m_pName->EditLabel = BuddyLabel("LabelBezeichnung", "&Bezeichnung:", m_pName);
  m_pCalendar->EditLabel = BuddyLabel("LabelKalender", "Kalender &gewünscht:", m_pCalendar);
  pForm->addRow(m_pCode->EditLabel, m_pCode);
  pForm->addRow(m_pName->EditLabel, m_pName);
  pForm->addRow(m_pCalendar->EditLabel, m_pCalendar);

  m_pSave = Named(new QPushButton(GSourceText("&Speichern"), this), "ButtonSpeichern");
  m_pDiscard = Named(new QPushButton(GSourceText("&Verwerfen"), this), "ButtonVerwerfen");
  // Save is the default button, so Enter in the form presses it. Discard is kept from becoming the
  // default when it gets focus.
  m_pSave->setDefault(true);
  m_pDiscard->setAutoDefault(false);
  m_pRights = new QLabel(this);
  m_pRights->setWordWrap(true);

  auto* pButtons = new QHBoxLayout;
  pButtons->addWidget(m_pSave);
  pButtons->addWidget(m_pDiscard);
  pButtons->addStretch(1);
  auto* pLayout = Flush(new QVBoxLayout(this));
  pLayout->addWidget(pEditBox);
  pLayout->addWidget(m_pRights);
  pLayout->addLayout(pButtons);
}

void TRegionenEditPane::SetAccess(bool bMaySave, const std::string& sAccess) {
  // One flag sets all three controls read-only and both buttons disabled together. The rights text
  // is shown whatever the flag.
  for (TFieldBinding* pControl :
       std::initializer_list<TFieldBinding*>{m_pCode, m_pName, m_pCalendar})
    pControl->SetDataReadOnly(!bMaySave);
  m_pSave->setEnabled(bMaySave);
  m_pDiscard->setEnabled(bMaySave);
  m_pRights->setText(GToQString(sAccess));
}

bool TRegionenEditPane::ControlModified() const {
  // True as soon as any of the three controls reports DataModified.
  return m_pCode->DataModified() || m_pName->DataModified() || m_pCalendar->DataModified();
}

// Exact, case-sensitive comparison. Any other name, including an empty one, gives nullptr.
QWidget* TRegionenEditPane::ControlOf(const std::string& sField) const {
  if (sField == "BUNDESLAND") return m_pCode;
  if (sField == "BEZ") return m_pName;
  if (sField == "KALENDER") return m_pCalendar;
  return nullptr;
}

TRegionenCalendarPane::TRegionenCalendarPane(QWidget* pParent) : QWidget(pParent) {
  m_pYear = Named(new QSpinBox(this), "SpinJahr");
  // The spin box accepts 1900 to 2100 and starts on the current date's year.
  m_pYear->setRange(1900, 2100);
  m_pYear->setValue(YearOf(Date()));
  m_pTitle = new TElidedLabel(this);
  QFont fontTitle = m_pTitle->font();
  fontTitle.setBold(true);
  m_pTitle->setFont(fontTitle);
  m_pView = new THolidayCalendarView(this);
  m_pCheck = Named(new QPushButton(GSourceText("&Feiertage prüfen und erzeugen"), this),
                   "ButtonFeiertage");
  m_pCheck->setAutoDefault(false);

  auto* pYearRow = new QHBoxLayout;
  pYearRow->addWidget(m_pTitle, 1);
  pYearRow->addWidget(BuddyLabel("LabelJahr", "&Jahr:", m_pYear));
  pYearRow->addWidget(m_pYear);
  auto* pLegend = new QHBoxLayout;
  // GHolidayColour(false) marks a full holiday and GHolidayColour(true) a half day, matching the
  // two legend texts.
  pLegend->addWidget(LegendSwatch(GHolidayColour(false)));
  pLegend->addWidget(Named(new QLabel(GSourceText("Feiertag")), "LabelFeiertag"));
  pLegend->addSpacing(16);
  pLegend->addWidget(LegendSwatch(GHolidayColour(true)));
  pLegend->addWidget(
      Named(new QLabel(GSourceText("halber Tag (Heiligabend, Silvester)")), "LabelHalberTag"));
  pLegend->addStretch(1);
  auto* pCheckRow = new QHBoxLayout;
  pCheckRow->addWidget(m_pCheck);
  pCheckRow->addStretch(1);
  auto* pLayout = Flush(new QVBoxLayout(this));
  pLayout->addLayout(pYearRow);
  pLayout->addWidget(m_pView);
  pLayout->addLayout(pLegend);
  pLayout->addLayout(pCheckRow);
  // The trailing stretch keeps the pane's contents at the top when the pane is taller than needed.
  pLayout->addStretch(1);
}

int TRegionenCalendarPane::Year() const { return m_pYear->value(); }

void TRegionenCalendarPane::Show(const std::string& sCode, const std::string& sName,
                                 TStoredHolidays holidays) {
  // The year is read from the spin box at each call, so after the year changes Show has to be
  // called again to update the title and view.
  const int iYear = Year();
  // With an empty code only the year is titled. Otherwise the title is, for example, year 2024,
  // name "Bayern", code "BA" and 13 holidays giving "Feiertagskalender 2024, Bayern (BA): 13
  // Feiertage".
  if (sCode.empty()) {
    m_pTitle->SetText(GSourceText("Feiertagskalender %1").arg(iYear));
  } else {
    const QString sCount = holidays.empty() ? GSourceText("keine Feiertage gespeichert")
                                            : GSourceText("%1 Feiertage").arg(holidays.size());
    m_pTitle->SetText(GSourceText("Feiertagskalender %1, %2 (%3): %4")
                          .arg(iYear)
                          .arg(GToQString(sName), GToQString(sCode), sCount));
  }
  // holidays was taken by value and is moved into the view, so the caller's collection is not
  // copied a second time.
  m_pView->SetYear(iYear, std::move(holidays));
}

TRegionenStatusPane::TRegionenStatusPane(QWidget* pParent) : QWidget(pParent) {
  m_pStatus = new QLabel(this);
  m_pStatus->setWordWrap(true);
  m_pClose = Named(new QPushButton(GSourceText("Schl&ießen"), this), "ButtonSchliessen");
  m_pClose->setAutoDefault(false);
  auto* pLayout = Flush(new QHBoxLayout(this));
  pLayout->addWidget(m_pStatus, 1);
  pLayout->addWidget(m_pClose);
}

void TRegionenStatusPane::SetStatus(const QString& sText, bool bError) {
  // Stored for IsError.
  m_bError = bError;
  m_pStatus->setText(sText);
  QPalette palette = m_pStatus->palette();
  // Without bError the parent's text colour is set explicitly, which replaces an error colour left
  // from an earlier call. This requires the pane to have a parent widget.
  palette.setColor(
      QPalette::WindowText,
      bError ? GRegionenErrorColour() : parentWidget()->palette().color(QPalette::WindowText));
  m_pStatus->setPalette(palette);
}
