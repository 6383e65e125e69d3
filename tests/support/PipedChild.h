#pragma once
// A child process on pipes, as a scheduler would run a program: standard input from a pipe
// that ends after sInput (or /dev/null), standard output and error read by the test.

#include <functional>
#include <string>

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
