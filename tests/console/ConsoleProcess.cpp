#include "tests/console/ConsoleProcess.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "tests/support/ChildProcess.h"

extern char** environ;

namespace {

// The fault variables of an earlier run never reach the next one unless it names them.
bool IsFaultVariable(const char* pszEntry) {
  for (const char* pszName : {"VELQOR_FAIL_AT_STEP=", "VELQOR_SQL_FAIL_AFTER="})
    if (std::strncmp(pszEntry, pszName, std::strlen(pszName)) == 0) return true;
  return false;
}

// This process's environment without the fault variables, with env's entries set over it.
std::vector<std::string> ChildEnvironment(const TEnvironment& env) {
  std::vector<std::string> aEntries;
  for (char** pp = environ; *pp != nullptr; ++pp) {
    if (IsFaultVariable(*pp)) continue;
    bool bReplaced = false;
    for (const auto& [sName, sValue] : env)
      bReplaced = bReplaced || std::strncmp(*pp, (sName + "=").c_str(), sName.size() + 1) == 0;
    if (!bReplaced) aEntries.push_back(*pp);
  }
  for (const auto& [sName, sValue] : env) aEntries.push_back(sName + "=" + sValue);
  return aEntries;
}

std::vector<std::string> Argv(const std::string& sProgram, const std::vector<std::string>& aArgs) {
  std::vector<std::string> aArgv = {sProgram};
  aArgv.insert(aArgv.end(), aArgs.begin(), aArgs.end());
  return aArgv;
}

// In a forked child: what RunProgram's spawn does, after the child's own preparations.
[[noreturn]] void ExecProgram(const std::string& sProgram, const std::vector<std::string>& aArgs,
                              const std::string& sDir, const TEnvironment& env) {
  if (chdir(sDir.c_str()) != 0) _exit(126);
  const std::vector<std::string> aArgv = Argv(sProgram, aArgs);
  const std::vector<std::string> aEnvironment = ChildEnvironment(env);
  execve(sProgram.c_str(), CStringArray(aArgv).data(), CStringArray(aEnvironment).data());
  _exit(127);
}

}  // namespace

std::string BinPath(const std::string& sProgram) {
  return std::string(VELQOR_BIN_DIR) + "/" + sProgram;
}

TRunResult RunProgram(const std::string& sProgram, const std::vector<std::string>& aArgs,
                      const std::string& sDir, const std::string& sInput, const TEnvironment& env,
                      bool bNoInput, int iTimeLimitSeconds) {
  return RunPipedProgram(Argv(sProgram, aArgs), sDir, ChildEnvironment(env), sInput, bNoInput,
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
