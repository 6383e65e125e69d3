#pragma once
// How the database layer ends the program when it cannot go on (connection lost, deadlock not
// resolved), and how it waits between deadlock retries. Both are hooks so that tests can
// watch them without ending the test process or waiting: a test sets g_pfnDbProcessEnd to a
// function that throws an exception of its own (not derived from Exception, so that no
// handler of the layer catches it), and g_pfnDbWait to a function that records the wait.

#include <functional>

// Exit code when the program ends itself because the database is lost or a deadlock cannot
// be resolved.
constexpr int DB_EXIT_CODE_LOST = 2;

// Called with the exit code. Empty: std::exit. A hook that returns is followed by std::exit.
extern std::function<void(int iExitCode)> g_pfnDbProcessEnd;
// Called with the milliseconds to wait. Empty: the thread sleeps.
extern std::function<void(int iMilliseconds)> g_pfnDbWait;

[[noreturn]] void GDbEndProcess(int iExitCode);
void GDbWait(int iMilliseconds);
