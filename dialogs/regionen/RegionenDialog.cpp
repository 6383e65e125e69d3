#include "dialogs/regionen/RegionenDialog.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "calendar/HolidayCalendar.h"
#include "common/Globals.h"
#include "db/DeltaHandler.h"
#include "db/SqlLayer.h"
#include "db/SqlLiterals.h"
#include "dialogs/regionen/HolidayCalendarView.h"
#include "forms/ElidedLabel.h"
#include "forms/Rights.h"
#include "forms/dbcontrols/DBValComboBox.h"
#include "forms/dbcontrols/FieldEscape.h"
#include "forms/dbcontrols/QRNDBEdit.h"
#include "log/MessageBox.h"
#include "platform/datetime/DateTime.h"
#include "platform/errors/Errors.h"
#include "platform/text/Text.h"

namespace {

constexpr int MB_ICONSTOP = 0x10;
constexpr int COLUMN_CODE = 0;
constexpr int COLUMN_NAME = 1;
constexpr int COLUMN_CALENDAR = 2;

QString Qs(const std::string& s1252) { return QString::fromStdString(ToUtf8(s1252)); }
// German texts of the window, written in UTF-8 here.
QString Tx(const char* pszUtf8) { return QString::fromUtf8(pszUtf8); }
std::string Cp(const char* pszUtf8) { return Cp1252(pszUtf8); }

QString CalendarText(const std::string& sKalender) {
  return sKalender == "1" ? Tx("Ja") : sKalender == "0" ? Tx("Nein") : QString();
}

// The dialog form collects, translates and offers for renaming only named widgets.
template <class TWidget>
TWidget* Named(TWidget* pWidget, const char* pszName) {
  pWidget->setObjectName(QString::fromLatin1(pszName));
  return pWidget;
}

QLabel* BuddyLabel(const char* pszName, const char* pszText, QWidget* pBuddy) {
  auto* pLabel = Named(new QLabel(Tx(pszText)), pszName);
  pLabel->setBuddy(pBuddy);
  return pLabel;
}

QLabel* LegendSwatch(const QColor& cl) {
  auto* pSwatch = new QLabel;
  pSwatch->setFixedSize(14, 14);
  pSwatch->setAutoFillBackground(true);
  QPalette palette = pSwatch->palette();
  palette.setColor(QPalette::Window, cl);
  pSwatch->setPalette(palette);
  return pSwatch;
}

}  // namespace

TRegionenDialog::TRegionenDialog(QWidget* pParent)
    : TDialog("Regionen und Feiertagskalender", true, pParent) {
  setObjectName("RegionenDialog");
  // The list, the Ja/Nein box and the year use Enter and the arrows themselves.
  m_bNoKeyNavigation = 1;
  m_qRegionen.EnableDelta();
  m_qRegionen.SetDeltaTable("PZBUNDES");
  m_qRegionen.GetDeltaKeyFields().Add("BUNDESLAND");
  // Two windows on one region: the later save must not overwrite the earlier one unseen.
  m_qRegionen.SetDeltaCheckOldValues(true);
  m_qRegionen.SetDeltaLog(true);
  m_qRegionen.GetLogKeyFields().Add("BUNDESLAND");
  m_dsRegionen.SetDataSet(&m_qRegionen);
  BuildLayout();
  m_qRegionen.AfterScroll = [this](TMemTable& table) {
    if (m_bFilling) return;
    const bool bBlocked = m_pList->blockSignals(true);
    m_pList->setCurrentCell(table.RecNo() - 1,
                            m_pList->currentColumn() < 0 ? 0 : m_pList->currentColumn());
    m_pList->blockSignals(bBlocked);
    ShowCalendar();
  };
  m_qRegionen.AfterPost = [this](TMemTable& table) {
    if (!m_bFilling) ShowListRow(table.RecNo() - 1);
  };
  Loaded();
}

TRegionenDialog::~TRegionenDialog() {
  // The table and its source end before the controls (children of the window): nothing may
  // reach back into the list while they do.
  m_qRegionen.AfterScroll = nullptr;
  m_qRegionen.AfterPost = nullptr;
}

