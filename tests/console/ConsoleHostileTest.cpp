// The console where an unlucky or malicious administrator leaves it: FIFOs under the names of
// its files, and a run as root in the working directory of the service user.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "tests/console/ConsoleFixture.h"
#include "tests/support/OtherUser.h"

namespace {

namespace fs = std::filesystem;

using CConsoleHostileTest = CConsoleTest;

// Long enough for a run of the check; a run that hangs is killed after it and fails.
constexpr int TIME_LIMIT_SECONDS = 90;

// A FIFO under the name of the settings file, the messages log, its error file or
// Terminate.log: the run reports what it can and ends with its documented code; it never
// waits for a reader or writer that does not come. Before, every one of them hung the run.
TEST_F(CConsoleHostileTest, AFifoUnderTheNameOfAFileHangsNothing) {
  struct TCase {
    const char* pszFifo;
    TEnvironment env;
    int iExitCode;
    const char* pszStdout;
  };
  const TCase aCases[] = {
      {"qalmo.ini", {}, 1, "qalmo.ini' kann nicht gelesen werden (keine gewöhnliche Datei"},
      {"Logs/DeduDorMessages.log", {}, 0, "Feiertagskalender Ueberpruefung fertig."},
      {"Logs/DeduDorMessages.log.error", {}, 0, "Feiertagskalender Ueberpruefung fertig."},
      {"Terminate.log", {{"VELQOR_SQL_FAIL_AFTER", "20"}}, 2, "Velqor Test-Applikation"},
  };
  for (const TCase& c : aCases) {
    SCOPED_TRACE(c.pszFifo);
    fs::remove_all(Path("Logs"));
    fs::create_directory(Path("Logs"));
    WriteQalmoIni();
    fs::remove(Path(c.pszFifo));
    ASSERT_EQ(mkfifo(Path(c.pszFifo).c_str(), 0644), 0);
    const TRunResult run = RunProgram(BinPath("dedudor"), {"--run", "f"}, m_pDir->Path(), "", c.env,
                                      true, TIME_LIMIT_SECONDS);
    EXPECT_EQ(run.iExitCode, c.iExitCode) << "-1: hung\n" << run.sStdout << run.sStderr;
    EXPECT_NE(run.sStdout.find(c.pszStdout), std::string::npos) << run.sStdout;
    fs::remove(Path(c.pszFifo));
  }
}

// Every entry below the directory, with its owner "uid:gid" where it is not sOwner.
std::vector<std::string> NotOwnedBy(const std::string& sDir, const std::string& sOwner) {
  std::vector<std::string> aOthers;
  for (const auto& entry : fs::recursive_directory_iterator(sDir))
    if (OwnerOf(entry.path().string()) != sOwner)
      aOthers.push_back(entry.path().string() + " " + OwnerOf(entry.path().string()));
  return aOthers;
}

// An administrator tries the service by hand as root in the service user's directory, and the
// run rewrites qalmo.ini (it asks for the missing type) and creates the Logs folder. Afterwards
// everything there is still the service user's, with qalmo.ini's mode, and the service user's
// next run works. Before, qalmo.ini became root:root 0600 and the Logs folder root's, and the
// service user's run ended with exit code 1.
TEST_F(CConsoleHostileTest, ARunAsRootLeavesTheServiceUsersFilesToIt) {
  if (!RunningAsRoot()) GTEST_SKIP() << "needs root and another user";
  WriteFile("qalmo.ini", "[db]\r\nclient=sqlite\r\nmssqldatabase=demo.db\r\nuser=velqor\r\n");
  chmod(Path("qalmo.ini").c_str(), 0640);
  chmod(m_pDir->Path().c_str(), 0750);
  ASSERT_TRUE(GiveToOtherUser(m_pDir->Path()));
  for (const auto& entry : fs::recursive_directory_iterator(m_pDir->Path()))
    ASSERT_TRUE(GiveToOtherUser(entry.path().string()));

  const TRunResult asRoot = RunProgram(BinPath("dedudor"), {"--run", "f"}, m_pDir->Path(), "", {},
                                       true, TIME_LIMIT_SECONDS);
  ASSERT_EQ(asRoot.iExitCode, 0) << asRoot.sStdout << asRoot.sStderr;
  EXPECT_NE(ReadFile("qalmo.ini").find("type=MSSQL\r\n"), std::string::npos)
      << "the test needs a rewrite";
  EXPECT_TRUE(fs::is_directory(Path("Logs")));
  EXPECT_EQ(NotOwnedBy(m_pDir->Path(), "65534:65534"), std::vector<std::string>{});
  struct stat st {};
  stat(Path("qalmo.ini").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);

  Sql("delete from PZKALEND");
  const TRunResult asUser = RunProgram(
      "/usr/bin/setpriv",
      {"--reuid=65534", "--regid=65534", "--clear-groups", BinPath("dedudor"), "--run", "f"},
      m_pDir->Path(), "", {}, true, TIME_LIMIT_SECONDS);
  EXPECT_EQ(asUser.iExitCode, 0) << asUser.sStdout << asUser.sStderr;
  EXPECT_NE(asUser.sStdout.find("Feiertagskalender Ueberpruefung fertig."), std::string::npos)
      << asUser.sStdout;
  EXPECT_EQ(NotOwnedBy(m_pDir->Path(), "65534:65534"), std::vector<std::string>{});
}

}  // namespace
