#pragma once
// Puts every process-wide value of the library back to how a fresh process has it, so that no
// test sees what an earlier one left: settings, language, message reporting, the database
// layer's hooks, data modules and transaction depth, the configuration and rights caches, the
// format settings, the clock and the SQL fault injection. The values and how each is put back
// are the rows of tests/support/ProcessStateList.h; a program resets the rows of the parts of
// the support it links (platform_test_support alone for the platform's tests).
//
// Every test program runs the reset before each test (before its fixture is made) and after it
// (once the fixture is gone): the shared main (tests/support/TestMain.cpp) installs it, and a
// program with a main of its own calls GInstallProcessStateReset. Fixtures therefore set what
// they need in SetUp or in the test; a value set in SetUpTestSuite or in a global environment
// is undone before the first test. What a program installs for all its tests stays (the
// PROGRAM_STATE rows: the windows of a Qt program's message boxes and input dialogs).

#include <span>

// One row of the list: the global or seam, and how it is put back.
struct TStateRow {
  const char* pszName;
  void (*pfnReset)();
};

// The groups above the platform, in the order their parts of the support build on each other.
enum class TStateGroup { Library = 1, Widgets = 2 };

// Walks every row the program links, the highest group first (as a program frees what it made
// in the reverse order of making it), the platform's last. Main thread only.
void GResetProcessState();

// Installs the GoogleTest listener that calls GResetProcessState before and after each test.
// Call once after InitGoogleTest; a second call installs nothing more.
void GInstallProcessStateReset();

// A group's part of the support adds its rows while the program starts; the return value lets
// it do so in the initialiser of a constant.
bool GAddProcessStateRows(TStateGroup group, std::span<const TStateRow> rows);

// Makes a row of the list: the name, and the statements that put it back.
#define VELQOR_STATE_ROW(name, ...) {#name, [] { __VA_ARGS__; }},
