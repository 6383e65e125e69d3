#pragma once
// The host helpers that report through GMessageBox: the start-up step that records the start
// directory and the computer name, the handler of exceptions that nobody catches, the text of
// the last OS error, and copying files. None of them keeps state beyond g_sStartDir,
// g_sComputerName and g_bTerminating (common/Globals.h). The helpers that never report are in
// common/Host.h.

#include <string>

// Start-up step of every program of the product, called once after the messages log exists
// and before the system configuration is read. Installs GTerminateHandler, stores the current
// directory in g_sStartDir (no trailing '/' except for the root "/"), and stores the host name
// in g_sComputerName. When the host name cannot be obtained it shows "Konnte den Namen des
// Computers nicht finden!", sets g_bTerminating and raises EAbort, so that the caller's
// start-up ends in order.
void GInitHost();

// The handler for an exception that nobody catches: reports "Ungehandelte Exception, das
// Programm wird beendet!" through GMessageBox and ends the process with exit code 2.
[[noreturn]] void GTerminateHandler();

// The OS's own text for the calling thread's last error (call it right after the failing
// call, on the same thread). With bReport the translated "Windows-Fehlermeldung:" and the
// text are also reported through GMessageBox (flags 0x40).
std::string GWindowsErrorText(bool bReport);
// The same for an error code saved right after the failing call, for callers that do other
// work (such as reporting) before they ask for the text.
std::string GWindowsErrorText(bool bReport, int iCode);

// Copies sSource to sTarget, replacing an existing target. Equal names (exact text) return 1
// without copying. A failure is reported ("CopyFile fehlgeschlagen: ...", then the OS error)
// and returns 0; any other result is non-zero.
int GCopyFile(const std::string& sSource, const std::string& sTarget);
