// Real processes on one log: writers across rotations, programs starting at the same time in a
// fresh directory, a program that may not write the Logs directory. The processes are copies of
// this test program: forked writers, and started ones (SysLogChildMain) where a holder of the
// lock or a program's start is what is tested.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <iostream>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "common/Globals.h"
#include "log/SysLog.h"
#include "platform/sys/FileAccess.h"
#include "platform/sys/Files.h"
#include "platform/sys/OsError.h"
#include "platform/text/Text.h"
#include "tests/log/syslog/SysLogTestSupport.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ReadToEnd.h"

namespace {

class CSysLogProcessTest : public TLogDirTest {};

constexpr int64_t ROTATION_SIZE = 8192;
constexpr int MESSAGE_WIDTH = 80;

int64_t RealMicroseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// A writer process: a copy of this one made by fork, which runs fnBody and ends with its
// return value, with iStdin as its standard input (-1: the test's). It opens its own log and
// takes its own locks, as another program would, without the start of a new program, which
// with the sanitizers costs more than the writing itself.
pid_t ForkWriter(const std::function<int()>& fnBody, int iStdin = -1, int iStdinWriteEnd = -1) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (iStdinWriteEnd >= 0) close(iStdinWriteEnd);
    if (iStdin >= 0) dup2(iStdin, STDIN_FILENO);
    RunChildBody(fnBody, -1);
  }
  EXPECT_GT(pid, 0) << "cannot fork a writer";
  return pid;
}

// Writes iLines lines to shared.log of sStartDir, with a clock shared by all writers from iStart
// (microseconds) on.
int RunWriter(const std::string& sStartDir, int iId, int iLines, int64_t iStart) {
  g_sStartDir = sStartDir;
  // One clock for all writers that turns each microsecond into a second: rotations, which follow
  // one another under the lock, get names of their own, in the order in which they happened.
  SetClock(
      [iStart] { return EncodeDate(2024, 3, 5) + double(RealMicroseconds() - iStart) / 86400.0; });
  CSysLog log("shared.log", "W" + std::to_string(iId));
  log.SetRotationSize(ROTATION_SIZE);
  // A longer window than the real 100 ms: a loaded test machine may hold a writer off the CPU
  // while it has the lock, and losing a line to that is not what this test is about.
  SetSleep([](int) { std::this_thread::sleep_for(std::chrono::milliseconds(50)); });
  for (int i = 0; i < iLines; ++i)
    log.Write("Zeile " + std::to_string(i) + " " + std::string(MESSAGE_WIDTH, char('a' + iId)));
  return 0;
}

// --syslog-starter <start dir> <id>: creates its log as a program does at start-up and writes
// one line. Exit code 3 when the Logs directory could not be made.
int RunStarter(char** argv) {
  g_sStartDir = argv[2];
  SetClock(TestNow);
  CRecordedMessages shown;
  CSysLog("race.log", argv[3]).Write("gestartet");
  return shown.PlainTexts().empty() ? 0 : 3;
}

// --syslog-denied <start dir>: as another user than the directory's (when run as root), writes
// one line and prints every text the message box showed, one per line.
int RunDenied(char** argv) {
  if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 4;
  g_sStartDir = argv[2];
  CRecordedMessages shown;
  CSysLog log("a.log", "P");
  SetSleep([](int) {});
  log.Write("eins");
  for (const std::string& s : shown.BoxTexts()) std::cout << s << "\n";
  return 0;
}

// Waits until standard input ends (so that all writers begin together), then writes iLines
// lines to busy.log of sStartDir one after another with the real clock and the real retry
// policy, as a program does.
int RunBusyWriter(const std::string& sStartDir, int iId, int iLines) {
  g_sStartDir = sStartDir;
  SetClock(nullptr);
  SetSleep(nullptr);
  char c;
  while (read(STDIN_FILENO, &c, 1) > 0) {}
  CSysLog log("busy.log", "W" + std::to_string(iId));
  for (int i = 0; i < iLines; ++i) log.Write("Zeile " + std::to_string(i));
  return 0;
}

// --syslog-holder <file> <how>: takes the lock of the file, says so with one byte on standard
// output and then keeps it - "stop": stopped by SIGSTOP; "sleep": asleep until standard input
// ends; "work": running until <file>.release exists.
int RunHolder(char** argv) {
  const std::string sFile = argv[2];
  const std::string sHow = argv[3];
  TRetryPolicy once;
  once.iAttempts = 1;
  TExclusiveFile holder = OpenExclusive(sFile, once);
  if (!holder.IsOpen() || write(STDOUT_FILENO, "r", 1) != 1) return 5;
  if (sHow == "stop") raise(SIGSTOP);
  char c;
  if (sHow == "sleep")
    while (read(STDIN_FILENO, &c, 1) > 0) {}
  if (sHow == "work")
    while (!fs::exists(sFile + ".release")) {}
  return 0;
}

