#pragma once
// Child processes of a test: copies of the test program, and forked children that run a
// piece of the library (see CPtyChild and RunPiped). A child that does not end within its
// time limit is killed, so a hanging child fails its test instead of blocking the suite.

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

// Starts this test program again with vsArgs after its name (its main recognises them and
// runs a piece of the library instead of the tests). iStdin / iStdout, when not -1, become its
// standard input and output. Returns the process id; the test fails when it cannot start.
pid_t SpawnSelf(const std::vector<std::string>& vsArgs, int iStdin = -1, int iStdout = -1);

// The argv or envp of exec and spawn: pointers to the texts, ended by a null pointer. The
// texts must outlive it.
std::vector<char*> CStringArray(const std::vector<std::string>& aTexts);

// Waits for the child: its exit status, 128 + the signal when a signal ended it, -1 when it
// was still running at the time limit (it is killed then) or is no child.
int WaitExitCode(pid_t pid, int iTimeLimitSeconds = 120);

// In a child made by fork: runs fnBody, with fdResult as the channel of WriteChildResult,
// and ends the process with its return value (124 after an exception).
[[noreturn]] void RunChildBody(const std::function<int()>& fnBody, int fdResult);
// Passes a text from the body of a child to the test, apart from the child's output.
void WriteChildResult(const std::string& sResult);
