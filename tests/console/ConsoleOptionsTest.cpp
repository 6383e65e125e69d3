// The command lines of the programs: dedudor --run f as a scheduler starts it, the usage for
// command lines a program cannot use, and --help and --version of every program.

#include "tests/console/ConsoleFixture.h"

#include <filesystem>

#include "common/ProgramOptions.h"
#include "platform/datetime/DateTime.h"

namespace {

using CConsoleOptionsTest = CConsoleTest;

// A shell runs dedudor and then reads what is left of the shared standard input, so a key that
// dedudor took would be missing from "left=".
const char* const RUN_THEN_SHOW_REST = "\"$0\" --run f; echo \"rc=$?\"; printf 'left='; cat";

TEST_F(CConsoleOptionsTest, RunFChecksTheCalendarWithoutReadingAKey) {
  const TRunResult run =
      RunProgram("/bin/sh", {"-c", RUN_THEN_SHOW_REST, BinPath("dedudor")}, m_pDir->Path(), "xq");
  EXPECT_EQ(run.iExitCode, 0) << run.sStderr;
  // The interactive texts, without the prompt for a final key that nobody would press.
  EXPECT_EQ(run.sStdout, std::string(BANNER) + MENU + CHECK_DONE + "rc=0\nleft=xq");
  ExpectCompleteCalendar(YearOf(Date()));

  // Messages on standard error are those of the interactive run on the same database.
  Sql("delete from PZKALEND");
  const TRunResult keyed = RunConsole("f");
  EXPECT_EQ(keyed.iExitCode, 0);
  EXPECT_EQ(keyed.sStderr, run.sStderr);
}

TEST_F(CConsoleOptionsTest, RunFKeepsTheExitCodeOfAnError) {
  // The same handled error as at the keyboard: an error in the menu, exit code 1.
  const TRunResult run = RunProgram(BinPath("dedudor"), {"--run", "f"}, m_pDir->Path(), "",
                                    {{"VELQOR_FAIL_AT_STEP", "17"}}, true);
  const TRunResult keyed = RunConsole("f", {{"VELQOR_FAIL_AT_STEP", "17"}});
  EXPECT_EQ(run.iExitCode, 1) << run.sStdout << run.sStderr;
  EXPECT_EQ(keyed.iExitCode, 1);
  EXPECT_NE(run.sStdout.find(" in Bereich 16<br"), std::string::npos) << run.sStdout;
}

TEST_F(CConsoleOptionsTest, CommandLinesItCannotUseGiveTheUsageAndExitCode2) {
  const std::vector<std::vector<std::string>> aCases = {
      {"--run"},           {"--run", "x"}, {"--run", "ff"}, {"--run", ""},
      {"--run", "f", "f"}, {"f"},          {"-x"}};
  for (const std::vector<std::string>& aArgs : aCases) {
    const std::string sName =
        aArgs.empty() ? "" : aArgs[0] + (aArgs.size() > 1 ? " " + aArgs[1] : "");
    const TRunResult run = RunProgram(BinPath("dedudor"), aArgs, m_pDir->Path(), "f");
    EXPECT_EQ(run.iExitCode, 2) << sName;
    EXPECT_EQ(run.sStdout, "") << sName;
    EXPECT_NE(run.sStderr.find("usage: dedudor [--run f]\n"), std::string::npos)
        << sName << run.sStderr;
  }
  EXPECT_EQ(Scalar("select count(*) from PZKALEND"), "0");
}

TEST_F(CConsoleOptionsTest, EveryProgramAnswersHelpAndVersion) {
  for (const char* pszProgram : {"dedudor", "dbinit", "demoshow", "holidays"}) {
    const std::string sProgram = pszProgram;
    const TRunResult help = RunProgram(BinPath(sProgram), {"--help"}, m_pDir->Path(), "");
    EXPECT_EQ(help.iExitCode, 0) << sProgram;
    EXPECT_EQ(help.sStdout.rfind("Usage: " + sProgram + " ", 0), 0u) << help.sStdout;
    EXPECT_NE(help.sStdout.find("\n  --version    show the version and end\n"), std::string::npos)
        << sProgram;
    EXPECT_EQ(help.sStderr, "") << sProgram;
    const TRunResult version = RunProgram(BinPath(sProgram), {"--version"}, m_pDir->Path(), "");
    EXPECT_EQ(version.iExitCode, 0) << sProgram;
    EXPECT_EQ(version.sStdout, sProgram + " (Velqor) " + GProductVersion() + "\n");
  }
  // After "--" the word is an operand: dbinit refuses an option-like file name.
  const TRunResult operand = RunProgram(BinPath("dbinit"), {"--", "--help"}, m_pDir->Path(), "");
  EXPECT_EQ(operand.iExitCode, 2);
  EXPECT_EQ(operand.sStdout, "");
}

// --help and --version stand alone: next to any other argument, before or after, the command
// line is wrong, and a script must not read it as success. Every program asks
// GAnswerStandardOption before it looks at its own arguments: its answer to each shape of such
// a command line is checked in a child of the test, and every program shows on two of them
// that it answers so.
TEST_F(CConsoleOptionsTest, HelpOrVersionNextToAnotherArgumentIsAUsageError) {
  const TProgramHelp help = {"velqortest", "[FILE]", "Tests the standard options.\n", "", ""};
  const std::vector<std::vector<std::string>> aCases = {
      {"extra", "--help"},   {"--help", "extra"},
      {"--version", "x.db"}, {"x.db", "--help", "--version"},
      {"--help", "--help"},  {"--run", "f", "--version"},
      {"--help", "--", "x"}};
  for (const std::vector<std::string>& aArgs : aCases) {
    std::string sName = help.pszProgram;
    std::vector<const char*> argv = {help.pszProgram};
    for (const std::string& sArg : aArgs) {
      sName += " " + sArg;
      argv.push_back(sArg.c_str());
    }
    const TRunResult run = RunPiped(
        [&] {
          return GAnswerStandardOption(static_cast<int>(argv.size()), argv.data(), help)
              .value_or(0);
        },
        "");
    EXPECT_EQ(run.iExitCode, 2) << sName;
    EXPECT_EQ(run.sStdout, "") << sName;
    EXPECT_NE(run.sStderr.find("usage: velqortest [FILE]\n"), std::string::npos)
        << sName << run.sStderr;
  }

  const struct {
    const char* pszProgram;
    std::vector<std::string> aArgs;
  } aPrograms[] = {{"dedudor", {"extra", "--help"}},   {"dedudor", {"--run", "f", "--version"}},
                   {"dbinit", {"--version", "x.db"}},  {"dbinit", {"x.db", "--help", "--version"}},
                   {"demoshow", {"--help", "extra"}},  {"demoshow", {"--help", "--", "x"}},
                   {"holidays", {"--help", "--help"}}, {"holidays", {"2024", "BA", "--version"}},
                   {"konfig", {"list", "--help"}},     {"konfig", {"--version", "get", "NAME1"}}};
  for (const auto& program : aPrograms) {
    const std::string sProgram = program.pszProgram;
    std::string sName = sProgram;
    for (const std::string& sArg : program.aArgs) sName += " " + sArg;
    const TRunResult run = RunProgram(BinPath(sProgram), program.aArgs, m_pDir->Path(), "f");
    EXPECT_EQ(run.iExitCode, 2) << sName;
    EXPECT_EQ(run.sStdout, "") << sName;
    EXPECT_NE(run.sStderr.find("usage: " + sProgram + " "), std::string::npos)
        << sName << run.sStderr;
  }
  // dedudor did no work: the console would have filled the calendar with key f.
  EXPECT_EQ(Scalar("select count(*) from PZKALEND"), "0");
  EXPECT_FALSE(std::filesystem::exists(Path("Logs"))) << "the console did not start";
}

}  // namespace
