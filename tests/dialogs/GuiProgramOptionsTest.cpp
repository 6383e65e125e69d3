// The Qt programs answer --help and --version as every program of the product does, without a
// display (help2man runs them to make their manual pages), and take them only alone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ProgramOptions.h"
#include "tests/console/ConsoleProcess.h"
#include "tests/support/TempDir.h"

namespace {

const char* const GUI_PROGRAMS[] = {"regionen", "dialogs"};

// No display at all: a program that made its window first would fail here.
const TEnvironment NO_DISPLAY = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}};

TEST(GuiProgramOptions, HelpAndVersionAnswerWithoutADisplay) {
  CTempDir dir;
  for (const std::string sProgram : GUI_PROGRAMS) {
    const TRunResult help = RunProgram(BinPath(sProgram), {"--help"}, dir.Path(), "", NO_DISPLAY);
    EXPECT_EQ(help.iExitCode, 0) << sProgram << help.sStderr;
    EXPECT_EQ(help.sStdout.rfind("Usage: " + sProgram + " ", 0), 0u) << help.sStdout;
    EXPECT_NE(help.sStdout.find("\n  --version    show the version and end\n"), std::string::npos)
        << sProgram;
    EXPECT_EQ(help.sStderr, "") << sProgram;
    const TRunResult version =
        RunProgram(BinPath(sProgram), {"--version"}, dir.Path(), "", NO_DISPLAY);
    EXPECT_EQ(version.iExitCode, 0) << sProgram;
    EXPECT_EQ(version.sStdout, sProgram + " (Velqor) " + GProductVersion() + "\n");
  }
}

TEST(GuiProgramOptions, HelpNextToAnotherArgumentIsAUsageError) {
  CTempDir dir;
  const std::vector<std::vector<std::string>> aCases = {
      {"--help", "x.db"}, {"--user", "ADMIN", "--version"}, {"--screenshots", "--help"}};
  for (const std::string sProgram : GUI_PROGRAMS) {
    for (const std::vector<std::string>& aArgs : aCases) {
      const TRunResult run = RunProgram(BinPath(sProgram), aArgs, dir.Path(), "", NO_DISPLAY);
      EXPECT_EQ(run.iExitCode, 2) << sProgram << " " << aArgs[0];
      EXPECT_EQ(run.sStdout, "") << sProgram;
      EXPECT_NE(run.sStderr.find("usage: " + sProgram + " "), std::string::npos) << run.sStderr;
    }
  }
}

}  // namespace
