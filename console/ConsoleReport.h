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
