#include "dialogs/konfig/SystemKonfigDialog.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/Globals.h"
#include "forms/NamedWidgets.h"
#include "forms/QtText.h"
#include "forms/dbcontrols/FieldEscape.h"
#include "forms/dbcontrols/QRNDBEdit.h"
#include "log/MessageBox.h"
#include "platform/errors/Errors.h"
#include "platform/text/Text.h"

namespace {

constexpr int MB_ICONSTOP = 0x10;
constexpr int COLUMN_NAME = 0;
constexpr int COLUMN_VALUE = 1;
constexpr int COLUMN_SOURCE = 2;
constexpr int COLUMN_FROM = 3;

QString DateText(TDateTime dt) { return dt == 0 ? QString() : GToQString(DateToStr(dt)); }

QTableWidget* ReadOnlyTable(const char* pszName, const QStringList& aHeaders, QWidget* pParent) {
  auto* pTable = Named(new QTableWidget(0, aHeaders.size(), pParent), pszName);
  pTable->setHorizontalHeaderLabels(aHeaders);
  pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  pTable->setSelectionMode(QAbstractItemView::SingleSelection);
  pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  pTable->setTabKeyNavigation(false);
  pTable->verticalHeader()->hide();
  pTable->horizontalHeader()->setStretchLastSection(true);
  pTable->verticalHeader()->setDefaultSectionSize(pTable->fontMetrics().height() + 6);
  return pTable;
}

void SetCell(QTableWidget& table, int iRow, int iColumn, const QString& s) {
  if (QTableWidgetItem* pItem = table.item(iRow, iColumn))
    pItem->setText(s);
  else
    table.setItem(iRow, iColumn, new QTableWidgetItem(s));
}

}  // namespace

TSystemKonfigDialog::TSystemKonfigDialog(QWidget* pParent)
    : TDialog("Systemkonfiguration", true, pParent) {
  setObjectName("SystemKonfigDialog");
  // The lists use Enter and the arrows themselves.
  m_bNoKeyNavigation = 1;
  m_qEdit.AddField("WERT", ftString, static_cast<int>(CONFIG_VALUE_MAXLEN));
  m_qEdit.AddField("AB", ftString, 10);
  m_qEdit.Open();
  m_qEdit.Append();
  m_qEdit.Post();
  m_dsEdit.SetDataSet(&m_qEdit);
  BuildLayout();
  Loaded();
}

TSystemKonfigDialog::~TSystemKonfigDialog() = default;

bool TSystemKonfigDialog::FormKeyDown(QKeyEvent* pEvent) {
  if (GEscapeBelongsToField(pEvent, focusWidget())) return false;
  return TDialog::FormKeyDown(pEvent);
}

