// The console with standard streams that a caller closed or broke: closed descriptors must not
// be taken by the program's own files, and an output that cannot be written must neither stop
// the holiday check nor pass unnoticed.

#include "tests/console/ConsoleFixture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <regex>
#include <sstream>

#include "platform/datetime/DateTime.h"
#include "platform/sys/OsError.h"

namespace {

class CConsoleStreamsTest : public CConsoleTest {
protected:
  // Every line of every file in Logs is a log line ("prefix dd.mm.yyyy hh:nn:ss:zzz text" with
  // CR LF): the console's own text or a drawn message box in a log is a descriptor taken over.
  void ExpectOnlyLogLines(const std::string& sCase) const;
};

// What the caller did to the standard descriptors before the program starts.
void CloseStdin() { ::close(STDIN_FILENO); }
void CloseStdout() { ::close(STDOUT_FILENO); }
void CloseStderr() { ::close(STDERR_FILENO); }
void CloseAll() {
  for (int iFd = 0; iFd <= 2; ++iFd) ::close(iFd);
}
// A pipe whose reader has gone, with SIGPIPE as a shell leaves it.
void StdoutToDeadPipe() {
  int aiPipe[2];
  if (::pipe(aiPipe) != 0) ::_exit(125);
  ::close(aiPipe[0]);
  ::dup2(aiPipe[1], STDOUT_FILENO);
  ::close(aiPipe[1]);
  ::signal(SIGPIPE, SIG_DFL);
}
void ToDevFull(int iFd) {
  const int iFull = ::open("/dev/full", O_WRONLY);
  if (iFull < 0) ::_exit(125);
  ::dup2(iFull, iFd);
  ::close(iFull);
}
void StdoutToDevFull() { ToDevFull(STDOUT_FILENO); }
void StderrToDevFull() { ToDevFull(STDERR_FILENO); }

const char* const UNREACHABLE_INI =
    "[db]\r\nclient=sqlite\r\ntype=MSSQL\r\nmssqldatabase=missing.db\r\nuser=velqor\r\n";
// Without a database type the settings ask for it on standard error (and, at the end of input,
// take the default): a run with a text on standard error that succeeds.
const char* const ASKING_INI = "[db]\r\nclient=sqlite\r\nmssqldatabase=demo.db\r\nuser=velqor\r\n";

void CConsoleStreamsTest::ExpectOnlyLogLines(const std::string& sCase) const {
  if (!std::filesystem::exists(Path("Logs"))) return;
  const std::regex line(R"([^\r\n]* \d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d:\d{3} [^\r\n]*)");
  for (const auto& entry : std::filesystem::directory_iterator(Path("Logs"))) {
    const std::string sName = entry.path().filename().string();
    const std::string sText = ReadFile("Logs/" + sName);
    size_t iStart = 0;
    while (iStart < sText.size()) {
      const size_t iEnd = sText.find("\r\n", iStart);
      const std::string sLine =
          sText.substr(iStart, iEnd == std::string::npos ? std::string::npos : iEnd - iStart);
      EXPECT_TRUE(iEnd != std::string::npos && std::regex_match(sLine, line))
          << sCase << ": not a log line in " << sName << ": " << sLine;
      if (iEnd == std::string::npos) break;
      iStart = iEnd + 2;
    }
  }
}

TEST_F(CConsoleStreamsTest, ClosedStandardStreamsAreNotTakenByTheProgramsFiles) {
  struct TCase {
    const char* pszName;
    void (*fnRedirect)();
    const char* pszIni;  // nullptr: the working one
    std::vector<std::string> aArgs;
    int iExitCode;
    bool bCalendar;
  };
  const std::vector<TCase> aCases = {
      {"stdin closed", CloseStdin, nullptr, {"--run", "f"}, 0, true},
      {"stdin closed, at the keyboard", CloseStdin, nullptr, {}, 0, false},
      {"stdout closed", CloseStdout, nullptr, {"--run", "f"}, 0, true},
      {"stderr closed, asked for the type", CloseStderr, ASKING_INI, {"--run", "f"}, 0, true},
      // The failed connection logs its error first, then prints the user name.
      {"stdout closed, no database", CloseStdout, UNREACHABLE_INI, {"--run", "f"}, 2, false},
      // The error is logged first, then drawn in a box on standard error.
      {"stderr closed, no database", CloseStderr, UNREACHABLE_INI, {"--run", "f"}, 2, false},
      {"all closed, no database", CloseAll, UNREACHABLE_INI, {"--run", "f"}, 2, false},
  };
  for (const TCase& c : aCases) {
    std::filesystem::remove_all(Path("Logs"));
    Sql("delete from PZKALEND");
    if (c.pszIni != nullptr) WriteFile("qalmo.ini", c.pszIni);
    const TRunResult run =
        RunProgramWith(c.fnRedirect, BinPath("dedudor"), c.aArgs, m_pDir->Path(), "");
    EXPECT_EQ(run.iExitCode, c.iExitCode) << c.pszName << run.sStderr;
    if (c.bCalendar) {
      ExpectCompleteCalendar(YearOf(Date()));
    } else {
      EXPECT_EQ(Scalar("select count(*) from PZKALEND"), "0") << c.pszName;
    }
    ExpectOnlyLogLines(c.pszName);
    if (c.fnRedirect == CloseStdin && c.aArgs.empty()) {
      EXPECT_EQ(run.sStdout,
                std::string(BANNER) + MENU + "Keine Funktion ausgewaehlt, Ende.\r\n" + PRESS_KEY);
    }
    WriteQalmoIni();
  }
}

// An output that cannot be written does not stop the holiday check; the run ends with exit
// code 1 and says which output failed, on the other stream and in the messages log.
TEST_F(CConsoleStreamsTest, FailingOutputNeitherStopsTheWorkNorPassesUnnoticed) {
  struct TCase {
    const char* pszName;
    void (*fnRedirect)();
    const char* pszIni;
    const char* pszStream;
    int iError;
  };
  const std::vector<TCase> aCases = {
      {"stdout a pipe without reader", StdoutToDeadPipe, nullptr, "die Standardausgabe", EPIPE},
      {"stdout /dev/full", StdoutToDevFull, nullptr, "die Standardausgabe", ENOSPC},
      {"stderr /dev/full", StderrToDevFull, ASKING_INI, "die Standardfehlerausgabe", ENOSPC},
  };
  for (const TCase& c : aCases) {
    std::filesystem::remove_all(Path("Logs"));
    Sql("delete from PZKALEND");
    if (c.pszIni != nullptr) WriteFile("qalmo.ini", c.pszIni);
    const TRunResult run =
        RunProgramWith(c.fnRedirect, BinPath("dedudor"), {"--run", "f"}, m_pDir->Path(), "");
    EXPECT_EQ(run.iExitCode, 1) << c.pszName << run.sStderr;
    ExpectCompleteCalendar(YearOf(Date()));
    const std::string sText = std::string("DeduDor: Die Ausgabe auf ") + c.pszStream +
                              " konnte nicht geschrieben werden (" + OsErrorText(c.iError) +
                              "); die Arbeit des Programms ist davon nicht betroffen.";
    const std::string sLog = ReadFile("Logs/DeduDorMessages.log");
    EXPECT_NE(sLog.find(sText + "\r\n"), std::string::npos) << c.pszName << ": " << sLog;
    if (c.fnRedirect != StderrToDevFull) {
      EXPECT_NE(run.sStderr.find("Standardausgabe"), std::string::npos) << c.pszName;
    } else {
      EXPECT_EQ(run.sStdout, std::string(BANNER) + MENU + CHECK_DONE) << c.pszName;
    }
    ExpectOnlyLogLines(c.pszName);
    WriteQalmoIni();
  }
}

}  // namespace
