#include "dialogs/MainWindow.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/DialogList.h"
#include "forms/QtText.h"

TMainWindow::TMainWindow(const QString& sStatus, QWidget* pParent) : QWidget(pParent) {
  setObjectName("MainWindow");
  setWindowTitle(GSourceText("Velqor Dialoge"));
  auto* pGrid = new QGridLayout;
  const std::vector<TDialogEntry> aEntries = GDialogEntries();
  const int iRows = static_cast<int>(aEntries.size() + 1) / 2;
  for (size_t i = 0; i < aEntries.size(); ++i) {
    auto* pButton = new QPushButton(GSourceText(aEntries[i].pszCaption), this);
    pButton->setObjectName(GSourceText(aEntries[i].pszFile));
    const std::function<void()> pfnOpen = aEntries[i].pfnOpen;
    connect(pButton, &QPushButton::clicked, this, [pfnOpen] { pfnOpen(); });
    pGrid->addWidget(pButton, static_cast<int>(i) % iRows, static_cast<int>(i) / iRows);
  }
  auto* pStatus = new QLabel(sStatus, this);
  pStatus->setObjectName("Status");
  pStatus->setWordWrap(true);
  auto* pQuit = new QPushButton(GSourceText("Beenden"), this);
  pQuit->setObjectName("Beenden");
  connect(pQuit, &QPushButton::clicked, qApp, &QApplication::quit);
  auto* pBottom = new QHBoxLayout;
  pBottom->addWidget(pStatus, 1);
  pBottom->addWidget(pQuit);
  auto* pLayout = new QVBoxLayout(this);
  pLayout->addLayout(pGrid);
  pLayout->addLayout(pBottom);
}
