// The change writer against the same statements run with plain sqlite3 calls:
//   BM_DeltaResolve      10,000 modified bookings (one changed field each) of
//                        SysZeDS->m_qPzbuchun resolved in one transaction, with DeltaLog:
//                        one update and two GLLOG rows per record
//   BM_PlainStatements   the same 10,000 updates and 20,000 GLLOG inserts, as texts built
//                        beforehand, run with sqlite3_exec in one transaction
// Editing the memory table is not timed. Run the Release build:
// build-bench/bin/bench_deltahandler

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/SqliteBench.h"
#include "common/Globals.h"
#include "db/DataModules.h"
#include "db/DbConnect.h"
#include "db/DbMessages.h"
#include "db/SqlLayer.h"

namespace {

constexpr int RECORDS = 10000;

// PZBUCHUN with 10,000 bookings, GLLOG and DUAL as the schema declares them.
const std::string& BenchFile() {
  static TBenchDir benchDir("delta");
  static const std::string sFile = [] {
    const std::string sPath = (benchDir.dir / "delta.db").string();
    sqlite3* pDb = nullptr;
    BenchCheck(sqlite3_open(sPath.c_str(), &pDb), pDb, "open");
    BenchExec(pDb, "PRAGMA journal_mode=WAL");
    BenchExec(
        pDb,
        "CREATE TABLE PZBUCHUN (LFD INTEGER PRIMARY KEY AUTOINCREMENT, PNR INTEGER NOT NULL, "
        "DATZEIT DATETIME NOT NULL, KTONR INTEGER, TNR INTEGER, BUCHART VARCHAR(4), WERT NUMERIC(12,2), "
        "INFO VARCHAR(255));"
        "CREATE TABLE GLLOG (DATZEIT DATETIME NOT NULL, BNR NUMERIC(10), FUNKTION INTEGER, "
        "INFO VARCHAR(255), NR VARCHAR(255), TABELLE VARCHAR(100), FELD VARCHAR(20));"
        "CREATE INDEX GLLOG_DATZEIT ON GLLOG (DATZEIT);"
        "CREATE TABLE DUAL (DUMMY VARCHAR(1) NOT NULL); INSERT INTO DUAL VALUES ('X')");
    BenchExec(pDb, "begin");
    for (int i = 1; i <= RECORDS; ++i) {
      char aStamp[32];
      std::snprintf(aStamp, sizeof aStamp, "2024-%02d-%02dT%02d:%02d:00.000", 1 + i % 12,
                    1 + i % 28, i % 24, i % 60);
      BenchExec(pDb, "insert into PZBUCHUN values (" + std::to_string(i) + ", " +
                         std::to_string(1000 + i % 500) + ", '" + aStamp + "', " +
                         std::to_string(i % 40) + ", " + std::to_string(i % 16) + ", 'KOMM', " +
                         std::to_string(i * 0.25) + ", 'Buchung " + std::to_string(i) + "')");
    }
    BenchExec(pDb, "commit");
    sqlite3_close(pDb);
    return sPath;
  }();
  return sFile;
}

// Every iteration sets another account, so that every record has a change to write.
int g_iAccount = 1000;

void BM_DeltaResolve(benchmark::State& state) {
  BenchConnectLayer(BenchFile());
  TQRNkbmMemTable& q = SysZeDS->m_qPzbuchun;
  q.SetDeltaLog(true);
  for (auto _ : state) {
    state.PauseTiming();
    q.SqlOpen("select * from PZBUCHUN order by LFD");
    ++g_iAccount;
    for (q.First(); !q.Eof(); q.Next()) {
      q.Edit();
      q.FieldByName("KTONR").SetAsInteger(g_iAccount);
      q.Post();
    }
    state.ResumeTiming();
    GSqlTransactionStart();
    q.ApplyDelta();
    GSqlTransactionCommit();
  }
  state.SetItemsProcessed(state.iterations() * RECORDS);
}

void BM_PlainStatements(benchmark::State& state) {
  BenchFile();
  sqlite3* pDb = nullptr;
  BenchCheck(sqlite3_open(BenchFile().c_str(), &pDb), pDb, "open");
  for (auto _ : state) {
    state.PauseTiming();
    ++g_iAccount;
    std::vector<std::string> aSql;
    aSql.reserve(3 * RECORDS);
    for (int i = 1; i <= RECORDS; ++i) {
      const std::string sLfd = std::to_string(i);
      const std::string sAccount = std::to_string(g_iAccount);
      aSql.push_back("update PZBUCHUN set \"KTONR\"='" + sAccount + "' where \"LFD\"='" + sLfd +
                     "'");
      const std::string sHead =
          "insert into GLLOG(DATZEIT, BNR, FUNKTION, INFO, NR, TABELLE, FELD) values('"
          "2025-03-04T10:11:12.013', '0.000000', '32', '";
      aSql.push_back(sHead + sLfd + " -> Keine Aenderung', '" + sLfd + "', 'PZBUCHUN', 'LFD') ");
      aSql.push_back(sHead + std::to_string(g_iAccount - 1) + " -> " + sAccount + "', '" + sLfd +
                     "', 'PZBUCHUN', 'KTONR') ");
    }
    state.ResumeTiming();
    BenchExec(pDb, "BEGIN IMMEDIATE");
    for (const std::string& sSql : aSql) BenchExec(pDb, sSql);
    BenchExec(pDb, "COMMIT");
  }
  sqlite3_close(pDb);
  state.SetItemsProcessed(state.iterations() * RECORDS);
}

}  // namespace

BENCHMARK(BM_DeltaResolve)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlainStatements)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
