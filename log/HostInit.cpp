#include "log/HostServices.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "common/Globals.h"
#include "common/Translation.h"
#include "log/MessageBox.h"
#include "log/MessageBoxView.h"
#include "platform/errors/Errors.h"
#include "platform/sys/Files.h"
#include "platform/sys/Host.h"
#include "platform/text/Text.h"

namespace {

// The process ends itself after an unhandled exception: not a success for its caller.
constexpr int EXIT_UNHANDLED = 2;

}  // namespace

void GInitHost() {
  std::set_terminate(GTerminateHandler);
  g_sStartDir = GetCurrentDir();
  g_slTranslation.Clear();
  g_slTranslation.CaseSensitive = true;
  g_slLanguages.Clear();
  try {
    g_sComputerName = GetHostName();
  } catch (const Exception&) {
    // The plain dialog: not translated and not logged.
    GMessageBoxView().ShowPlainMessage(Cp1252("Konnte den Namen des Computers nicht finden!"));
    g_bTerminating = true;
    Abort();
  }
}

void GTerminateHandler() {
  try {
    GMessageBox(Cp1252("Ungehandelte Exception, das Programm wird beendet!"), MB_ICONINFORMATION);
  } catch (...) {
    // The process ends either way; a failing report must not call terminate again.
  }
  std::fflush(nullptr);
  std::_Exit(EXIT_UNHANDLED);
}
