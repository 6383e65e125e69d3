#pragma once
// The migration of an older qalmo.ini: a file without sections whose values stand on fixed
// lines, then the [db] values of ../_private/wserver.ini and ./qalmodb.ini, then a new
// sectioned qalmo.ini written by GSaveSettings. The old line file and qalmodb.ini are deleted
// once read. Internal to config/Settings.

#include <cstdio>

// Reads the fixed lines of an older settings file into g_Qalmo (the password unchanged, not
// decoded). The file stays open and owned by the caller.
void GReadLegacyLines(std::FILE* pFile);
// The whole migration (legacy file, wserver.ini, qalmodb.ini, GSaveSettings).
void GMigrateLegacySettings();
