#include "tests/console/ConsoleProcess.h"

#include <unistd.h>

#include <cstdlib>

namespace {

[[noreturn]] void ExecProgram(const std::string& sProgram, const std::vector<std::string>& aArgs,
                              const std::string& sDir, const TEnvironment& env) {
  if (chdir(sDir.c_str()) != 0) _exit(126);
  unsetenv("VELQOR_FAIL_AT_STEP");
  unsetenv("VELQOR_SQL_FAIL_AFTER");
  for (const auto& [sName, sValue] : env) setenv(sName.c_str(), sValue.c_str(), 1);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(sProgram.c_str()));
  for (const std::string& s : aArgs) argv.push_back(const_cast<char*>(s.c_str()));
  argv.push_back(nullptr);
  execv(sProgram.c_str(), argv.data());
  _exit(127);
}

}  // namespace

std::string BinPath(const std::string& sProgram) {
  return std::string(VELQOR_BIN_DIR) + "/" + sProgram;
}

TRunResult RunProgram(const std::string& sProgram, const std::vector<std::string>& aArgs,
                      const std::string& sDir, const std::string& sInput, const TEnvironment& env,
                      bool bNoInput, int iTimeLimitSeconds) {
  return RunPiped([&]() -> int { ExecProgram(sProgram, aArgs, sDir, env); }, sInput, bNoInput,
                  iTimeLimitSeconds);
}

TRunResult RunProgramWith(const std::function<void()>& fnInChild, const std::string& sProgram,
                          const std::vector<std::string>& aArgs, const std::string& sDir,
                          const std::string& sInput, const TEnvironment& env) {
  return RunPiped(
      [&]() -> int {
        fnInChild();
        ExecProgram(sProgram, aArgs, sDir, env);
      },
      sInput);
}

CPtyChild AtTerminal(const std::string& sProgram, const std::string& sDir, const TEnvironment& env,
                     const std::vector<std::string>& aArgs) {
  return CPtyChild([&]() -> int { ExecProgram(sProgram, aArgs, sDir, env); }, 100);
}