// Waits until the process is in cState ("S": asleep) as the kernel says; false when it was not
// within 10 s.
bool WaitForState(pid_t pid, char cState) {
  for (int i = 0; i < 10000; ++i) {
    if (ProcessState(pid) == cState) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

}  // namespace

int SysLogChildMain(int argc, char** argv) {
  const std::string sWhat = argv[1];
  if (sWhat == "--syslog-holder" && argc == 4) return RunHolder(argv);
  if (sWhat == "--syslog-starter" && argc == 4) return RunStarter(argv);
  if (sWhat == "--syslog-denied" && argc == 3) return RunDenied(argv);
  return 100;
}

// Several processes write one log through several rotations: every line must be found exactly
// once, whole, in the log or one of its rotated copies, and every copy must have been rotated
// at the size, not before and not lines later.
TEST_F(CSysLogProcessTest, WritersShareOneLogAcrossRotations) {
  constexpr int WRITERS = 4;
  constexpr int LINES = 120;
  fs::create_directories(m_Dir / "Logs");  // first, so that no writer moves anything
  const int64_t iStart = RealMicroseconds();
  const std::string sDir = m_Dir.string();
  std::vector<pid_t> vPids;
  for (int iId = 0; iId < WRITERS; ++iId)
    vPids.push_back(ForkWriter([&] { return RunWriter(sDir, iId, LINES, iStart); }));
  for (pid_t pid : vPids) ASSERT_EQ(WaitExitCode(pid), 0);

  EXPECT_EQ(ReadAll(m_Dir / "Logs/shared.log.error"), "") << "a line was lost or a rotation failed";
  const std::regex line(R"(W(\d) \d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d:\d{3} Zeile (\d+) ([a-z]+))");
  std::set<std::pair<int, int>> seen;
  int iRows = 0;
  int iCopies = 0;
  size_t iLongest = 0;
  std::vector<uintmax_t> viCopySizes;
  for (const std::string& sName : Names(m_Dir / "Logs")) {
    if (sName == "shared.log.error") continue;
    ASSERT_EQ(sName.rfind("shared.log", 0), 0u) << sName;
    if (sName != "shared.log") {
      ++iCopies;
      viCopySizes.push_back(fs::file_size(m_Dir / "Logs" / sName));
    }
    std::istringstream in(ReadAll(m_Dir / "Logs" / sName));
    std::string sRow;
    while (std::getline(in, sRow)) {
      ++iRows;
      iLongest = std::max(iLongest, sRow.size() + 1);
      std::smatch m;
      ASSERT_FALSE(sRow.empty() || sRow.back() != '\r') << "line end missing in " << sName;
      sRow.pop_back();
      ASSERT_TRUE(std::regex_match(sRow, m, line)) << "torn row in " << sName << ": " << sRow;
      EXPECT_EQ(m[3].str(), std::string(MESSAGE_WIDTH, char('a' + std::stoi(m[1])))) << sRow;
      EXPECT_TRUE(seen.insert({std::stoi(m[1]), std::stoi(m[2])}).second) << "twice: " << sRow;
    }
  }
  EXPECT_EQ(iRows, WRITERS * LINES);
  EXPECT_EQ(seen.size(), size_t(WRITERS * LINES));
  EXPECT_GE(iCopies, 5);
  for (uintmax_t iSize : viCopySizes) {
    EXPECT_GT(iSize, uintmax_t(ROTATION_SIZE));
    EXPECT_LE(iSize, uintmax_t(ROTATION_SIZE) + iLongest);
  }
}

// Many programs write one log at the same moment, at the real policy (10 attempts, 10 ms
// apart): the lock is busy all the time, but it moves on, so no line may leave the log for the
// error file - every line of every writer is in the log, once.
TEST_F(CSysLogProcessTest, ManyWritersAtOnceLoseNoLineToABusyLock) {
  constexpr int WRITERS = 32;
  constexpr int LINES = 200;
  fs::create_directories(m_Dir / "Logs");
  int aiGo[2];
  ASSERT_EQ(pipe2(aiGo, O_CLOEXEC), 0);
  const std::string sDir = m_Dir.string();
  std::vector<pid_t> vPids;
  for (int iId = 0; iId < WRITERS; ++iId)
    vPids.push_back(ForkWriter([&] { return RunBusyWriter(sDir, iId, LINES); }, aiGo[0], aiGo[1]));
  close(aiGo[0]);
  close(aiGo[1]);  // all of them begin now
  for (pid_t pid : vPids) EXPECT_EQ(WaitExitCode(pid), 0);

  const std::string sError = ReadAll(m_Dir / "Logs/busy.log.error");
  EXPECT_EQ(Count(sError, "\r\n"), 0) << "lines diverted to the error file:\n"
                                      << sError.substr(0, 2000);
  const std::regex line(R"(W(\d+) \d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d:\d{3} Zeile (\d+)\r)");
  std::set<std::pair<int, int>> seen;
  std::istringstream in(ReadAll(m_Dir / "Logs/busy.log"));
  std::string sRow;
  while (std::getline(in, sRow)) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(sRow, m, line)) << "torn row: " << sRow;
    EXPECT_TRUE(seen.insert({std::stoi(m[1]), std::stoi(m[2])}).second) << "twice: " << sRow;
  }
  EXPECT_EQ(seen.size(), size_t(WRITERS * LINES));
}

