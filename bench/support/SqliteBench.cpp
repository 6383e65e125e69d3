#include "bench/support/SqliteBench.h"

#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <system_error>

#include "common/Globals.h"
#include "db/DataModules.h"
#include "db/DbConnect.h"
#include "db/DbMessages.h"
#include "db/DbSeams.h"

void BenchCheck(int iRc, sqlite3* pDb, const std::string& sWhat) {
  if (iRc != SQLITE_OK && iRc != SQLITE_DONE && iRc != SQLITE_ROW)
    throw std::runtime_error(sWhat + ": " + sqlite3_errmsg(pDb));
}

void BenchExec(sqlite3* pDb, const std::string& sSql) {
  BenchCheck(sqlite3_exec(pDb, sSql.c_str(), nullptr, nullptr, nullptr), pDb, sSql);
}

TBenchDir::TBenchDir(const std::string& sName)
    : dir(std::filesystem::temp_directory_path() /
          ("velqor-bench-" + sName + "-" + std::to_string(::getpid()))) {
  std::filesystem::create_directories(dir);
}

TBenchDir::~TBenchDir() {
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

void BenchConnectLayer(const std::string& sDatabaseFile) {
  if (QalmoDS && QalmoDS->m_dbExpressQalmo.Connected() && g_Qalmo.mssqldatabase == sDatabaseFile)
    return;
  g_pfnDbMessageBox = [](const std::string& sText, int) {
    std::fprintf(stderr, "message: %s\n", sText.c_str());
    return 1;
  };
  g_Qalmo.client = "sqlite";
  g_Qalmo.mssqldatabase = sDatabaseFile;
  iConfDatabaseType = 0;
  if (!QalmoDS) GCreateDataModules();
  if (!GDbConnect(false)) throw std::runtime_error("GDbConnect failed");
}
