#pragma once
// Test seam of the console, so that integration tests can make any start-up step fail and
// check the step number that the error line reports. Only test builds (VELQOR_TEST_HOOKS,
// which `make test` sets) have it; in a program to ship the call does nothing and nothing reads
// the variable.
//
// The environment variable VELQOR_FAIL_AT_STEP=<n> makes step n raise when it begins:
// n = 1 ... 16 the start-up steps, n = 17 the menu's work after its key was read. Without a
// suffix the error is an Exception("Testfehler in Schritt <n>"); with the suffix ":other"
// (VELQOR_FAIL_AT_STEP=3:other) it is a std::runtime_error, an error of another kind that
// no handler of the console catches. Read once. Unset or not a number: no fault.

// The menu's number for the hook.
inline constexpr int CONSOLE_MENU_STEP = 17;

// Raises when the hook names iStep.
#ifdef VELQOR_TEST_HOOKS
void GConsoleStepFault(int iStep);
#else
inline void GConsoleStepFault(int) {}
#endif
