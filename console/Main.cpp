// The program dedudor: the service console of the product (console/DeduDor.h).

#include <cstdlib>
#include <cstring>
#include <exception>

#include "common/ProgramOptions.h"
#include "console/DeduDor.h"
#include "platform/sys/Terminal.h"

namespace {

const TProgramHelp HELP = {
    "dedudor", "[--run f]",
    "Service console of the Velqor time recording. Starts the product's library (qalmo.ini in\n"
    "the current directory, database, messages, system configuration) and offers its service\n"
    "routine on a one-key menu: f checks the holiday calendar of every region for the previous,\n"
    "the current and the next year and generates what is missing.\n",
    "  --run f      choose the menu's function f without reading a key and end without waiting\n"
    "               for a key (for schedulers); texts, logs and exit codes stay the same\n",
    "Exit status:\n"
    "  0  normal end, also when no function was chosen\n"
    "  1  an error the console reports, with its text: an error of a start-up step or of the\n"
    "     menu (see Logs/Trosskal.error), a qalmo.ini that exists but cannot be read, holidays\n"
    "     that could not be written (read-only database, full disk; the count is shown and\n"
    "     logged in Logs/DeduDorMessages.log), a system clock before 1970 or after 11.04.2262\n"
    "     (nothing is started), or a terminal output that could not be written (a reader that\n"
    "     has gone, a full device: the work is done all the same)\n"
    "  2  database unreachable (also a missing or empty database file), lost or deadlocked,\n"
    "     an unhandled error, or a command line the program cannot use\n"};

// Until the library's own handler is installed (host set-up, step 14), an exception that
// nobody catches still ends the program with the code of an unhandled failure rather than
// with an abort signal.
[[noreturn]] void StartupTerminate() {
  WriteStderr("DeduDor: Ungehandelte Exception, das Programm wird beendet!\n");
  std::_Exit(CONSOLE_EXIT_UNHANDLED);
}

}  // namespace

int main(int argc, char** argv) {
  if (!HoldStandardStreams()) {
    // Closed standard descriptors would be taken by the program's own files.
    WriteStderr(
        "DeduDor: /dev/null kann nicht geoeffnet werden; ohne offene Standardkanaele "
        "laeuft das Programm nicht.\n");
    return CONSOLE_EXIT_UNHANDLED;
  }
  if (const std::optional<int> iExit = GAnswerStandardOption(argc, argv, HELP)) return *iExit;
  int iMenuKey = 0;
  if (argc == 3 && std::strcmp(argv[1], "--run") == 0) {
    // The menu's own keys; every other key of the menu means "no function", nothing to run.
    if (std::strcmp(argv[2], "f") != 0 && std::strcmp(argv[2], "F") != 0)
      return GUsageError(HELP, "unknown function after --run (the menu offers f)");
    iMenuKey = argv[2][0];
  } else if (argc != 1) {
    return GUsageError(HELP, "unknown argument");
  }
  std::set_terminate(StartupTerminate);
  return GDeduDorMain(iMenuKey);
}
