/*
 * Replaces the terminal forms of the message box and the input prompts with Qt windows, once per
 * application, and puts them back from a Qt post routine. The message box keeps its model: only
 * its text-width measure, screen height and resolution are replaced, and the terminal measure is
 * kept so that it can be restored.
 */
#include "forms/QtDialogs.h"

#include <QApplication>
#include <QScreen>

#include <functional>
#include <memory>

#include "forms/InputDialogs.h"
#include "forms/MessageBoxWindow.h"
#include "log/GlobalMessageBox.h"
#include "log/InputPrompt.h"
#include "log/MessageBoxView.h"

namespace {

TQtMessageBoxView* g_pQtView = nullptr;
std::function<int(const std::string&)> g_pfnTerminalTextWidth;

// Run from the application's destructor while widgets can still be deleted.
void UninstallQtDialogs() {
  if (GlobalMessageBox != nullptr && g_pfnTerminalTextWidth)
    GlobalMessageBox->m_pfnTextWidth = g_pfnTerminalTextWidth;
  g_pfnTerminalTextWidth = nullptr;
  g_pQtView = nullptr;
  GSetMessageBoxView(nullptr);
  GSetInputDialogs(nullptr, nullptr);
}

}  // namespace

bool GInstallQtDialogs() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return false;
  // A second call finds the view already in place and changes nothing.
  if (g_pQtView != nullptr) return true;

  auto pView = std::make_unique<TQtMessageBoxView>();
  g_pQtView = pView.get();
  TGlobalMessageBox& box = GCreateGlobalMessageBox();
  TMessageBoxWindow& window = g_pQtView->Window(box);
  // The model lays the box out with the real font and screen.
  g_pfnTerminalTextWidth = box.m_pfnTextWidth;
  box.m_pfnTextWidth = window.TextWidth();
  if (const QScreen* pScreen = QGuiApplication::primaryScreen()) {
    box.m_iScreenHeight = pScreen->availableGeometry().height();
    box.m_iPixelsPerInch = static_cast<int>(pScreen->logicalDotsPerInch());
  }
  GSetMessageBoxView(std::move(pView));
  GSetInputDialogs(GInputTextDialog, GInputDateDialog);
  // Post routines run while the QApplication is being destroyed, so the terminal forms are back
  // before the widgets go away.
  qAddPostRoutine(UninstallQtDialogs);
  return true;
}
