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
    "  1  error reported by the console (see Logs/Trosskal.error), a qalmo.ini that exists\n"
    "     but cannot be read, or holidays that could not be written (read-only database, full\n"
    "     disk; the count is shown and logged in Logs/DeduDorMessages.log)\n"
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
  if (GAnswerStandardOption(argc, argv, HELP)) return 0;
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
