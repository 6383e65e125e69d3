#include "dialogs/regionen/RegionenDialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/Globals.h"
#include "dialogs/regionen/HolidayCalendarView.h"
#include "dialogs/regionen/RegionenPanes.h"
#include "forms/QtText.h"
#include "forms/dbcontrols/DBValComboBox.h"
#include "forms/dbcontrols/FieldEscape.h"
#include "forms/dbcontrols/QRNDBEdit.h"
#include "log/MessageBox.h"
#include "platform/errors/Errors.h"
#include "platform/text/Text.h"

TRegionenDialog::TRegionenDialog(QWidget* pParent)
    : TDialog("Regionen und Feiertagskalender", true, pParent) {
  setObjectName("RegionenDialog");
  // The list, the Ja/Nein box and the year use Enter and the arrows themselves.
  m_bNoKeyNavigation = 1;
  BuildLayout();
  m_Model.Regions().AfterScroll = [this](TMemTable&) {
    if (m_bFilling) return;
    m_pListPane->SetCurrentRowQuietly(m_Model.Regions().RecNo() - 1);
    ShowCalendar();
  };
  m_Model.Regions().AfterPost = [this](TMemTable&) {
    if (!m_bFilling) ShowCurrentRow();
  };
  Loaded();
}

TRegionenDialog::~TRegionenDialog() {
  // The table and its source end before the controls (children of the window): nothing may
  // reach back into the list while they do.
  m_Model.Regions().AfterScroll = nullptr;
  m_Model.Regions().AfterPost = nullptr;
  if (g_bTerminating || g_bUnattended) return;
  try {
    m_Model.RememberRegion();
  } catch (...) {
    // A window that goes away must not fail for this; the next opening shows the first region.
  }
}

bool TRegionenDialog::FormKeyDown(QKeyEvent* pEvent) {
  if (GEscapeBelongsToField(pEvent, focusWidget())) return false;
  return TDialog::FormKeyDown(pEvent);
}

void TRegionenDialog::BuildLayout() {
  m_pListPane = new TRegionenListPane(this);
  m_pEditPane = new TRegionenEditPane(this, &m_Model.Source());
  m_pCalendarPane = new TRegionenCalendarPane(this);
  m_pStatusPane = new TRegionenStatusPane(this);

  connect(m_pListPane->m_pList, &QTableWidget::currentCellChanged, this,
          [this](int iRow, int, int iPrevious, int) {
            if (iRow != iPrevious) RegionChosen(iRow);
          });
  connect(m_pEditPane->m_pSave, &QPushButton::clicked, this, [this] { Save(); });
  connect(m_pEditPane->m_pDiscard, &QPushButton::clicked, this, [this] { Discard(); });
  connect(m_pCalendarPane->m_pCheck, &QPushButton::clicked, this, [this] { CheckHolidays(); });
  connect(m_pCalendarPane->m_pYear, &QSpinBox::valueChanged, this, [this] { ShowCalendar(); });
  connect(m_pStatusPane->m_pClose, &QPushButton::clicked, this, &QDialog::reject);

  auto* pLeft = new QVBoxLayout;
  pLeft->addWidget(m_pListPane, 1);
  pLeft->addWidget(m_pEditPane);
  auto* pColumns = new QHBoxLayout;
  pColumns->addLayout(pLeft, 1);
  pColumns->addSpacing(12);
  pColumns->addWidget(m_pCalendarPane);
  auto* pMain = new QVBoxLayout(this);
  pMain->addLayout(pColumns, 1);
  pMain->addWidget(m_pStatusPane);

  const QList<QWidget*> aOrder = {
      m_pListPane->m_pList,     m_pEditPane->m_pCode,      m_pEditPane->m_pName,
      m_pEditPane->m_pCalendar, m_pEditPane->m_pSave,      m_pEditPane->m_pDiscard,
      m_pCalendarPane->m_pYear, m_pCalendarPane->m_pCheck, m_pStatusPane->m_pClose};
  for (qsizetype i = 1; i < aOrder.size(); ++i) setTabOrder(aOrder[i - 1], aOrder[i]);
}

bool TRegionenDialog::Report(const TRegionenOutcome& outcome) {
  if (!outcome.sStatus.empty()) m_pStatusPane->SetStatus(GToQString(outcome.sStatus), !outcome.bOk);
  if (QWidget* pControl = m_pEditPane->ControlOf(outcome.sField)) pControl->setFocus();
  if (outcome.bOfferReload) {
    const std::string sQuestion =
        outcome.sBox + "|" + Cp1252("Regionen neu laden? Ihre Änderungen werden dabei verworfen.");
    if (GMessageBox(sQuestion, MB_YESNO_QUESTION) == ID_YES) {
      const TRegionenOutcome reload = m_Model.Reload();
      FillList();
      ShowAccess();
      ShowCalendar();
      Report(reload);
      return false;
    }
  } else if (!outcome.sBox.empty()) {
    GMessageBox(outcome.sBox, outcome.iBoxIcon);
  }
  return outcome.bOk;
}