bool TRegionenDialog::FormKeyDown(QKeyEvent* pEvent) {
  if (GEscapeBelongsToField(pEvent, focusWidget())) return false;
  return TDialog::FormKeyDown(pEvent);
}

void TRegionenDialog::BuildLayout() {
  m_pList = Named(new QTableWidget(0, 3, this), "GridRegionen");
  m_pList->setHorizontalHeaderLabels({Tx("Kürzel"), Tx("Bezeichnung"), Tx("Kalender")});
  m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
  m_pList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_pList->setTabKeyNavigation(false);
  m_pList->verticalHeader()->hide();
  m_pList->horizontalHeader()->setSectionResizeMode(COLUMN_NAME, QHeaderView::Stretch);
  m_pList->setMinimumWidth(
      fontMetrics().horizontalAdvance(Tx("Rheinland-Pfalz (mit Fronleichnam)")) +
      fontMetrics().horizontalAdvance(Tx("Kürzel Kalender")) + 60);
  connect(m_pList, &QTableWidget::currentCellChanged, this,
          [this](int iRow, int, int iPrevious, int) {
            if (iRow != iPrevious) RegionChosen(iRow);
          });

  m_pCode = Named(new TQRNDBEdit(this), "EditKuerzel");
  m_pCode->SetDataSource(&m_dsRegionen);
  m_pCode->SetDataField("BUNDESLAND");
  m_pCode->RequiredField = true;
  m_pName = Named(new TQRNDBEdit(this), "EditBezeichnung");
  m_pName->SetDataSource(&m_dsRegionen);
  m_pName->SetDataField("BEZ");
  m_pName->RequiredField = true;
  m_pCalendar = Named(new TDBValComboBox(this), "ComboKalender");
  m_pCalendar->addItems({Tx("Ja"), Tx("Nein")});
  m_pCalendar->SetValues({"1", "0"});
  m_pCalendar->SetDataSource(&m_dsRegionen);
  m_pCalendar->SetDataField("KALENDER");
  m_pCalendar->RequiredField = true;

  auto* pEditBox = Named(new QGroupBox(Tx("Ausgewählte Region"), this), "GroupBoxRegion");
  auto* pForm = new QFormLayout(pEditBox);
  m_pCode->EditLabel = BuddyLabel("LabelKuerzel", "&Kürzel:", m_pCode);
  m_pName->EditLabel = BuddyLabel("LabelBezeichnung", "&Bezeichnung:", m_pName);
  m_pCalendar->EditLabel = BuddyLabel("LabelKalender", "Kalender &gewünscht:", m_pCalendar);
  pForm->addRow(m_pCode->EditLabel, m_pCode);
  pForm->addRow(m_pName->EditLabel, m_pName);
  pForm->addRow(m_pCalendar->EditLabel, m_pCalendar);

  m_pSave = Named(new QPushButton(Tx("&Speichern"), this), "ButtonSpeichern");
  m_pDiscard = Named(new QPushButton(Tx("&Verwerfen"), this), "ButtonVerwerfen");
  m_pCheck = Named(new QPushButton(Tx("&Feiertage prüfen und erzeugen"), this), "ButtonFeiertage");
  auto* pClose = Named(new QPushButton(Tx("Schl&ießen"), this), "ButtonSchliessen");
  m_pSave->setDefault(true);
  for (QPushButton* p : {m_pDiscard, m_pCheck, pClose}) p->setAutoDefault(false);
  connect(m_pSave, &QPushButton::clicked, this, [this] { Save(); });
  connect(m_pDiscard, &QPushButton::clicked, this, [this] {
    const std::string sCode =
        m_qRegionen.Active() ? m_qRegionen.FieldByName("BUNDESLAND").OldValue().AsString() : "";
    m_qRegionen.Cancel();
    LoadRegions();
    SelectRegion(sCode);
    SetStatus(Tx("Änderungen verworfen."), false);
  });
  connect(m_pCheck, &QPushButton::clicked, this, [this] { CheckHolidays(); });
  connect(pClose, &QPushButton::clicked, this, &QDialog::reject);

  m_pRights = new QLabel(this);
  m_pRights->setWordWrap(true);

  auto* pLeft = new QVBoxLayout;
  pLeft->addWidget(BuddyLabel("LabelRegionen", "&Regionen:", m_pList));
  pLeft->addWidget(m_pList, 1);
  pLeft->addWidget(pEditBox);
  pLeft->addWidget(m_pRights);
  auto* pEditButtons = new QHBoxLayout;
  pEditButtons->addWidget(m_pSave);
  pEditButtons->addWidget(m_pDiscard);
  pEditButtons->addStretch(1);
  pLeft->addLayout(pEditButtons);

  m_pYear = Named(new QSpinBox(this), "SpinJahr");
  m_pYear->setRange(1900, 2100);
  m_pYear->setValue(YearOf(Date()));
  connect(m_pYear, &QSpinBox::valueChanged, this, [this] { ShowCalendar(); });
  m_pCalendarTitle = new TElidedLabel(this);
  QFont fontTitle = m_pCalendarTitle->font();
  fontTitle.setBold(true);
  m_pCalendarTitle->setFont(fontTitle);
  m_pCalendarView = new THolidayCalendarView(this);

  auto* pYearRow = new QHBoxLayout;
  pYearRow->addWidget(m_pCalendarTitle, 1);
  pYearRow->addWidget(BuddyLabel("LabelJahr", "&Jahr:", m_pYear));
  pYearRow->addWidget(m_pYear);
  auto* pLegend = new QHBoxLayout;
  pLegend->addWidget(LegendSwatch(GHolidayColour(false)));
  pLegend->addWidget(Named(new QLabel(Tx("Feiertag")), "LabelFeiertag"));
  pLegend->addSpacing(16);
  pLegend->addWidget(LegendSwatch(GHolidayColour(true)));
  pLegend->addWidget(
      Named(new QLabel(Tx("halber Tag (Heiligabend, Silvester)")), "LabelHalberTag"));
  pLegend->addStretch(1);
  auto* pRight = new QVBoxLayout;
  pRight->addLayout(pYearRow);
  pRight->addWidget(m_pCalendarView);
  pRight->addLayout(pLegend);
  auto* pCheckRow = new QHBoxLayout;
  pCheckRow->addWidget(m_pCheck);
  pCheckRow->addStretch(1);
  pRight->addLayout(pCheckRow);
  pRight->addStretch(1);

  m_pStatus = new QLabel(this);
  m_pStatus->setWordWrap(true);
  auto* pBottom = new QHBoxLayout;
  pBottom->addWidget(m_pStatus, 1);
  pBottom->addWidget(pClose);

  auto* pColumns = new QHBoxLayout;
  pColumns->addLayout(pLeft, 1);
  pColumns->addSpacing(12);
  pColumns->addLayout(pRight);
  auto* pMain = new QVBoxLayout(this);
  pMain->addLayout(pColumns, 1);
  pMain->addLayout(pBottom);

  setTabOrder(m_pList, m_pCode);
  setTabOrder(m_pCode, m_pName);
  setTabOrder(m_pName, m_pCalendar);
  setTabOrder(m_pCalendar, m_pSave);
  setTabOrder(m_pSave, m_pDiscard);
  setTabOrder(m_pDiscard, m_pYear);
  setTabOrder(m_pYear, m_pCheck);
  setTabOrder(m_pCheck, pClose);
}

