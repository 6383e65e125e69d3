// The status line: a GUI host's status bar and the status log.

#include "log/SysLog.h"

TStatusBar* g_pStatusBar = nullptr;
CSysLog* g_pStatusLog = nullptr;

void GStatusText(const std::string& sText) {
  if (g_pStatusBar != nullptr) {
    g_pStatusBar->SetSimpleText(sText);
    g_pStatusBar->ProcessMessages();
  }
  if (g_pStatusLog != nullptr) g_pStatusLog->Write(sText, false);
}
