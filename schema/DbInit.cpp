#include "schema/DbInit.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include "common/Password.h"
#include "platform/errors/Errors.h"
#include "platform/sqlclient/SqlClient.h"
#include "platform/sys/Files.h"
#include "platform/sys/Terminal.h"
#include "platform/text/Text.h"

namespace {

std::string EnvironmentOr(const char* pszName, const char* pszDefault) {
  const char* pszValue = std::getenv(pszName);
  return (pszValue != nullptr && *pszValue != '\0') ? Cp1252(pszValue) : std::string(pszDefault);
}

TSqlParam TextParam(const char* pszName, const std::string& sValue) {
  TSqlParam param;
  param.sName = pszName;
  param.eType = ftString;
  param.vValue = sValue;
  return param;
}

void InsertAdministrator(ISqlConnection& db, const TDbInitOptions& options) {
  const std::string sEncoded =
      GEncodePassword(options.sAdminName, options.sAdminPassword, options.sPasswordKey);
  if (sEncoded.size() != 32)
    throw Exception(
        "the password key must be exactly 16 characters long (VELQOR_ADMIN_PASSWORD_KEY)");
  db.Execute(
      "insert into GLBENUTZ (BNR, NAME, PASSWORT, LINK_RECHT, NOCOOP4AUGEN) "
      "values (1, :NAME, :PASSWORT, 0, '0')",
      {TextParam("NAME", options.sAdminName), TextParam("PASSWORT", sEncoded)});
  for (const char* pszFunction : {"BENUTZER", "CONFIG", "TERMCONFIG", "CONFIGBESCHR"})
    db.Execute(
        "insert into GLRECHT (BNR, PROGRAMM, GLREAD, GLUPDATE, GL4AUGEN) "
        "values (1, :PROGRAMM, '1', '1', '0')",
        {TextParam("PROGRAMM", pszFunction)});
}

void RunScript(ISqlConnection& db, const char* pszScript) {
  for (const std::string& sStatement : GSqlScriptStatements(Cp1252(pszScript)))
    db.Execute(sStatement);
}

// The schema, and with bDemo the demo data, inside the caller's transaction.
void FillTables(ISqlConnection& db, const char* pszSchema, const TDbInitOptions& options) {
  RunScript(db, pszSchema);
  if (options.bDemo) {
    RunScript(db, GDemoDataText());
    InsertAdministrator(db, options);
  }
}

void FillDatabase(const std::string& sFile, const TDbInitOptions& options) {
  TSqlConnectParams params;
  params.sClient = "sqlite";
  params.sDatabaseFile = sFile;
  params.bCreateDatabase = true;
  std::unique_ptr<ISqlConnection> pDb = CreateSqlConnection(params);
  pDb->StartTransaction();
  FillTables(*pDb, GSchemaSqliteText(), options);
  pDb->Commit();
  pDb->Close();
}

// A select of no rows fails exactly when the table is missing (or unreadable, which the
// creation then reports). Runs outside any transaction: on PostgreSQL a failed statement
// would spoil the transaction it ran in.
bool TableExists(ISqlConnection& db, const std::string& sTable) {
  try {
    db.Open("select count(*) from " + sTable + " where 1 = 0");
    return true;
  } catch (const EDatabaseError&) {
    return false;
  }
}

void CreateThroughOdbc(const TDbInitOptions& options) {
  TSqlConnectParams params;
  params.sClient = "odbc";
  params.sConnectionString = options.sOdbcConnection;
  std::unique_ptr<ISqlConnection> pDb = CreateSqlConnection(params);
  const TSqlServerKind eServer = pDb->ServerKind();
  const char* pszSchema = GSchemaTextFor(eServer);
  if (pszSchema == nullptr)
    throw Exception(
        "the data source leads to a database whose schema dbinit does not know; it knows "
        "SQL Server, Oracle, PostgreSQL and SQLite");
  // The demo data is written in a dialect that Oracle does not read (ISO date-time texts,
  // several rows in one insert).
  if (options.bDemo && eServer == TSqlServerKind::Oracle)
    throw Exception("there is no demo data for Oracle; create the tables without --demo");

  std::vector<std::string> aExisting;
  for (const std::string& sTable : GSqlScriptTables(Cp1252(pszSchema)))
    if (TableExists(*pDb, sTable)) aExisting.push_back(sTable);
  if (!aExisting.empty() && !options.bForce) {
    std::string sNames;
    for (const std::string& sTable : aExisting) sNames += (sNames.empty() ? "" : ", ") + sTable;
    throw Exception("the database holds tables of Velqor already (" + sNames +
                    ") and was left as it is; use --force to replace them");
  }
  pDb->StartTransaction();
  for (const std::string& sTable : aExisting) pDb->Execute("drop table " + sTable);
  FillTables(*pDb, pszSchema, options);
  pDb->Commit();
  pDb->Close();
}

// SQLite's companions of a database file; a stale journal next to a new database would be
// applied to it.
std::vector<std::string> CompanionFiles(const std::string& sFile) {
  return {sFile + "-wal", sFile + "-shm", sFile + "-journal"};
}

void RemoveWithCompanions(const std::string& sFile) {
  DeleteFile(sFile);
  for (const std::string& sCompanion : CompanionFiles(sFile)) DeleteFile(sCompanion);
}

}  // namespace