// Another process holds the lock: at the real policy a holder that gets nowhere - stopped or
// asleep - costs the line after 10 attempts, but one at work (running, however long) only makes
// the writer wait. The writer waits for real; the work ends only after 20 waits, twice the
// attempts that a held lock is given.
TEST_F(CSysLogProcessTest, OnlyAHolderThatGetsNowhereCostsTheLine) {
  struct TCase {
    const char* pszHow;
    bool bWritten;
  };
  for (const TCase& c : std::vector<TCase>{{"stop", false}, {"sleep", false}, {"work", true}}) {
    fs::remove_all(m_Dir / "Logs");
    CSysLog log("held.log", "P");
    int aiIn[2], aiOut[2];
    ASSERT_EQ(pipe2(aiIn, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(aiOut, O_CLOEXEC), 0);
    const pid_t pid = SpawnSelf({"--syslog-holder", log.FileName(), c.pszHow}, aiIn[0], aiOut[1]);
    close(aiIn[0]);
    close(aiOut[1]);
    char cReady = 0;
    ASSERT_EQ(read(aiOut[0], &cReady, 1), 1) << c.pszHow;
    close(aiOut[0]);
    // The holder has the lock now, but on its way to where it keeps it, it still runs (or waits
    // for the CPU): a writer would rightly take it for one at work. The writer starts once the
    // holder has got there.
    int iStatus = 0;
    if (std::string(c.pszHow) == "stop") {
      ASSERT_EQ(waitpid(pid, &iStatus, WUNTRACED), pid);
    } else if (std::string(c.pszHow) == "sleep") {
      ASSERT_TRUE(WaitForState(pid, 'S')) << c.pszHow;
    }
    int iWaits = 0;
    SetSleep([&](int iMilliseconds) {
      if (++iWaits == 20) WriteAll(log.FileName() + ".release", "");
      std::this_thread::sleep_for(std::chrono::milliseconds(iMilliseconds));
    });
    const std::string sLine = log.Write("eins");
    SetSleep(nullptr);
    close(aiIn[1]);
    kill(pid, SIGKILL);
    WaitExitCode(pid);
    EXPECT_EQ(ReadAll(log.FileName()), c.bWritten ? sLine + "\r\n" : "") << c.pszHow;
    EXPECT_EQ(Count(ReadAll(log.FileName() + ".error"), "\r\n"), c.bWritten ? 0 : 1) << c.pszHow;
    if (c.bWritten) {
      EXPECT_GE(iWaits, 20) << c.pszHow;
    } else {
      EXPECT_EQ(iWaits, 9) << c.pszHow;
    }
  }
}

// Two programs start in a fresh directory, and the other one creates the Logs directory between
// this one's look and its own attempt to create it: this one must use the directory as well,
// not show that it could not be made and write its log beside it.
TEST_F(CSysLogProcessTest, ProgramThatLosesTheRaceForTheLogsDirectoryUsesIt) {
  WriteAll(m_Dir / "old.log", "alt");
  g_fnSysLogBeforeCreateDir = [&] {
    EXPECT_EQ(WaitExitCode(SpawnSelf({"--syslog-starter", m_Dir.string(), "B"})), 0);
  };
  CSysLog log("race.log", "A");
  g_fnSysLogBeforeCreateDir = nullptr;
  log.Write("gestartet");
  EXPECT_TRUE(m_Shown.PlainTexts().empty());
  EXPECT_EQ(log.FileName(), (m_Dir / "Logs/race.log").string());
  EXPECT_EQ(ReadAll(m_Dir / "Logs/race.log"),
            "B 05.03.2024 14:07:09:045 gestartet\r\nA 05.03.2024 14:07:09:045 gestartet\r\n");
  EXPECT_EQ(ReadAll(m_Dir / "Logs/old.log"), "alt") << "gathered by the program that made it";
  EXPECT_EQ(Names(m_Dir), std::vector<std::string>{"Logs"});
}

// A program that may not write the Logs directory says which file it could not open.
TEST_F(CSysLogProcessTest, ReportOfAnUnwritableLogsDirectoryNamesTheFile) {
  fs::permissions(m_Dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
  fs::create_directory(m_Dir / "Logs");
  fs::permissions(m_Dir / "Logs", fs::perms::owner_read | fs::perms::owner_exec |
                                      fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
  int aiOut[2];
  ASSERT_EQ(pipe2(aiOut, O_CLOEXEC), 0);
  const pid_t pid = SpawnSelf({"--syslog-denied", m_Dir.string()}, -1, aiOut[1]);
  close(aiOut[1]);
  const std::string sShown = ReadToEnd(aiOut[0]);
  ASSERT_EQ(WaitExitCode(pid), 0);
  const std::string sReport = "Windows-Fehlermeldung: " + OsErrorText(EACCES) +
                              ", Datei: " + (m_Dir / "Logs/a.log").string() + "\n";
  EXPECT_EQ(sShown, sReport);
  EXPECT_FALSE(fs::exists(m_Dir / "Logs/a.log"));
}
