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

void FillDatabase(const std::string& sFile, const TDbInitOptions& options) {
  TSqlConnectParams params;
  params.sClient = "sqlite";
  params.sDatabaseFile = sFile;
  params.bCreateDatabase = true;
  std::unique_ptr<ISqlConnection> pDb = CreateSqlConnection(params);
  pDb->StartTransaction();
  pDb->Execute(Cp1252(GSchemaSqliteText()));
  if (options.bDemo) {
    pDb->Execute(Cp1252(GDemoDataText()));
    InsertAdministrator(*pDb, options);
  }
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

void GDbInitCreate(const TDbInitOptions& options) {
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
  for (int i = 1; i < argc; ++i) {
    const std::string sArg = argv[i];
    if (sArg == "--demo")
      options.bDemo = true;
    else if (sArg == "--force")
      options.bForce = true;
    else if (!sArg.empty() && sArg[0] == '-')
      bUsageError = true;
    else if (options.sFile.empty())
      options.sFile = Cp1252(sArg);
    else
      bUsageError = true;
  }
  if (bUsageError || options.sFile.empty()) {
    WriteStderr(
        "usage: dbinit [--demo] [--force] FILE\n"
        "  creates the embedded database FILE (with --demo: and its demo data);\n"
        "  an existing FILE is replaced only with --force\n");
    return DBINIT_EXIT_FAILED;
  }
  try {
    GDbInitCreate(options);
  } catch (const Exception& e) {
    WriteStderr("dbinit: " + e.Message() + "\n");
    return DBINIT_EXIT_FAILED;
  }
  WriteStdout("dbinit: created " + options.sFile + (options.bDemo ? " with demo data\n" : "\n"));
  return DBINIT_EXIT_OK;
}