template <class TWork>
bool TRegionenDialog::Guarded(const TWork& fnWork) {
  try {
    fnWork();
    return true;
  } catch (const EAbort&) {
    SetStatus(Tx("Abgebrochen."), true);  // the layer has shown the reason
  } catch (const Exception& e) {
    SetStatus(Qs(e.Message()), true);
    GMessageBox(e.Message(), MB_ICONSTOP);
  }
  return false;
}

void TRegionenDialog::LoadRegions() {
  Guarded([this] {
    m_qRegionen.SqlOpen("select BUNDESLAND, BEZ, KALENDER from PZBUNDES order by BUNDESLAND", true);
  });
  FillList();
  m_bMaySave = (GCheckRights(g_sCurrentUser, g_sCurrentPassword, REGIONEN_RIGHTS_FUNCTION, true) &
                RIGHT_UPDATE) != 0;
  for (TFieldBinding* pControl :
       std::initializer_list<TFieldBinding*>{m_pCode, m_pName, m_pCalendar})
    pControl->SetDataReadOnly(!m_bMaySave);
  m_pSave->setEnabled(m_bMaySave);
  m_pDiscard->setEnabled(m_bMaySave);
  m_pCheck->setEnabled(m_bMaySave);
  if (m_bMaySave)
    m_pRights->setText(Tx("Angemeldet als %1: Änderungen erlaubt.").arg(Qs(g_sCurrentUser)));
  else if (g_sCurrentUser.empty())
    m_pRights->setText(Tx("Nur Ansicht: nicht angemeldet."));
  else
    m_pRights->setText(Tx("Nur Ansicht: %1 darf Regionen nicht ändern.").arg(Qs(g_sCurrentUser)));
  ShowCalendar();
}

