// The program dialogs: every dialog of the product's library and every kind of message box
// from one main window, to try with mouse and keyboard. Started in a working directory with a
// qalmo.ini (for example the demo's, client=sqlite) it connects to that database, so that
// window positions are saved per user and dialogs write their audit rows; without one it asks
// for the settings in its dialogs and works on without a database when none can be reached.
//
//   dialogs [--user NAME]       the main window; --user logs in as NAME (the password from
//                               VELQOR_USER_PASSWORD or asked), so that the windows on the
//                               database allow what NAME's rights allow
//   dialogs --screenshots DIR   a PNG of every dialog into DIR, offscreen if need be; exit 0

#include <QApplication>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

#include "common/Globals.h"
#include "common/ProgramOptions.h"
#include "config/Settings.h"
#include "db/DataModules.h"
#include "db/DbConnect.h"
#include "dialogs/Login.h"
#include "dialogs/MainWindow.h"
#include "dialogs/Screenshots.h"
#include "forms/QtDialogs.h"
#include "forms/QtLanguage.h"
#include "forms/QtText.h"
#include "log/HostServices.h"
#include "log/MessageBox.h"
#include "platform/errors/Errors.h"
#include "platform/sys/Terminal.h"

namespace {

const TProgramHelp HELP = {
    "dialogs", "[--user NAME | --screenshots DIR]",
    "Every dialog of the Velqor library and every kind of message box from one main window,\n"
    "to try with mouse and keyboard. Started in a working directory with a qalmo.ini (for\n"
    "example the demo's) it connects to that database, so that window positions are saved\n"
    "per user and the dialogs write their audit rows; without one it asks for the settings\n"
    "and works on without a database. Texts come from the translation catalogue Qalmo.txt\n"
    "(and Qalmouser.txt, where renamed labels are kept) in the working directory or its\n"
    "parent, when there is one.\n",
    "  --user NAME        log in as NAME; the password comes from VELQOR_USER_PASSWORD or is\n"
    "                     asked for in a window\n"
    "  --screenshots DIR  write a PNG picture of every dialog into DIR (offscreen without a\n"
    "                     display) and end\n",
    "Exit status: 0 normal end; 1 a picture that could not be made; 2 a bad command line.\n"
    "On a desktop the windows need Qt's platform plugin (Debian: qt6-qpa-plugins).\n"};

// Settings and connection as every program of the product starts them; false when the
// program works on without a database.
bool ConnectDatabase() {
  try {
    GInitHost();
    GMessageLogOpen(0, "Dialogs", nullptr);
    GCreateDataModules();
    GLoadSettings();
    return GDbConnect(true);
  } catch (const Exception& e) {
    WriteStderr("dialogs: " + e.Message() + "\n");
    return false;
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  // Before the application: help and version need no display.
  if (const std::optional<int> iExit = GAnswerStandardOption(argc, argv, HELP)) return *iExit;
  // Decoded as Qt decodes the arguments of every program (the locale's encoding): they are
  // file names and a user's name as typed, not texts of the system yet.
  const QStringList aArgs = [&] {
    QStringList a;
    for (int i = 1; i < argc; ++i) a << QString::fromLocal8Bit(argv[i]);
    return a;
  }();
  const bool bScreenshots = aArgs.size() == 2 && aArgs[0] == "--screenshots";
  const bool bUser = aArgs.size() == 2 && aArgs[0] == "--user";
  if (!aArgs.isEmpty() && !bScreenshots && !bUser) return GUsageError(HELP, "");
  // Pictures need no display: without one they are drawn offscreen.
  if (bScreenshots && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
      qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");

  QApplication app(argc, argv);
  GInstallQtDialogs();
  g_sProgramTitle = "Velqor Dialoge";

  // The pictures show the dialogs as they look without a database: centred, no saved names.
  // Their messages log lives in a folder of its own, so that the counters start at 1.
  if (bScreenshots) {
    QTemporaryDir logDir;
    g_sStartDir = GFromQString(logDir.path());
    GMessageLogOpen(0, "Dialogs", nullptr);
    GStartGuiLanguage();
    return GWriteScreenshots(aArgs[1]);
  }

  // The messages log below the start directory, which the host set-up fixes first.
  const bool bConnected = ConnectDatabase();
  // Before the first window: the login prompt already speaks the language of the rest.
  GStartGuiLanguage();
  if (bConnected && bUser) {
    try {
      GLogInUser(GFromQString(aArgs[1]), true, "CONFIG");
    } catch (const Exception& e) {
      WriteStderr("dialogs: " + e.Message() + "\n");
    }
  }
  const QString sStatus =
      bConnected
          ? GSourceText("Verbunden mit ") +
                GToQString(g_Qalmo.mssqldatabase.empty() ? g_Qalmo.host : g_Qalmo.mssqldatabase)
          : GSourceText("Ohne Datenbank: Fensterpositionen werden nicht gespeichert.");
  TMainWindow window(sStatus);
  window.show();
  const int iResult = app.exec();
  GFreeDataModules();
  return iResult;
}