void TSystemKonfigDialog::BuildLayout() {
  m_pList = ReadOnlyTable("GridSchluessel",
                          {GSourceText("Schlüssel"), GSourceText("Wert"), GSourceText("Quelle"),
                           GSourceText("Gültig ab")},
                          this);
  // The value takes the room; the valid-from date fits its own width.
  m_pList->horizontalHeader()->setStretchLastSection(false);
  m_pList->horizontalHeader()->setSectionResizeMode(COLUMN_VALUE, QHeaderView::Stretch);
  m_pList->setMinimumWidth(fontMetrics().horizontalAdvance(GSourceText(
                               "PASSWORDNOTRIVIALCHARSLENGTH Velqor Demo GmbH CONFIGADMIN")) +
                           fontMetrics().horizontalAdvance(GSourceText("01.01.2000")) + 80);
  connect(m_pList, &QTableWidget::currentCellChanged, this,
          [this](int iRow, int, int iPrevious, int) {
            if (iRow != iPrevious) KeyChosen(iRow);
          });
  m_pHistory =
      ReadOnlyTable("GridVerlauf",
                    {GSourceText("Gültig ab"), GSourceText("Benutzer"), GSourceText("Wert")}, this);
  m_pHistory->setMaximumHeight(fontMetrics().height() * 9);
  m_pHistoryTitle = new QLabel(this);

  m_pKind = new QLabel(this);
  m_pValue = Named(new TQRNDBEdit(this), "EditWert");
  m_pValue->SetDataSource(&m_dsEdit);
  m_pValue->SetDataField("WERT");
  m_pFrom = Named(new TQRNDBEdit(this), "EditGueltigAb");
  m_pFrom->SetDataSource(&m_dsEdit);
  m_pFrom->SetDataField("AB");
  m_pFrom->RequiredField = true;
  m_pFrom->setMaximumWidth(fontMetrics().horizontalAdvance(GSourceText("00.00.00000")) + 16);
  m_pSave = Named(new QPushButton(GSourceText("&Speichern"), this), "ButtonSpeichern");
  m_pSave->setDefault(true);
  connect(m_pSave, &QPushButton::clicked, this, [this] { Save(); });

  auto* pEditBox = Named(new QGroupBox(GSourceText("Neuer Wert"), this), "GroupBoxAendern");
  auto* pForm = new QFormLayout(pEditBox);
  pForm->addRow(Named(new QLabel(GSourceText("Art:")), "LabelArt"), m_pKind);
  m_pValue->EditLabel = BuddyLabel("LabelWert", "&Wert:", m_pValue);
  m_pFrom->EditLabel = BuddyLabel("LabelGueltigAb", "Gültig &ab:", m_pFrom);
  pForm->addRow(m_pValue->EditLabel, m_pValue);
  auto* pFromRow = new QHBoxLayout;
  pFromRow->addWidget(m_pFrom);
  pFromRow->addStretch(1);
  pFromRow->addWidget(m_pSave);
  pForm->addRow(m_pFrom->EditLabel, pFromRow);

  auto* pClose = Named(new QPushButton(GSourceText("Schl&ießen"), this), "ButtonSchliessen");
  pClose->setAutoDefault(false);
  connect(pClose, &QPushButton::clicked, this, &QDialog::reject);
  m_pRights = new QLabel(this);
  m_pRights->setWordWrap(true);
  m_pStatus = new QLabel(this);
  m_pStatus->setWordWrap(true);
  auto* pBottom = new QHBoxLayout;
  pBottom->addWidget(m_pStatus, 1);
  pBottom->addWidget(pClose);

  auto* pMain = new QVBoxLayout(this);
  pMain->addWidget(BuddyLabel("LabelSchluessel", "S&chlüssel der Systemkonfiguration:", m_pList));
  pMain->addWidget(m_pList, 1);
  pMain->addWidget(m_pHistoryTitle);
  pMain->addWidget(m_pHistory);
  pMain->addWidget(pEditBox);
  pMain->addWidget(m_pRights);
  pMain->addLayout(pBottom);

  setTabOrder(m_pList, m_pHistory);
  setTabOrder(m_pHistory, m_pValue);
  setTabOrder(m_pValue, m_pFrom);
  setTabOrder(m_pFrom, m_pSave);
  setTabOrder(m_pSave, pClose);
}

void TSystemKonfigDialog::LoadKeys() {
  try {
    m_Model.Load();
  } catch (const EAbort&) {
    SetStatus(GSourceText("Abgebrochen."), true);  // the layer has shown the reason
  } catch (const Exception& e) {
    SetStatus(GToQString(e.Message()), true);
    GMessageBox(e.Message(), MB_ICONSTOP);
  }
  FillList();
  const bool bMay = m_Model.MayChange();
  m_pValue->SetDataReadOnly(!bMay);
  m_pFrom->SetDataReadOnly(!bMay);
  m_pSave->setEnabled(bMay);
  if (bMay)
    m_pRights->setText(
        GSourceText("Angemeldet als %1: Änderungen erlaubt.").arg(GToQString(g_sCurrentUser)));
  else if (g_sCurrentUser.empty())
    m_pRights->setText(GSourceText("Nur Ansicht: nicht angemeldet."));
  else
    m_pRights->setText(GSourceText("Nur Ansicht: %1 darf die Systemkonfiguration nicht ändern.")
                           .arg(GToQString(g_sCurrentUser)));
  ShowSelected();
}

void TSystemKonfigDialog::FillList() {
  m_bFilling = true;
  const int iCount = static_cast<int>(m_Model.Rows().size());
  m_pList->setRowCount(iCount);
  for (int i = 0; i < iCount; ++i) ShowListRow(i);
  m_pList->resizeColumnToContents(COLUMN_NAME);
  m_pList->resizeColumnToContents(COLUMN_SOURCE);
  m_pList->resizeColumnToContents(COLUMN_FROM);
  m_pList->setCurrentCell(m_Model.Selected(), 0);
  m_bFilling = false;
}

