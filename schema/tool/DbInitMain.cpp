// The program dbinit (schema/DbInit.h).

#include "common/ProgramOptions.h"
#include "schema/DbInit.h"

namespace {

const TProgramHelp HELP = {
    "dbinit", "[--demo] [--force] FILE | [--demo] [--force] --odbc CONNECTION",
    "Creates an embedded (SQLite) database of the Velqor time recording in FILE from the schema\n"
    "built into the program. The new database is moved into place only when it is complete.\n"
    "With --odbc, creates the tables in the database that the ODBC connection string\n"
    "CONNECTION leads to (e.g. DSN=velqorpg), with the schema of the server the driver reports\n"
    "(PostgreSQL, SQL Server, Oracle or SQLite), in one transaction. User and password come\n"
    "from the data source or the string.\n",
    "  --demo       add the demo data: regions, accounts, configuration, a read filter and an\n"
    "               administrator (password from VELQOR_ADMIN_PASSWORD, default velqor)\n"
    "  --force      replace an existing FILE, or existing tables of the schema\n"
    "  --odbc CONNECTION  the database of an ODBC connection string instead of a FILE\n",
    "Exit status: 0 created, 2 not created (the reason on standard error).\n"};

}  // namespace

int main(int argc, char** argv) {
  if (const std::optional<int> iExit = GAnswerStandardOption(argc, argv, HELP)) return *iExit;
  return GDbInitMain(argc, argv);
}
