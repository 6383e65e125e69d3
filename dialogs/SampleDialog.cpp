#include "dialogs/SampleDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "forms/DialogComponents.h"
#include "forms/NamedWidgets.h"
#include "forms/QtText.h"

TSampleDialog::TSampleDialog(QWidget* pParent) : TDialog("Mitarbeiter", true, pParent) {
  setObjectName("SampleDialog");
  m_bMinDesignSize = true;

  auto* pTitle = Named(new QLabel(GSourceText("Velqor/Access"), this), "LabelProdukt");
  pTitle->setProperty(TAG_PROPERTY, -1);
  auto* pNameLabel = Named(new QLabel(GSourceText("Name:"), this), "LabelName");
  auto* pName = Named(new QLineEdit(GSourceText("Müller"), this), "EditName");
  pNameLabel->setBuddy(pName);
  auto* pNrLabel = Named(new QLabel(GSourceText("Personalnummer:"), this), "StaticTextNummer");
  pNrLabel->setProperty(VCL_CLASS_PROPERTY, "TStaticText");
  pNrLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  auto* pNr = Named(new QLineEdit(GSourceText("4711"), this), "EditNummer");
  auto* pAktiv = Named(new QCheckBox(GSourceText("Aktiv"), this), "CheckBoxAktiv");
  pAktiv->setChecked(true);
  auto* pGroup = Named(new QGroupBox(GSourceText("Zeitmodell"), this), "GroupBoxModell");
  auto* pGleitzeit = Named(new QRadioButton(GSourceText("Gleitzeit"), pGroup), "RadioGleitzeit");
  auto* pSchicht = Named(new QRadioButton(GSourceText("Schichtarbeit"), pGroup), "RadioSchicht");
  pGleitzeit->setChecked(true);
  auto* pGroupLayout = new QHBoxLayout(pGroup);
  pGroupLayout->addWidget(pGleitzeit);
  pGroupLayout->addWidget(pSchicht);
  auto* pSuchen = Named(new QToolButton(this), "SpeedButtonSuchen");
  pSuchen->setText(GSourceText("Suchen"));
  pSuchen->setToolTip(GSourceText("Mitarbeiter suchen"));
  auto* pGrid = Named(new QTableWidget(2, 3, this), "DBGridBuchungen");
  pGrid->setHorizontalHeaderLabels(
      {GSourceText("Datum"), GSourceText("Kommen"), GSourceText("Gehen")});
  const char* aRows[2][3] = {{"14.12.2026", "07:30", "16:15"}, {"15.12.2026", "08:02", "17:00"}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c)
      pGrid->setItem(r, c, new QTableWidgetItem(GSourceText(aRows[r][c])));
  pGrid->horizontalHeader()->setStretchLastSection(true);
  pGrid->verticalHeader()->hide();
  auto* pBemerkung = Named(new QTextEdit(this), "RichEditBemerkung");
  pBemerkung->setPlainText(GSourceText("Enter bleibt in diesem Feld."));
  pBemerkung->setFixedHeight(pBemerkung->fontMetrics().lineSpacing() * 3 + 12);
  auto* pOk = Named(new QPushButton(GSourceText("OK"), this), "ButtonOk");
  auto* pAbbruch = Named(new QPushButton(GSourceText("Abbruch"), this), "ButtonAbbruch");
  pOk->setDefault(true);
  pAbbruch->setAutoDefault(false);
  connect(pOk, &QPushButton::clicked, this, [this] { done(MR_OK); });
  connect(pAbbruch, &QPushButton::clicked, this, [this] { done(MR_CANCEL); });

  auto* pFields = new QGridLayout;
  pFields->addWidget(pNameLabel, 0, 0);
  pFields->addWidget(pName, 0, 1);
  pFields->addWidget(pSuchen, 0, 2);
  pFields->addWidget(pNrLabel, 1, 0);
  pFields->addWidget(pNr, 1, 1, 1, 2);
  pFields->addWidget(pAktiv, 2, 1, 1, 2);
  auto* pButtons = new QHBoxLayout;
  pButtons->addStretch(1);
  pButtons->addWidget(pOk);
  pButtons->addWidget(pAbbruch);
  auto* pLayout = new QVBoxLayout(this);
  pLayout->addWidget(pTitle);
  pLayout->addLayout(pFields);
  pLayout->addWidget(pGroup);
  pLayout->addWidget(pGrid, 1);
  pLayout->addWidget(pBemerkung);
  pLayout->addLayout(pButtons);
  resize(440, 460);
  Loaded();
}
