#include "dialogs/MainWindow.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/DialogList.h"

TMainWindow::TMainWindow(const QString& sStatus, QWidget* pParent) : QWidget(pParent) {
  setObjectName("MainWindow");
  setWindowTitle(QString::fromUtf8("Velqor Dialoge"));
  auto* pGrid = new QGridLayout;
  const std::vector<TDialogEntry> aEntries = GDialogEntries();
  const int iRows = static_cast<int>(aEntries.size() + 1) / 2;
  for (size_t i = 0; i < aEntries.size(); ++i) {
    auto* pButton = new QPushButton(QString::fromStdString(aEntries[i].sCaption), this);
    pButton->setObjectName(QString::fromStdString(aEntries[i].sFile));
    const std::function<void()> pfnOpen = aEntries[i].pfnOpen;
    connect(pButton, &QPushButton::clicked, this, [pfnOpen] { pfnOpen(); });
    pGrid->addWidget(pButton, static_cast<int>(i) % iRows, static_cast<int>(i) / iRows);
  }
  auto* pStatus = new QLabel(sStatus, this);
  pStatus->setObjectName("Status");
  pStatus->setWordWrap(true);
  auto* pQuit = new QPushButton(QString::fromUtf8("Beenden"), this);
  pQuit->setObjectName("Beenden");
  connect(pQuit, &QPushButton::clicked, qApp, &QApplication::quit);
  auto* pBottom = new QHBoxLayout;
  pBottom->addWidget(pStatus, 1);
  pBottom->addWidget(pQuit);
  auto* pLayout = new QVBoxLayout(this);
  pLayout->addLayout(pGrid);
  pLayout->addLayout(pBottom);
}
