// CSysLog::Write against the cheapest way to append the same lines to a file in the Logs
// directory: open, append, close. The log does more per line (time stamp, exclusive lock, a
// look whether the name still points at its file, a size check, rotation above 2 MiB), so the
// ratio of the two shows what that costs. Every run of a benchmark (each repetition) writes
// into a new, empty directory, so the file sizes at its start are equal. A third loop adds only the
// lock, to tell the cost of sharing from the cost of the log.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/Globals.h"
#include "log/SysLog.h"

namespace fs = std::filesystem;

namespace {

const std::string MESSAGE = "Verbindung zur Datenbank hergestellt, Benutzer SYSDBA";

// A fresh directory per run, removed afterwards; it is also the start directory.
class TBenchDir {
public:
  TBenchDir() {
    char acTemplate[] = "/tmp/velqor-bench-XXXXXX";
    m_Dir = mkdtemp(acTemplate);
    g_sStartDir = m_Dir.string();
  }
  ~TBenchDir() {
    std::error_code ec;
    fs::remove_all(m_Dir, ec);
  }
  const fs::path& Dir() const { return m_Dir; }

private:
  fs::path m_Dir;
};

void BM_SysLogWrite(benchmark::State& state) {
  TBenchDir dir;
  CSysLog log("bench.log", "BENCH");
  for (auto _ : state) benchmark::DoNotOptimize(log.Write(MESSAGE));
}
BENCHMARK(BM_SysLogWrite);

// Open, (lock,) append, close: a line of the same length as the log's, with the same line end.
void AppendLoop(benchmark::State& state, bool bLock) {
  TBenchDir dir;
  fs::create_directory(dir.Dir() / "Logs");  // where the log writes, at the same depth
  const std::string sPath = (dir.Dir() / "Logs/plain.log").string();
  const std::string sLine = "BENCH 05.03.2024 14:07:09:045 " + MESSAGE + "\r\n";
  for (auto _ : state) {
    const int iFd = open(sPath.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644);
    if (bLock) flock(iFd, LOCK_EX);
    benchmark::DoNotOptimize(write(iFd, sLine.data(), sLine.size()));
    close(iFd);
  }
}

void BM_PlainOpenAppendClose(benchmark::State& state) { AppendLoop(state, false); }
BENCHMARK(BM_PlainOpenAppendClose);

// The plain loop plus the exclusive lock that sharing a file between processes needs: the
// least any correct writer of a shared log has to do.
void BM_LockedOpenAppendClose(benchmark::State& state) { AppendLoop(state, true); }
BENCHMARK(BM_LockedOpenAppendClose);

}  // namespace

BENCHMARK_MAIN();
