#include "common/ProgramOptions.h"

#include <cstring>

#include "platform/sys/Terminal.h"

namespace {

// "Usage:" as help2man expects it in the help, "usage:" as the tools' error lines have it.
std::string UsageLine(const char* pszWord, const TProgramHelp& help) {
  return std::string(pszWord) + " " + help.pszProgram + " " + help.pszSynopsis + "\n";
}

}  // namespace

const char* GProductVersion() { return VELQOR_VERSION; }

std::optional<int> GAnswerStandardOption(int argc, const char* const* argv,
                                         const TProgramHelp& help) {
  bool bHelp = false, bVersion = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) break;
    bHelp = bHelp || std::strcmp(argv[i], "--help") == 0;
    bVersion = bVersion || std::strcmp(argv[i], "--version") == 0;
  }
  if (!bHelp && !bVersion) return std::nullopt;
  if (argc != 2)
    return GUsageError(help, "--help and --version stand alone, without other arguments");
  if (bHelp) {
    const std::string sEpilogue = help.pszEpilogue;
    WriteStdout(UsageLine("Usage:", help) + help.pszDescription + "\nOptions:\n" + help.pszOptions +
                "  --help       show this help and end\n"
                "  --version    show the version and end\n" +
                (sEpilogue.empty() ? "" : "\n" + sEpilogue));
  } else {
    WriteStdout(std::string(help.pszProgram) + " (Velqor) " + GProductVersion() + "\n");
  }
  return 0;
}

int GUsageError(const TProgramHelp& help, const std::string& sProblem) {
  std::string sText;
  if (!sProblem.empty()) sText = std::string(help.pszProgram) + ": " + sProblem + "\n";
  WriteStderr(sText + UsageLine("usage:", help) + "Try '" + help.pszProgram +
              " --help' for more information.\n");
  return PROGRAM_EXIT_USAGE;
}
