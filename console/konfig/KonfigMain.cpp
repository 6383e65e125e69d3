// The program konfig (console/konfig/KonfigCommands.h).

#include <string>
#include <vector>

#include "common/ProgramOptions.h"
#include "console/DeduDor.h"
#include "console/konfig/KonfigCommands.h"

namespace {

const TProgramHelp HELP = {
    "konfig",
    "[--database FILE] list [--json]\n"
    "  or:  konfig [--database FILE] get NAME [--user BNR] [--date DD.MM.YYYY] [--force]\n"
    "  or:  konfig [--database FILE] history NAME [--user BNR] [--json] [--force]\n"
    // One line each: help2man reads every "or:" line as one form of the command.
    "  or:  konfig [--database FILE] set NAME VALUE [--from DD.MM.YYYY] [--user BNR] [--yes] "
    "[--force] [--login NAME]",
    "Shows and changes the system configuration of the Velqor time recording: the values of\n"
    "the table CONFIG with their valid-from history. Connects as the service console does\n"
    "(qalmo.ini in the current directory) or to the embedded database FILE.\n"
    "\n"
    "  list     every key of the system configuration catalogue, one a line: NAME, the value\n"
    "           in force today, where it comes from (CONFIG, CONFIGADMIN, or Vorgabe: the\n"
    "           built-in value while the key has no row) and its valid-from date, separated\n"
    "           by tabs\n"
    "  get      the value of NAME in force today (or on --date), alone on one line\n"
    "  history  every row of NAME, oldest first: valid-from date, user number (BNR), value\n"
    "  set      writes VALUE for NAME, valid from --from (default today); the first row of a\n"
    "           name is always valid from 01.01.2000. When the value in force differs, the\n"
    "           valid-from date is asked for, and when newer changes exist, whether they are\n"
    "           overwritten. Writes an audit row into GLLOG. VALUE - reads the value from\n"
    "           standard input. Needs --login with the update right on the function CONFIG.\n"
    "\n"
    "NAME must be a key of the catalogue (konfig list); VALUE must suit the key's kind: a\n"
    "switch 0 or 1, a whole number, a decimal number with a point, a date DD.MM.YYYY or a time\n"
    "hh:mm (or both), or a text.\n",
    "  --database FILE  the embedded (SQLite) database FILE instead of qalmo.ini\n"
    "  --json           list and history as a JSON array (exact values)\n"
    "  --user BNR       the values of user number BNR (default: for get, every user's rows as\n"
    "                   the programs read them; for history, every user; for set, 0, the\n"
    "                   whole system)\n"
    "  --date DATE      get: the value in force on DATE\n"
    "  --from DATE      set: the valid-from date\n"
    "  --yes            set: answer the questions with Ja and the asked date with its default\n"
    "  --force          accept a NAME outside the catalogue (as a text)\n"
    "  --login NAME     set: the user who changes; the password comes from\n"
    "                   VELQOR_USER_PASSWORD or is asked for at the terminal\n",
    "Exit status: 0 done (also when the value was in force already); 1 an unknown name, a\n"
    "value of the wrong kind, no right, or nothing written (a question cancelled, or no\n"
    "terminal to ask and no --yes); 2 a bad command line or the database could not be\n"
    "reached.\n"};

}  // namespace

int main(int argc, char** argv) {
  if (const std::optional<int> iExit = GAnswerStandardOption(argc, argv, HELP)) return *iExit;
  GFixFormatSettings();
  TKonfigOptions options;
  std::string sProblem;
  if (!GParseKonfigOptions(std::vector<std::string>(argv + 1, argv + argc), options, sProblem)) {
    return GUsageError(HELP, sProblem);
  }
  return GKonfigRun(options);
}
