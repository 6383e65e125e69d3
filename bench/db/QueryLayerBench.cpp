// GSqlOpen and GSqlExec against the same work done with plain sqlite3 calls on the same file:
//   BM_GSqlOpen / BM_PlainSelect   100,000 rows x 10 columns into a memory table, or into a
//                                  vector of values; counters give the memory per row of the
//                                  table and of the vector (heap in use, mallinfo2) and the
//                                  raw values (8 bytes a number, the bytes of a text)
//   BM_GSqlExec / BM_PlainInsert   10,000 single-row inserts, each in its own transaction
// Run the Release build: build-bench/bin/bench_db

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "bench/support/SqliteBench.h"
#include "common/Globals.h"
#include "db/DataModules.h"
#include "db/DbConnect.h"
#include "db/DbMessages.h"
#include "db/SqlLayer.h"
#include "platform/dataset/MemTable.h"

namespace {

constexpr int ROWS = 100000;
constexpr int INSERTS = 10000;
const char* const SELECT_SQL =
    "select LFD, PNR, DATZEIT, KTONR, TNR, BUCHART, WERT, INFO, FLAG, BEZ from BENCH order by LFD";

// The database file, made once per run: a table of 100,000 rows of ten columns and an empty
// table for the inserts.
const std::string& BenchFile() {
  static TBenchDir benchDir("db");
  static const std::string sFile = [] {
    const std::string sPath = (benchDir.dir / "bench.db").string();
    sqlite3* pDb = nullptr;
    BenchCheck(sqlite3_open(sPath.c_str(), &pDb), pDb, "open");
    BenchExec(pDb, "PRAGMA journal_mode=WAL");
    BenchExec(
        pDb,
        "create table BENCH (LFD INTEGER PRIMARY KEY, PNR INTEGER, DATZEIT DATETIME, KTONR INTEGER, "
        "TNR INTEGER, BUCHART VARCHAR(4), WERT DOUBLE, INFO VARCHAR(40), FLAG CHAR(1), BEZ VARCHAR(20))");
    BenchExec(pDb, "create table DUAL (DUMMY VARCHAR(1)); insert into DUAL values ('X')");
    BenchExec(pDb, "begin");
    sqlite3_stmt* pStmt = nullptr;
    BenchCheck(sqlite3_prepare_v2(pDb, "insert into BENCH values (?,?,?,?,?,?,?,?,?,?)", -1, &pStmt,
                                  nullptr),
               pDb, "prepare");
    for (int i = 1; i <= ROWS; ++i) {
      char aStamp[32];
      std::snprintf(aStamp, sizeof aStamp, "2024-%02d-%02dT%02d:%02d:00.000", 1 + i % 12,
                    1 + i % 28, i % 24, i % 60);
      const std::string sInfo = "Buchung Nummer " + std::to_string(i) + " am Terminal";
      sqlite3_bind_int(pStmt, 1, i);
      sqlite3_bind_int(pStmt, 2, 1000 + i % 500);
      sqlite3_bind_text(pStmt, 3, aStamp, -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(pStmt, 4, i % 40);
      sqlite3_bind_int(pStmt, 5, i % 16);
      sqlite3_bind_text(pStmt, 6, i % 2 ? "KOMM" : "GEHT", -1, SQLITE_STATIC);
      sqlite3_bind_double(pStmt, 7, i * 0.25);
      sqlite3_bind_text(pStmt, 8, sInfo.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(pStmt, 9, i % 3 ? "0" : "1", -1, SQLITE_STATIC);
      sqlite3_bind_text(pStmt, 10, "Werk Nord", -1, SQLITE_STATIC);
      BenchCheck(sqlite3_step(pStmt), pDb, "insert");
      sqlite3_reset(pStmt);
    }
    sqlite3_finalize(pStmt);
    BenchExec(pDb, "commit");
    sqlite3_close(pDb);
    return sPath;
  }();
  return sFile;
}

// Heap in use, large blocks (which malloc maps on their own) included.
size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

using TValue = std::variant<std::monostate, int64_t, double, std::string>;

void BM_GSqlOpen(benchmark::State& state) {
  BenchConnectLayer(BenchFile());
  size_t iTableBytes = 0;
  for (auto _ : state) {
    TMemTable table;
    const size_t iBefore = HeapInUse();
    GSqlOpen(&table, SELECT_SQL);
    iTableBytes = HeapInUse() - iBefore;
    if (table.RecordCount() != ROWS) state.SkipWithError("wrong row count");
    benchmark::DoNotOptimize(table);
  }
  state.counters["bytes_per_row"] = static_cast<double>(iTableBytes) / ROWS;
  state.SetItemsProcessed(state.iterations() * ROWS);
}

void BM_PlainSelect(benchmark::State& state) {
  sqlite3* pDb = nullptr;
  BenchCheck(sqlite3_open(BenchFile().c_str(), &pDb), pDb, "open");
  size_t iVectorBytes = 0, iRawBytes = 0;
  for (auto _ : state) {
    const size_t iBefore = HeapInUse();
    std::vector<TValue> aValues;
    aValues.reserve(static_cast<size_t>(ROWS) * 10);  // the strongest plain loop: no regrowth
    size_t iRaw = 0;
    sqlite3_stmt* pStmt = nullptr;
    BenchCheck(sqlite3_prepare_v2(pDb, SELECT_SQL, -1, &pStmt, nullptr), pDb, "prepare");
    const int iColumns = sqlite3_column_count(pStmt);
    while (sqlite3_step(pStmt) == SQLITE_ROW) {
      for (int i = 0; i < iColumns; ++i) {
        switch (sqlite3_column_type(pStmt, i)) {
          case SQLITE_INTEGER:
            aValues.emplace_back(static_cast<int64_t>(sqlite3_column_int64(pStmt, i)));
            iRaw += 8;
            break;
          case SQLITE_FLOAT:
            aValues.emplace_back(sqlite3_column_double(pStmt, i));
            iRaw += 8;
            break;
          case SQLITE_TEXT: {
            const int iLength = sqlite3_column_bytes(pStmt, i);
            aValues.emplace_back(
                std::string(reinterpret_cast<const char*>(sqlite3_column_text(pStmt, i)), iLength));
            iRaw += iLength;
            break;
          }
          default: aValues.emplace_back();
        }
      }
    }
    sqlite3_finalize(pStmt);
    iVectorBytes = HeapInUse() - iBefore;
    iRawBytes = iRaw;
    if (aValues.size() != static_cast<size_t>(ROWS) * 10) state.SkipWithError("wrong value count");
    benchmark::DoNotOptimize(aValues);
  }
  sqlite3_close(pDb);
  state.counters["bytes_per_row"] = static_cast<double>(iVectorBytes) / ROWS;
  state.counters["raw_bytes_per_row"] = static_cast<double>(iRawBytes) / ROWS;
  state.SetItemsProcessed(state.iterations() * ROWS);
}

std::string InsertText(int i) {
  return "insert into INS (NR, BEZ, DATUM) values ('" + std::to_string(i) +
         "', 'Gruendonnerstag', '2024-03-28T00:00:00.000')";
}

// Every iteration of the insert benchmarks writes into a database file of its own, made while
// the timer stands still, so that neither the order of the runs nor what earlier runs left in
// a file (its size, its WAL) decides the comparison. The file is removed once the next one is
// in use.
class TInsertFiles {
public:
  std::string Next() {
    static TBenchDir s_Dir("db-insert");
    Remove();
    m_sFile = (s_Dir.dir / ("insert-" + std::to_string(++m_iCount) + ".db")).string();
    sqlite3* pDb = nullptr;
    BenchCheck(sqlite3_open(m_sFile.c_str(), &pDb), pDb, "open");
    BenchExec(pDb, "PRAGMA journal_mode=WAL");
    BenchExec(pDb, "create table INS (NR INTEGER, BEZ VARCHAR(20), DATUM DATETIME)");
    BenchExec(pDb, "create table DUAL (DUMMY VARCHAR(1)); insert into DUAL values ('X')");
    sqlite3_close(pDb);
    return m_sFile;
  }
  ~TInsertFiles() { Remove(); }

private:
  void Remove() {
    if (m_sFile.empty()) return;
    for (const char* pszSuffix : {"", "-wal", "-shm"}) std::remove((m_sFile + pszSuffix).c_str());
  }
  std::string m_sFile;
  int m_iCount = 0;
};

void BM_GSqlExec(benchmark::State& state) {
  TInsertFiles files;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string sFile = files.Next();
    BenchConnectLayer(sFile);  // the layer's connection moves to the new file
    state.ResumeTiming();
    for (int i = 1; i <= INSERTS; ++i)
      if (GSqlExec(InsertText(i)) != 1) state.SkipWithError("insert failed");
  }
  // back to the select file before this iteration's file is removed
  BenchConnectLayer(BenchFile());
  state.SetItemsProcessed(state.iterations() * INSERTS);
}

void BM_PlainInsert(benchmark::State& state) {
  TInsertFiles files;
  for (auto _ : state) {
    state.PauseTiming();
    sqlite3* pDb = nullptr;
    BenchCheck(sqlite3_open(files.Next().c_str(), &pDb), pDb, "open");
    state.ResumeTiming();
    for (int i = 1; i <= INSERTS; ++i) {
      // The same transaction form as the embedded client's.
      BenchExec(pDb, "BEGIN IMMEDIATE");
      BenchExec(pDb, InsertText(i));
      BenchExec(pDb, "COMMIT");
    }
    state.PauseTiming();
    sqlite3_close(pDb);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * INSERTS);
}

}  // namespace

BENCHMARK(BM_GSqlOpen)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PlainSelect)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_GSqlExec)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlainInsert)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
