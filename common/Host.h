#pragma once
// The library's small host helpers that neither report nor ask: finding files, reading one
// line of a text file, and a few text routines. They keep no state. The helpers that report
// through GMessageBox (start-up step, terminate handler, OS error text, file copy) are in
// log/HostServices.h.

#include <cstdio>
#include <string>

#include "platform/datetime/DateTime.h"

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
