#include "dialogs/Screenshots.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cstdio>

#include "dialogs/DialogList.h"
#include "dialogs/KonfigScreenshots.h"
#include "dialogs/MainWindow.h"
#include "dialogs/RegionenScreenshots.h"
#include "forms/QtText.h"

namespace {

constexpr int TITLE_HEIGHT = 26;

// The window with a plain title bar above it.
QImage Picture(QWidget& window) {
  const QPixmap content = window.grab();
  QImage image(content.width(), content.height() + TITLE_HEIGHT, QImage::Format_ARGB32);
  image.fill(QColor(0, 0, 128));
  QPainter painter(&image);
  painter.drawPixmap(0, TITLE_HEIGHT, content);
  painter.setPen(Qt::white);
  QFont font = window.font();
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(QRect(8, 0, content.width() - 16, TITLE_HEIGHT),
                   Qt::AlignVCenter | Qt::AlignLeft, window.windowTitle());
  return image;
}

}  // namespace

bool GSaveWindowPicture(QWidget& window, const QString& sFile) {
  return Picture(window).save(sFile, "PNG");
}

int GWriteScreenshots(const QString& sDir) {
  QDir().mkpath(sDir);
  int iFailed = 0;
  {
    TMainWindow mainWindow(GSourceText("Ohne Datenbank (Bilder)"));
    mainWindow.show();
    QApplication::processEvents();
    if (!GSaveWindowPicture(mainWindow, sDir + "/hauptfenster.png")) ++iFailed;
  }
  for (const TDialogEntry& entry : GDialogEntries()) {
    const QString sFile = sDir + "/" + GSourceText(entry.pszFile) + ".png";
    bool bSaved = false;
    // The dialog runs its own modal loop; the picture is taken from inside it, once it is
    // laid out, and the dialog closed as the user would with Escape.
    QTimer::singleShot(100, [&] {
      QWidget* pModal = QApplication::activeModalWidget();
      if (pModal == nullptr) return;
      bSaved = GSaveWindowPicture(*pModal, sFile);
      pModal->close();
    });
    entry.pfnOpen();
    if (!bSaved) {
      std::fprintf(stderr, "dialogs: no picture of %s\n", entry.pszFile);
      ++iFailed;
    }
  }
  if (!GWriteRegionenScreenshots(sDir)) ++iFailed;
  if (!GWriteKonfigScreenshot(sDir)) ++iFailed;
  return iFailed == 0 ? 0 : 1;
}
