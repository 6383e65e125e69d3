#pragma once
// The migration of an older qalmo.ini: a file without sections whose values stand on fixed
// lines, then the [db] values of ../_private/wserver.ini and ./qalmodb.ini, then a new
// sectioned qalmo.ini written by GSaveSettings. The old line file and qalmodb.ini are kept,
// renamed by GKeepFormerFile, once read. Internal to config/Settings.

#include <cstdio>
#include <string>

// Renames a file that is about to be replaced or given up to sName + QALMO_KEPT_SUFFIX (then
// with 2, 3, ... appended, never over an earlier kept file) and returns the new name; empty
// when it could not be renamed (errno tells why).
std::string GKeepFormerFile(const std::string& sName);

// Reads the fixed lines of an older settings file into g_Qalmo (the password unchanged, not
// decoded). The file stays open and owned by the caller.
void GReadLegacyLines(std::FILE* pFile);
// The whole migration (legacy file, wserver.ini, qalmodb.ini, GSaveSettings). When the legacy
// file cannot be kept it is reported and left in place, and nothing is written.
void GMigrateLegacySettings();
