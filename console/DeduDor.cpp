#include "console/DeduDor.h"

#include <array>
#include <functional>

#include "calendar/HolidayCalendar.h"
#include "common/Globals.h"
#include "config/KontoArten.h"
#include "config/Settings.h"
#include "config/SystemConfig.h"
#include "console/ConsoleReport.h"
#include "console/StepFault.h"
#include "console/TestClock.h"
#include "db/DataModules.h"
#include "db/DbConnect.h"
#include "log/GlobalMessageBox.h"
#include "log/HostServices.h"
#include "log/MessageBox.h"
#include "platform/datetime/DateTime.h"
#include "platform/errors/Errors.h"
#include "platform/sys/Terminal.h"
#include "platform/text/Text.h"

namespace {

void OpenMessageReporting() {
  // Message reporting starts afresh with the console's flags: a box that an earlier message
  // created (with its log and browse list) is replaced and destroyed.
  GRecreateGlobalMessageBox();
  GMessageLogOpen(MSGBOX_MODELESS, "DeduDor", nullptr);
}

// Step 13. The console shows no busy cursor, so there is none to switch off. The failure
// itself is reported by GDbConnect; the console prints only the user name and the start
// directory, which is still empty at this point.
bool ConnectDatabase() {
  if (GDbConnect(true)) return true;
  // The name comes from the settings file: its control characters must not reach the terminal.
  GConsoleWrite(ControlsToBlanks(g_Qalmo.user + " " + g_sStartDir));
  return false;
}

void ReadSystemConfiguration() {
  GReadSystemConfig(false);
  GReadKontoArten();
}

// The start-up steps in their order; a step answers false to end the program in order
// (only the connection does). The step counter counts the completed steps.
bool RunStartup(int& iStep) {
  using TStep = std::function<bool()>;
  // clang-format off
  const std::array<TStep, CONSOLE_STEPS> aSteps = {
      [] {
        // COM has no counterpart here.
        GConsoleWrite("Velqor Test-Applikation zur Durchfuehrung von Serviceroutinen\r\n");
        return true;
      },
      [] { GCreateDataModule(GlobalDS); return true; },
      [] { GCreateDataModule(QalmoDS); return true; },
      [] { GCreateDataModule(SysZeDS); return true; },
      [] { GCreateDataModule(SysDS); return true; },
      [] { GCreateDataModule(SysGetDS); return true; },
      [] { GCreateDataModule(SysUrlaubDS); return true; },
      [] { GCreateDataModule(SysTermUtilsDS); return true; },
      [] { GCreateDataModule(SysTermLadenDS); return true; },
      [] { GFixFormatSettings(); return true; },
      [] { OpenMessageReporting(); return true; },
      [] { GLoadSettings(); return true; },
      [] { return ConnectDatabase(); },
      // Start directory and computer name; a missing host name ends start-up with EAbort.
      [] { GInitHost(); return true; },
      [] { ReadSystemConfiguration(); return true; },
      [] { return true; },
  };
  // clang-format on
  for (const TStep& step : aSteps) {
    GConsoleStepFault(iStep + 1);
    if (!step()) return false;
    ++iStep;
  }
  return true;
}

// Returns false when the holiday check could not write every row it should have.
bool RunMenu(int iMenuKey) {
  GConsoleWrite("Eingabe:\r\n");
  GConsoleWrite("f = Feiertagskalender ueberpruefen\r\n");
  GConsoleWrite("alle anderen = Abbruch\r\n");
  const bool bKeyGiven = iMenuKey != 0;
  const int iKey = bKeyGiven ? iMenuKey : ReadKey();
  GConsoleStepFault(CONSOLE_MENU_STEP);
  int iUnwritten = 0;
  if (iKey == 'f' || iKey == 'F') {
    GConsoleWrite("Feiertagskalender wird ueberprueft und ggf. generiert...\r\n");
    iUnwritten = SysFeiertageCheck(true);
    if (iUnwritten == 0) {
      GConsoleWrite("Feiertagskalender Ueberpruefung fertig.\r\n");
    } else {
      // Nothing may read like success when the calendar stayed incomplete.
      GConsoleWrite("Feiertagskalender Ueberpruefung nicht vollstaendig: " + IntToStr(iUnwritten) +
                    " Feiertage nicht gespeichert.\r\n");
    }
  } else {
    GConsoleWrite("Keine Funktion ausgewaehlt, Ende.\r\n");
  }
  if (bKeyGiven) return iUnwritten == 0;
  GConsoleWrite("Bitte druecken Sie eine beliebige Taste...\r\n");
  // A function or arrow key delivers two codes to the console's key read, and its second
  // code answered this read at once; the terminal layer hands such a key over as one value.
  if (iKey >= 0 && iKey <= 0xFF) ReadKey();
  return iUnwritten == 0;
}

}  // namespace

// The formats every text of the run relies on (dates in error lines, SQL literals, the
// configuration's times and numbers): German dates, but a full stop as decimal separator.
// Nothing reloads them from the system while the program runs.
void GFixFormatSettings() {
  TFormatSettings& fs = FormatSettings();
  fs.ShortDateFormat = "dd.mm.yyyy";
  fs.LongDateFormat = "dd.mm.yyyy";
  fs.DateSeparator = '.';
  fs.ShortTimeFormat = "hh:nn";
  fs.LongTimeFormat = "hh:nn:ss";
  fs.TimeSeparator = ':';
  fs.DecimalSeparator = '.';
}

int GDeduDorMain(int iMenuKey) {
  GConsoleTestClock();
  if (!GConsoleClockUsable()) return CONSOLE_EXIT_CLOCK;
  int iStep = 0;
  int iExitCode = CONSOLE_EXIT_OK;
  try {
    try {
      if (!RunStartup(iStep)) {
        iExitCode = CONSOLE_EXIT_NO_DATABASE;
      } else {
        try {
          if (!RunMenu(iMenuKey)) iExitCode = CONSOLE_EXIT_INCOMPLETE;
        } catch (const Exception& e) {
          GConsoleReportError(CONSOLE_MENU_ERROR, e, iStep);
          iExitCode = CONSOLE_EXIT_HANDLED;
        }
      }
    } catch (const Exception& e) {
      GConsoleReportError(CONSOLE_STARTUP_ERROR, e, iStep);
      iExitCode = CONSOLE_EXIT_HANDLED;
    }
  } catch (...) {
    // Not ours to report: the shut-down runs and the error goes on to the termination
    // handler.
    GFreeDataModules();
    throw;
  }
  // SysGetDS, SysUrlaubDS and SysTermLadenDS live until the process ends.
  GFreeDataModules();
  return GConsoleOutputVerdict(iExitCode);
}