void TRegionenDialog::FillList() {
  m_bFilling = true;
  const int iRecNo = m_qRegionen.RecNo();
  const int iCount = m_qRegionen.RecordCount();
  m_pList->setRowCount(iCount);
  for (int i = 1; i <= iCount; ++i) {
    m_qRegionen.SetRecNo(i);
    ShowListRow(i - 1);
  }
  m_pList->resizeColumnToContents(COLUMN_CODE);
  m_pList->resizeColumnToContents(COLUMN_CALENDAR);
  if (iRecNo > 0) m_qRegionen.SetRecNo(iRecNo);
  m_bFilling = false;
  const bool bBlocked = m_pList->blockSignals(true);
  m_pList->setCurrentCell(m_qRegionen.RecNo() - 1, 0);
  m_pList->blockSignals(bBlocked);
}

void TRegionenDialog::ShowListRow(int iRow) {
  if (iRow < 0 || iRow >= m_pList->rowCount()) return;
  const auto SetCell = [this, iRow](int iColumn, const QString& s) {
    if (QTableWidgetItem* pItem = m_pList->item(iRow, iColumn))
      pItem->setText(s);
    else
      m_pList->setItem(iRow, iColumn, new QTableWidgetItem(s));
  };
  SetCell(COLUMN_CODE, Qs(m_qRegionen.FieldByName("BUNDESLAND").AsString()));
  SetCell(COLUMN_NAME, Qs(m_qRegionen.FieldByName("BEZ").AsString()));
  SetCell(COLUMN_CALENDAR, CalendarText(m_qRegionen.FieldByName("KALENDER").AsString()));
}

void TRegionenDialog::RegionChosen(int iRow) {
  if (m_bFilling || iRow < 0 || !m_qRegionen.Active()) return;
  if (Guarded([this, iRow] { m_qRegionen.SetRecNo(iRow + 1); })) return;
  // The record left behind could not be posted: stay on it.
  const bool bBlocked = m_pList->blockSignals(true);
  m_pList->setCurrentCell(m_qRegionen.RecNo() - 1, 0);
  m_pList->blockSignals(bBlocked);
}

bool TRegionenDialog::SelectRegion(const std::string& sCode) {
  bool bFound = false;
  if (m_qRegionen.Active())
    Guarded([&] { bFound = m_qRegionen.Locate("BUNDESLAND", {TVariant(sCode)}); });
  return bFound;
}

void TRegionenDialog::ShowCalendar() {
  if (!m_qRegionen.Active() || m_qRegionen.IsEmpty()) {
    m_pCalendarTitle->SetText(Tx("Feiertagskalender %1").arg(m_pYear->value()));
    m_pCalendarView->SetYear(m_pYear->value(), {});
    return;
  }
  const std::string sCode = m_qRegionen.FieldByName("BUNDESLAND").AsString();
  const std::string sName = m_qRegionen.FieldByName("BEZ").AsString();
  const int iYear = m_pYear->value();
  std::map<int, THolidayCalendarView::THoliday> holidays;
  Guarded([&] {
    GSqlOpen(&m_qFeiertage,
             "select DATUM, TAGESART, BEZ from PZKALEND where" +
                 GSqlCondition("BUNDESLAND", "=", sCode) + "and" +
                 GSqlCondition("DATUM", ">=", TVarDateTime{EncodeDate(iYear, 1, 1)}) + "and" +
                 GSqlCondition("DATUM", "<=", TVarDateTime{EncodeDate(iYear, 12, 31)}) +
                 "order by DATUM",
             true);
    for (m_qFeiertage.First(); !m_qFeiertage.Eof(); m_qFeiertage.Next()) {
      int iY, iM, iD;
      DecodeDate(m_qFeiertage.FieldByName("DATUM").AsDateTime(), iY, iM, iD);
      holidays[iM * 100 + iD] = {m_qFeiertage.FieldByName("TAGESART").AsString(),
                                 m_qFeiertage.FieldByName("BEZ").AsString()};
    }
    GSqlClose(&m_qFeiertage);
  });
  const QString sCount = holidays.empty() ? Tx("keine Feiertage gespeichert")
                                          : Tx("%1 Feiertage").arg(holidays.size());
  m_pCalendarTitle->SetText(
      Tx("Feiertagskalender %1, %2 (%3): %4").arg(iYear).arg(Qs(sName), Qs(sCode), sCount));
  m_pCalendarView->SetYear(iYear, std::move(holidays));
}

