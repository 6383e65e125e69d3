#pragma once
// Test seam of the console, so that integration tests can run the holiday check for years
// around a day of their choosing (the years before the law set, say). Only test builds
// (VELQOR_TEST_HOOKS, which `make test` sets) have it; in a program to ship the call does
// nothing and nothing reads the variable.
//
// The environment variable VELQOR_TODAY=yyyy-mm-dd stops the console's clock at that day, at
// the time of day the program started. Unset, or not such a date: the system clock.

#ifdef VELQOR_TEST_HOOKS
void GConsoleTestClock();
#else
inline void GConsoleTestClock() {}
#endif