void TRegionenDialog::LoadRegions() {
  const TRegionenOutcome outcome = m_Model.Load();
  FillList();
  ShowAccess();
  ShowCalendar();
  Report(outcome);
}

void TRegionenDialog::ShowAccess() {
  m_pEditPane->SetAccess(m_Model.MaySave(), m_Model.AccessText());
  m_pCalendarPane->m_pCheck->setEnabled(m_Model.MaySave());
}

void TRegionenDialog::FillList() {
  TQRNkbmMemTable& regions = m_Model.Regions();
  m_bFilling = true;
  const int iRecNo = regions.Active() ? regions.RecNo() : 0;
  const int iCount = regions.Active() ? regions.RecordCount() : 0;
  m_pListPane->SetRowCount(iCount);
  for (int i = 1; i <= iCount; ++i) {
    regions.SetRecNo(i);
    ShowCurrentRow();
  }
  m_pListPane->FitColumns();
  if (iRecNo > 0) regions.SetRecNo(iRecNo);
  m_bFilling = false;
  m_pListPane->SetCurrentRowQuietly(iRecNo - 1);
}

void TRegionenDialog::ShowCurrentRow() {
  TQRNkbmMemTable& regions = m_Model.Regions();
  m_pListPane->ShowRow(regions.RecNo() - 1, regions.FieldByName("BUNDESLAND").AsString(),
                       regions.FieldByName("BEZ").AsString(),
                       regions.FieldByName("KALENDER").AsString());
}

void TRegionenDialog::RegionChosen(int iRow) {
  if (m_bFilling || iRow < 0) return;
  TRegionenOutcome outcome;
  if (m_Model.MoveTo(iRow + 1, &outcome)) return;
  // The record left behind could not be posted: stay on it.
  m_pListPane->SetCurrentRowQuietly(m_Model.Regions().RecNo() - 1);
  Report(outcome);
}

bool TRegionenDialog::SelectRegion(const std::string& sCode) {
  TRegionenOutcome outcome;
  const bool bFound = m_Model.Select(sCode, &outcome);
  if (!outcome.bOk) Report(outcome);
  return bFound;
}

void TRegionenDialog::ShowCalendar() {
  TRegionenOutcome outcome;
  TStoredHolidays holidays = m_Model.StoredHolidays(m_pCalendarPane->Year(), &outcome);
  m_pCalendarPane->Show(m_Model.CurrentCode(), m_Model.CurrentName(), std::move(holidays));
  if (!outcome.bOk) Report(outcome);
}

bool TRegionenDialog::Save() {
  const TRegionenOutcome outcome = m_Model.Save();
  if (outcome.bOk) {
    ShowCurrentRow();
    ShowCalendar();
  }
  return Report(outcome);
}

void TRegionenDialog::Discard() {
  const TRegionenOutcome outcome = m_Model.Discard();
  FillList();
  ShowAccess();
  ShowCalendar();
  Report(outcome);
}

void TRegionenDialog::CheckHolidays() {
  if (m_Model.MaySave() && m_pEditPane->ControlModified()) {
    // A change typed but not yet in its field is a pending change too.
    GMessageBox(Cp1252("Bitte speichern oder verwerfen Sie zuerst Ihre Änderungen."),
                MB_ICONINFORMATION);
    return;
  }
  setCursor(Qt::WaitCursor);
  const TRegionenOutcome outcome = m_Model.CheckHolidays();
  unsetCursor();
  ShowCalendar();
  Report(outcome);
}

TQRNDBEdit& TRegionenDialog::CodeEdit() const { return *m_pEditPane->m_pCode; }
TQRNDBEdit& TRegionenDialog::NameEdit() const { return *m_pEditPane->m_pName; }
TDBValComboBox& TRegionenDialog::CalendarBox() const { return *m_pEditPane->m_pCalendar; }
QTableWidget& TRegionenDialog::RegionList() const { return *m_pListPane->m_pList; }
QPushButton& TRegionenDialog::SaveButton() const { return *m_pEditPane->m_pSave; }
QPushButton& TRegionenDialog::CheckButton() const { return *m_pCalendarPane->m_pCheck; }
QSpinBox& TRegionenDialog::YearBox() const { return *m_pCalendarPane->m_pYear; }
THolidayCalendarView& TRegionenDialog::CalendarView() const { return *m_pCalendarPane->m_pView; }
QString TRegionenDialog::StatusText() const { return m_pStatusPane->m_pStatus->text(); }
QString TRegionenDialog::AccessText() const { return m_pEditPane->m_pRights->text(); }
bool TRegionenDialog::StatusIsError() const { return m_pStatusPane->IsError(); }
QColor TRegionenDialog::StatusColour() const {
  return m_pStatusPane->m_pStatus->palette().color(QPalette::WindowText);
}
