#pragma once
// What the console itself writes: its texts on standard output (Windows-1252, converted at
// the terminal's edge, written as they stand) and the error line of its two handlers.

#include <string>

#include "platform/datetime/DateTime.h"

class Exception;

// Leading words of the two handlers (the misspelling is the product's own, and log readers
// search for it).
inline constexpr const char* CONSOLE_MENU_ERROR = "DeduDor: Exeption ";
inline constexpr const char* CONSOLE_STARTUP_ERROR = "DeduDor Initialisierung: Exeption ";
// The handlers' log, in the Logs directory below the start directory.
inline constexpr const char* CONSOLE_ERROR_LOG = "Trosskal.error";

void GConsoleWrite(const std::string& sText);

// date + " " + long time + " " + leading words + class name + ", " + message + " in Bereich "
// + step counter, in the process-wide formats.
std::string GConsoleErrorLine(const std::string& sLeading, const Exception& e, int iStep,
                              TDateTime dtNow);

// The handlers' common part: prints the line followed by "<br" (no line end) and appends the
// line to CONSOLE_ERROR_LOG. Never raises.
void GConsoleReportError(const std::string& sLeading, const Exception& e, int iStep);

// At the end of a run: when a text of the console or a message could not be written to the
// terminal (its reader has gone, a full device), says so with the system's reason - as a message
// (drawn on standard error and written to the messages log) once message reporting is open,
// else on standard error - and returns iExitCode, or CONSOLE_EXIT_OUTPUT_LOST for a run that would
// have ended with CONSOLE_EXIT_OK: the work itself was done, but what it said was lost. Any other
// code stays, since it says more. Never raises.
int GConsoleOutputVerdict(int iExitCode);

// Before anything else: a system clock outside SYSTEM_CLOCK_FIRST .. SYSTEM_CLOCK_LAST (before
// 1970, after 11.04.2262) is set wrong, and the holiday check would fill the years around it.
// Then says what the clock reads and which span the program works with, on standard error and
// in CONSOLE_ERROR_LOG, and returns false: the program ends with CONSOLE_EXIT_CLOCK without
// starting. Never raises.
bool GConsoleClockUsable();
