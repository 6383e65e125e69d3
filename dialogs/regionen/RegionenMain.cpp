// regionen: the regions' maintenance window on the product's database.
//
//   regionen [--user NAME] [--screenshots DIR] [DATABASE]
//
// DATABASE: an embedded database file (as made by dbinit); without it the settings of
// qalmo.ini in the current directory are used, as by the service console. --user logs in as
// NAME; the password comes from VELQOR_USER_PASSWORD or is asked for. Passwords are compared
// in the encoded form of GLBENUTZ, with the key VELQOR_ADMIN_PASSWORD_KEY (dbinit's default
// when unset). --screenshots writes PNG pictures of the window and of the data-aware controls
// into DIR and ends without saving anything but the generated holidays.
// Exit codes: 0 normal end, 2 the database could not be reached or a wrong command line.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <optional>
#include <string>
#include <vector>

#include "common/Globals.h"
#include "common/ProgramOptions.h"
#include "config/Settings.h"
#include "db/DataModules.h"
#include "db/DbConnect.h"
#include "dialogs/Login.h"
#include "dialogs/regionen/RegionenDialog.h"
#include "dialogs/regionen/Screenshots.h"
#include "forms/QtDialogs.h"
#include "forms/QtLanguage.h"
#include "log/MessageBox.h"
#include "platform/errors/Errors.h"
#include "platform/sys/Terminal.h"
#include "platform/text/Text.h"

namespace {

constexpr int EXIT_NO_DATABASE = 2;

const TProgramHelp HELP = {
    "regionen", "[--user NAME] [--screenshots DIR] [DATABASE]",
    "The regions' maintenance window of the Velqor time recording: lists the regions of\n"
    "PZBUNDES, edits code, name and \"calendar wanted\" of the selected one, saves them with\n"
    "their audit rows, and checks and generates the holiday calendar of the previous, current\n"
    "and next year. Without DATABASE (an embedded database file as made by dbinit) the\n"
    "settings of qalmo.ini in the current directory are used, as by the service console.\n"
    "Texts come from the translation catalogue Qalmo.txt (and Qalmouser.txt, where renamed\n"
    "labels are kept) in the current directory or its parent, when there is one.\n",
    "  --user NAME        log in as NAME; the password comes from VELQOR_USER_PASSWORD or is\n"
    "                     asked for in a window. Without it, or with a wrong password, the\n"
    "                     window only shows\n"
    "  --screenshots DIR  write PNG pictures of the window into DIR and end\n",
    "Exit status: 0 normal end; 2 the database could not be reached or a bad command line.\n"
    "On a desktop the window needs Qt's platform plugin (Debian: qt6-qpa-plugins).\n"};

struct TOptions {
  std::string sUser;
  std::string sScreenshotDir;
  std::string sDatabase;
};

bool ParseOptions(const std::vector<std::string>& aArgs, TOptions& options) {
  for (size_t i = 0; i < aArgs.size(); ++i) {
    if (aArgs[i] == "--user" && i + 1 < aArgs.size()) {
      options.sUser = aArgs[++i];
    } else if (aArgs[i] == "--screenshots" && i + 1 < aArgs.size()) {
      options.sScreenshotDir = aArgs[++i];
    } else if (aArgs[i].rfind("--", 0) != 0 && options.sDatabase.empty()) {
      options.sDatabase = aArgs[i];
    } else {
      return false;
    }
  }
  return true;
}

void StartLibrary(const TOptions& options) {
  GCreateDataModules();
  FormatSettings().ShortDateFormat = "dd.mm.yyyy";
  FormatSettings().DecimalSeparator = '.';
  GMessageLogOpen(0, "Regionen");
  if (!options.sDatabase.empty()) {
    GUseEmbeddedDatabase(Cp1252(options.sDatabase));
  } else {
    GLoadSettings();
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Before the application: help and version need no display.
  if (const std::optional<int> iExit = GAnswerStandardOption(argc, argv, HELP)) return *iExit;
  // Qt takes its own options (-platform ...) off the command line first.
  QApplication app(argc, argv);
  TOptions options;
  if (!ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options))
    return GUsageError(HELP, "");
  StartLibrary(options);
  // The library's messages and questions open as windows, not on the terminal; after the
  // messages log is open, so that the message box window knows it.
  GInstallQtDialogs();
  // Before the first window: the login prompt already speaks the language of the rest.
  GStartGuiLanguage();
  if (!GDbConnect(true)) {
    GFreeAllDataModules();
    return EXIT_NO_DATABASE;
  }
  int iExitCode = 0;
  try {
    GLogInUser(Cp1252(options.sUser), options.sScreenshotDir.empty(), REGIONEN_RIGHTS_FUNCTION);
    TRegionenDialog dialog;
    dialog.LoadRegions();
    if (options.sScreenshotDir.empty()) {
      dialog.exec();
    } else {
      // A file name for Qt: decoded as Qt decodes every name of the file system, not as a
      // text of the system.
      const QString sDir = QFile::decodeName(options.sScreenshotDir.c_str());
      QDir().mkpath(sDir);
      GMakeScreenshots(dialog, sDir);
    }
  } catch (const Exception& e) {
    WriteStderr("regionen: " + e.Message() + "\n");
    iExitCode = EXIT_NO_DATABASE;
  }
  GFreeAllDataModules();
  return iExitCode;
}
