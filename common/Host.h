#pragma once
// The library's small services around the host: the start-up step that records the start
// directory and the computer name, the handler of exceptions that nobody catches, the text of
// the last OS error, copying and finding files, reading one line of a text file, and a few
// text routines. None of them keeps state beyond g_sStartDir, g_sComputerName and
// g_bTerminating (common/Globals.h).

#include <cstdio>
#include <string>

#include "platform/datetime/DateTime.h"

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

// Name, without directory, of the first directory entry of any kind that matches sPattern
// (a name or a pattern with * and ?, relative to the current directory); empty when none.
std::string GFindFile(const std::string& sPattern);

// Reads one line from pFile into sText (emptied first). CR, LF, CR LF, LF CR, CR CR and LF LF
// each end one line. Returns the number of characters of the line (0 for an empty line), or -1
// when the end of the file comes before any character of a line, also right after a final line
// end. The file stays open and owned by the caller.
int GReadLine(std::FILE* pFile, std::string& sText);

// Replaces every occurrence of sSearch in sText, left to right, case-sensitive; inserted text is
// never searched again. When piCount is given it receives the number of replacements, except
// when sText or sSearch is empty or the first character of sSearch does not occur in sText:
// then sText comes back unchanged and *piCount is left untouched.
std::string GStrReplace(const std::string& sText, const std::string& sSearch,
                        const std::string& sReplace, int* piCount = nullptr);

// Removes every blank and tab from sText, then the control characters at both ends.
void GStripBlanks(std::string& sText);

// All characters of sText, each as a signed 8-bit value, combined by exclusive or; 0 for "".
int GXorChars(const std::string& sText);

// The year of a date-time value.
int GYearOf(TDateTime dt);
