// The program dbinit (schema/DbInit.h).

#include "common/ProgramOptions.h"
#include "schema/DbInit.h"

namespace {

const TProgramHelp HELP = {
    "dbinit", "[--demo] [--force] FILE",
    "Creates an embedded (SQLite) database of the Velqor time recording in FILE from the schema\n"
    "built into the program. The new database is moved into place only when it is complete.\n",
    "  --demo       add the demo data: regions, accounts, configuration, a read filter and an\n"
    "               administrator (password from VELQOR_ADMIN_PASSWORD, default velqor)\n"
    "  --force      replace an existing FILE\n",
    "Exit status: 0 created, 2 not created (the reason on standard error).\n"};

}  // namespace

int main(int argc, char** argv) {
  if (const std::optional<int> iExit = GAnswerStandardOption(argc, argv, HELP)) return *iExit;
  return GDbInitMain(argc, argv);
}
