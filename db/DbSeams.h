#pragma once
// The places where the database layer hands over to its host: it reports, asks, shows the
// error that ends the program, and ends it. Each is a hook so that host programs can divert
// them and tests can watch the layer end, ask and report without ending the test process or
// showing a message box. A test sets g_pfnDbProcessEnd to a function that throws an exception
// of its own (not derived from Exception, so that no handler of the layer catches it).
// The layer's waits between retries go through SleepMs beside the clock
// (platform/datetime/DateTime.h), whose SetSleep records them in tests.
// Process-wide; set them before any database call runs on another thread.

#include <functional>
#include <string>

// Every message of the layer (GDbMessage, db/DbMessages.h): the text (Windows-1252) and
// GMessageBox flags; returns the message box result. Empty: GMessageBox.
extern std::function<int(const std::string& sText, int iFlags)> g_pfnDbMessageBox;

// The platform's exception dialog: shows the text of an exception that ends the program
// (GDbConnectCheck, db/DbConnect.h). Empty: the text goes to standard error as one line
// (UTF-8).
extern std::function<void(const std::string& sText)> g_pfnDbShowException;

// How the layer ends the program (GDbEndProcess, db/ProcessEnd.h), called with the exit code.
// Empty: std::exit. A hook that returns is followed by std::exit.
extern std::function<void(int iExitCode)> g_pfnDbProcessEnd;
