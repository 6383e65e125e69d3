#pragma once
// What the database benchmarks share: plain sqlite3 calls that throw on failure, a temporary
// folder removed when the program ends, and the console's way into the embedded database.

#include <sqlite3.h>

#include <filesystem>
#include <string>

// Throws std::runtime_error naming sWhat when iRc is no success code.
void BenchCheck(int iRc, sqlite3* pDb, const std::string& sWhat);
void BenchExec(sqlite3* pDb, const std::string& sSql);

// A folder below the temporary directory, named after the benchmark and the process.
struct TBenchDir {
  explicit TBenchDir(const std::string& sName);
  ~TBenchDir();
  std::filesystem::path dir;
};

// Data modules (once per process), settings for the embedded database file, GDbConnect; a
// connection to another file is closed first, so the layer always works on sDatabaseFile.
void BenchConnectLayer(const std::string& sDatabaseFile);