bool TRegionenDialog::Save() {
  if (!m_bMaySave) {
    GMessageBox(Cp("Für diese Programmfunktion haben Sie keine Berechtigung!"), MB_ICONINFORMATION);
    return false;
  }
  try {
    // One unit of work: all edits with their audit rows, or nothing.
    m_qRegionen.ApplyDelta();
  } catch (const EAbort&) {
    SetStatus(Tx("Nicht gespeichert."), true);
    return false;
  } catch (const ERecordChanged& e) {
    const std::string sText = Cp("Nicht gespeichert, die Änderungen bleiben offen: ") + e.Message();
    SetStatus(Qs(sText), true);
    if (GMessageBox(sText + "|" + Cp("Regionen neu laden? Ihre Änderungen werden dabei verworfen."),
                    MB_YESNO_QUESTION) == ID_YES)
      ReloadKeepingPosition();
    return false;
  } catch (const Exception& e) {
    const std::string sText = Cp("Nicht gespeichert, die Änderungen bleiben offen: ") + e.Message();
    SetStatus(Qs(sText), true);
    GMessageBox(sText, MB_ICONSTOP);
    return false;
  }
  ShowListRow(m_qRegionen.RecNo() - 1);
  ShowCalendar();
  SetStatus(Tx("Gespeichert."), false);
  return true;
}

void TRegionenDialog::ReloadKeepingPosition() {
  const std::string sCode = m_qRegionen.Active() && !m_qRegionen.IsEmpty()
                                ? m_qRegionen.FieldByName("BUNDESLAND").AsString()
                                : std::string();
  LoadRegions();
  // The region read before, unless another user renamed or deleted it.
  if (!sCode.empty()) SelectRegion(sCode);
}

void TRegionenDialog::CheckHolidays() {
  if (!m_bMaySave) {
    GMessageBox(Cp("Für diese Programmfunktion haben Sie keine Berechtigung!"), MB_ICONINFORMATION);
    return;
  }
  if (m_qRegionen.Modified() || m_qRegionen.State() != dsBrowse) {
    // The check reads the regions from the database, not from this window.
    GMessageBox(Cp("Bitte speichern oder verwerfen Sie zuerst Ihre Änderungen."),
                MB_ICONINFORMATION);
    return;
  }
  int iWritten = 0;
  setCursor(Qt::WaitCursor);
  // What this window stored itself: other programs may fill the calendar at the same time.
  const bool bDone = Guarded([&] { SysFeiertageCheck(true, &iWritten); });
  unsetCursor();
  ShowCalendar();
  if (bDone)
    SetStatus(Tx("Feiertagskalender geprüft (%1 bis %2): %3 Einträge erzeugt.")
                  .arg(YearOf(Date()) - 1)
                  .arg(YearOf(Date()) + 1)
                  .arg(iWritten),
              false);
}

void TRegionenDialog::SetStatus(const QString& sText, bool bError) {
  m_pStatus->setText(sText);
  QPalette palette = m_pStatus->palette();
  palette.setColor(QPalette::WindowText,
                   bError ? QColor(170, 0, 0) : this->palette().color(QPalette::WindowText));
  m_pStatus->setPalette(palette);
}

QString TRegionenDialog::StatusText() const { return m_pStatus->text(); }