void TSystemKonfigDialog::ShowListRow(int iRow) {
  const TSystemKonfigRow& row = m_Model.Rows()[iRow];
  SetCell(*m_pList, iRow, COLUMN_NAME, GToQString(row.pKey->sName));
  SetCell(*m_pList, iRow, COLUMN_VALUE, GToQString(row.value.sValue));
  SetCell(*m_pList, iRow, COLUMN_SOURCE, GToQString(GConfigSourceText(row.value.eSource)));
  SetCell(*m_pList, iRow, COLUMN_FROM, DateText(row.value.dtFrom));
}

void TSystemKonfigDialog::ShowSelected() {
  const TSystemKonfigRow* pRow = m_Model.SelectedRow();
  const std::vector<TConfigRow>& aHistory = m_Model.History();
  m_pHistory->setRowCount(static_cast<int>(aHistory.size()));
  for (int i = 0; i < static_cast<int>(aHistory.size()); ++i) {
    SetCell(*m_pHistory, i, 0, DateText(aHistory[i].dtFrom));
    SetCell(*m_pHistory, i, 1, QString::number(aHistory[i].iBnr));
    SetCell(*m_pHistory, i, 2, GToQString(aHistory[i].sValue));
  }
  m_pHistory->resizeColumnToContents(0);
  m_pHistory->resizeColumnToContents(1);
  m_pHistoryTitle->setText(pRow ? GSourceText("Verlauf von %1:").arg(GToQString(pRow->pKey->sName))
                                : GSourceText("Verlauf:"));
  m_pKind->setText(
      pRow ? GToQString(GConfigKindText(pRow->pKey->eKind)) +
                 (pRow->pKey->bAdmin ? GSourceText(" (CONFIGADMIN, ohne Verlauf)") : QString())
           : QString());
  // Edits typed for the key before are dropped, so that posting cannot write them back.
  if (m_qEdit.State() != dsBrowse) m_qEdit.Cancel();
  m_qEdit.Edit();
  m_qEdit.FieldByName("WERT").SetAsString(pRow ? pRow->value.sValue : std::string());
  m_qEdit.FieldByName("AB").SetAsString(DateToStr(Date()));
  m_qEdit.Post();
}

void TSystemKonfigDialog::KeyChosen(int iRow) {
  if (m_bFilling || !m_Model.Select(iRow)) return;
  ShowSelected();
  SetStatus(QString(), false);
}

bool TSystemKonfigDialog::SelectKey(const std::string& sName) {
  if (!m_Model.SelectName(sName)) return false;
  m_pList->setCurrentCell(m_Model.Selected(), 0);
  ShowSelected();
  return true;
}

bool TSystemKonfigDialog::Save() {
  try {
    if (m_qEdit.State() != dsBrowse) m_qEdit.Post();
    std::string sMessage;
    const CSystemKonfig::TSaveResult eResult = m_Model.Save(
        m_qEdit.FieldByName("WERT").AsString(), m_qEdit.FieldByName("AB").AsString(), sMessage);
    const bool bSaved = eResult == CSystemKonfig::TSaveResult::Saved;
    if (bSaved) {
      ShowListRow(m_Model.Selected());
      ShowSelected();
    }
    SetStatus(GToQString(sMessage), eResult == CSystemKonfig::TSaveResult::Refused ||
                                        eResult == CSystemKonfig::TSaveResult::NotWritten);
    return bSaved;
  } catch (const EAbort&) {
    SetStatus(GSourceText("Abgebrochen."), true);
  } catch (const Exception& e) {
    SetStatus(GToQString(e.Message()), true);
    GMessageBox(e.Message(), MB_ICONSTOP);
  }
  return false;
}

void TSystemKonfigDialog::SetStatus(const QString& sText, bool bError) {
  m_pStatus->setText(sText);
  m_pStatus->setStyleSheet(bError ? QStringLiteral("color: #b00000;") : QString());
}

QString TSystemKonfigDialog::StatusText() const { return m_pStatus->text(); }