TDbInitOptions GDbInitDefaults() {
  TDbInitOptions options;
  options.sAdminPassword = EnvironmentOr("VELQOR_ADMIN_PASSWORD", DBINIT_DEFAULT_ADMIN_PASSWORD);
  options.sPasswordKey = EnvironmentOr("VELQOR_ADMIN_PASSWORD_KEY", DBINIT_DEFAULT_PASSWORD_KEY);
  return options;
}

const char* GSchemaTextFor(TSqlServerKind eServer) {
  switch (eServer) {
    case TSqlServerKind::SqlServer: return GSchemaMssqlText();
    case TSqlServerKind::Oracle: return GSchemaOracleText();
    case TSqlServerKind::PostgreSql: return GSchemaPostgresText();
    case TSqlServerKind::Sqlite: return GSchemaSqliteText();
    default: return nullptr;
  }
}

std::vector<std::string> GSqlScriptStatements(const std::string& sScript) {
  std::vector<std::string> aStatements;
  std::string sStatement;
  size_t iStart = 0;
  while (iStart < sScript.size()) {
    size_t iEnd = sScript.find('\n', iStart);
    if (iEnd == std::string::npos) iEnd = sScript.size();
    const std::string sLine = Trim(sScript.substr(iStart, iEnd - iStart));
    iStart = iEnd + 1;
    if (sLine.empty() || sLine.rfind("--", 0) == 0) continue;
    if (!sStatement.empty()) sStatement += '\n';
    if (sLine.back() == ';') {
      sStatement += sLine.substr(0, sLine.size() - 1);
      aStatements.push_back(std::move(sStatement));
      sStatement.clear();
    } else {
      sStatement += sLine;
    }
  }
  if (!Trim(sStatement).empty()) aStatements.push_back(sStatement);
  return aStatements;
}

std::vector<std::string> GSqlScriptTables(const std::string& sScript) {
  std::vector<std::string> aTables;
  for (const std::string& sStatement : GSqlScriptStatements(sScript)) {
    const std::string sUpper = UpperCase(sStatement);
    if (sUpper.rfind("CREATE TABLE ", 0) != 0) continue;
    const std::string sRest = Trim(sStatement.substr(13));
    const size_t iEnd = sRest.find_first_of(" (\n");
    aTables.push_back(sRest.substr(0, iEnd));
  }
  return aTables;
}

void GDbInitCreate(const TDbInitOptions& options) {
  if (!options.sOdbcConnection.empty()) {
    try {
      CreateThroughOdbc(options);
    } catch (const Exception& e) {
      throw Exception("cannot create the tables through ODBC: " + e.Message());
    }
    return;
  }
  if (options.sFile.empty()) throw Exception("no database file given");
  if (EntryExists(options.sFile) && !options.bForce)
    throw Exception(options.sFile +
                    " exists already and was left as it is; use --force to replace it");

  const std::string sWork = options.sFile + ".dbinit-tmp";
  RemoveWithCompanions(sWork);
  try {
    FillDatabase(sWork, options);
  } catch (const Exception& e) {
    RemoveWithCompanions(sWork);
    throw Exception("cannot create " + options.sFile + ": " + e.Message());
  }
  for (const std::string& sCompanion : CompanionFiles(options.sFile)) DeleteFile(sCompanion);
  if (!RenameReplacing(sWork, options.sFile)) {
    RemoveWithCompanions(sWork);
    throw Exception("cannot move the new database into place as " + options.sFile);
  }
}

int GDbInitMain(int argc, const char* const* argv) {
  TDbInitOptions options = GDbInitDefaults();
  bool bUsageError = false;
  bool bOdbc = false;
  for (int i = 1; i < argc; ++i) {
    const std::string sArg = argv[i];
    if (sArg == "--demo")
      options.bDemo = true;
    else if (sArg == "--force")
      options.bForce = true;
    else if (sArg == "--odbc" && i + 1 < argc && !bOdbc)
      bOdbc = true, options.sOdbcConnection = Cp1252(argv[++i]);
    else if (!sArg.empty() && sArg[0] == '-')
      bUsageError = true;
    else if (options.sFile.empty())
      options.sFile = Cp1252(sArg);
    else
      bUsageError = true;
  }
  // Exactly one target: a file, or a connection string that is not empty.
  if (bOdbc == !options.sFile.empty() || (bOdbc && Trim(options.sOdbcConnection).empty()))
    bUsageError = true;
  if (bUsageError) {
    WriteStderr(
        "usage: dbinit [--demo] [--force] FILE\n"
        "       dbinit [--demo] [--force] --odbc CONNECTION\n"
        "  creates the embedded database FILE, or the tables in the database that the ODBC\n"
        "  connection string CONNECTION (e.g. DSN=velqorpg) leads to (with --demo: and its demo\n"
        "  data); an existing FILE or existing tables are replaced only with --force\n");
    return DBINIT_EXIT_FAILED;
  }
  try {
    GDbInitCreate(options);
  } catch (const Exception& e) {
    WriteStderr("dbinit: " + e.Message() + "\n");
    return DBINIT_EXIT_FAILED;
  }
  // The connection string is not repeated: it may hold a password.
  const std::string sWhere = bOdbc ? "the tables through ODBC" : options.sFile;
  WriteStdout("dbinit: created " + sWhere + (options.bDemo ? " with demo data\n" : "\n"));
  return DBINIT_EXIT_OK;
}
