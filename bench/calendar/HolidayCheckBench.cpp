// The console's holiday check (key f) with nothing to write, by the number of regions: every
// region wants a calendar and already has its three years, so the run is the region list and
// one count per region-year. The cost per region must not grow with the regions.
//   BM_HolidayCheckNothingToWrite/10000, /1000   (run in this order: the file shrinks)
// Run the Release build: build-bench/bin/bench_calendar

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/support/SqliteBench.h"
#include "calendar/HolidayCalendar.h"
#include "calendar/Holidays.h"
#include "common/Host.h"
#include "platform/datetime/DateTime.h"

namespace {

constexpr int MOST_REGIONS = 10000;

std::string RegionCode(int i) {
  char aCode[16];
  std::snprintf(aCode, sizeof aCode, "R%05d", i);
  return aCode;
}

// The file with MOST_REGIONS regions and their holidays of the three years the check looks at,
// made once per run from the schema the programs use.
const std::string& BenchFile() {
  static TBenchDir benchDir("calendar");
  static const std::string sFile = [] {
    const std::string sPath = (benchDir.dir / "calendar.db").string();
    sqlite3* pDb = nullptr;
    BenchCheck(sqlite3_open(sPath.c_str(), &pDb), pDb, "open");
    std::ifstream schema(VELQOR_SOURCE_DIR "/schema/sqlite.sql");
    std::stringstream ss;
    ss << schema.rdbuf();
    BenchExec(pDb, ss.str());
    BenchExec(pDb, "PRAGMA journal_mode=WAL");
    BenchExec(pDb, "begin");
    sqlite3_stmt* pRegion = nullptr;
    sqlite3_stmt* pHoliday = nullptr;
    BenchCheck(
        sqlite3_prepare_v2(pDb, "insert into PZBUNDES values (?, ?, '1')", -1, &pRegion, nullptr),
        pDb, "prepare");
    BenchCheck(
        sqlite3_prepare_v2(pDb, "insert into PZKALEND values (?, ?, ?, ?)", -1, &pHoliday, nullptr),
        pDb, "prepare");
    const int iYear = GYearOf(Date());
    for (int i = 1; i <= MOST_REGIONS; ++i) {
      const std::string sCode = RegionCode(i);
      sqlite3_bind_text(pRegion, 1, sCode.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(pRegion, 2, ("Region " + sCode).c_str(), -1, SQLITE_TRANSIENT);
      BenchCheck(sqlite3_step(pRegion), pDb, "region");
      sqlite3_reset(pRegion);
      for (int iOffset = -1; iOffset <= 1; ++iOffset) {
        // The base German set, as every unknown code gets it.
        for (const THoliday& holiday : GHolidayList(iYear + iOffset, sCode)) {
          int iY, iM, iD;
          DecodeDate(holiday.dDate, iY, iM, iD);
          char aDate[32];
          std::snprintf(aDate, sizeof aDate, "%04d-%02d-%02dT00:00:00.000", iY, iM, iD);
          sqlite3_bind_text(pHoliday, 1, aDate, -1, SQLITE_TRANSIENT);
          sqlite3_bind_text(pHoliday, 2, sCode.c_str(), -1, SQLITE_TRANSIENT);
          sqlite3_bind_text(pHoliday, 3, holiday.sDayType.c_str(), -1, SQLITE_TRANSIENT);
          sqlite3_bind_text(pHoliday, 4, holiday.sName.c_str(), -1, SQLITE_TRANSIENT);
          BenchCheck(sqlite3_step(pHoliday), pDb, "holiday");
          sqlite3_reset(pHoliday);
        }
      }
    }
    sqlite3_finalize(pRegion);
    sqlite3_finalize(pHoliday);
    BenchExec(pDb, "commit");
    sqlite3_close(pDb);
    return sPath;
  }();
  return sFile;
}

// Leaves the first iRegions regions and their holidays in the file.
void KeepRegions(int iRegions) {
  sqlite3* pDb = nullptr;
  BenchCheck(sqlite3_open(BenchFile().c_str(), &pDb), pDb, "open");
  const std::string sLast = "'" + RegionCode(iRegions) + "'";
  BenchExec(pDb, "delete from PZKALEND where BUNDESLAND > " + sLast +
                     "; delete from PZBUNDES where BUNDESLAND > " + sLast);
  sqlite3_close(pDb);
}

void BM_HolidayCheckNothingToWrite(benchmark::State& state) {
  const int iRegions = static_cast<int>(state.range(0));
  KeepRegions(iRegions);
  BenchConnectLayer(BenchFile());
  int iUnwritten = 0;
  for (auto _ : state) {
    int iWritten = 0;
    iUnwritten += SysFeiertageCheck(true, &iWritten);
    if (iWritten != 0) state.SkipWithError("the check wrote rows: the file is not complete");
  }
  if (iUnwritten != 0) state.SkipWithError("holidays not written");
  state.counters["regions"] = iRegions;
  state.counters["per_region"] =
      benchmark::Counter(static_cast<double>(iRegions) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HolidayCheckNothingToWrite)
    ->Arg(MOST_REGIONS)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
