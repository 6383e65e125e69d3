#pragma once
// A child process on pipes, as a scheduler would run a program: standard input from a pipe
// that ends after sInput (or /dev/null), standard output and error read by the test.

#include <functional>
#include <string>
#include <vector>

struct TRunResult {
  int iExitCode = -1;  // the exit status; 128 + signal after a signal; -1 when it was killed
  std::string sStdout;
  std::string sStderr;
  std::string sResult;  // what the body passed back with WriteChildResult
};

// Runs fnBody in a child (its return value, 0..255, is the exit code) and waits for it; a
// child still running at the time limit is killed.
TRunResult RunPiped(const std::function<int()>& fnBody, const std::string& sInput,
                    bool bNoInput = false, int iTimeLimitSeconds = 120);

// Starts the program aArgv[0] with those arguments, in sDir, with exactly aEnvironment
// ("NAME=value" each), on the same pipes, and waits for it as RunPiped does. It is spawned, not
// forked: copying a large test process for every program it starts would cost more than the
// program. A program that cannot be started ends with 127 and the reason on its error output.
TRunResult RunPipedProgram(const std::vector<std::string>& aArgv, const std::string& sDir,
                           const std::vector<std::string>& aEnvironment, const std::string& sInput,
                           bool bNoInput = false, int iTimeLimitSeconds = 120);
