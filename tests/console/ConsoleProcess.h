#pragma once
// Runs a built program of the project as a child process in a given directory, the way a user
// or a scheduler would: with standard input from a pipe (or /dev/null), or at a terminal (a
// pty, for single keys). A child that does not end within its time limit is killed, so a
// hanging program fails its test instead of blocking the suite.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/PipedChild.h"
#include "tests/support/PtyChild.h"

using TEnvironment = std::vector<std::pair<std::string, std::string>>;

// The path of a program in the build's bin folder.
std::string BinPath(const std::string& sProgram);

// Runs with sInput as standard input (a pipe closed after it, so the end of input follows);
// with bNoInput standard input is /dev/null instead. Extra variables are set in the child;
// VELQOR_FAIL_AT_STEP and VELQOR_SQL_FAIL_AFTER are removed unless given.
TRunResult RunProgram(const std::string& sProgram, const std::vector<std::string>& aArgs,
                      const std::string& sDir, const std::string& sInput,
                      const TEnvironment& env = {}, bool bNoInput = false,
                      int iTimeLimitSeconds = 120);

// As RunProgram, with fnInChild run in the child right before the program starts, to close or
// replace its standard descriptors as a shell's "<&-", ">&-" or ">/dev/full" would.
TRunResult RunProgramWith(const std::function<void()>& fnInChild, const std::string& sProgram,
                          const std::vector<std::string>& aArgs, const std::string& sDir,
                          const std::string& sInput, const TEnvironment& env = {});

// The program at a terminal of 100 columns: its standard input, output and error are the pty.
CPtyChild AtTerminal(const std::string& sProgram, const std::string& sDir,
                     const TEnvironment& env = {}, const std::vector<std::string>& aArgs = {});
