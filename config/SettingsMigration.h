#pragma once
// The migration of an older qalmo.ini: a file without sections whose values stand on fixed
// lines, then the [db] values of ../_private/wserver.ini and ./qalmodb.ini, then a new
// sectioned qalmo.ini written by GSaveSettings. The old line file is kept as a copy before the
// new file replaces it, qalmodb.ini renamed once its values stand in the new file, so that a run
// that dies at any point leaves files from which the next run migrates again.
// Internal to config/Settings.

#include <cstdio>
#include <string>

// Renames (or, with bCopy, copies) a file that is about to be replaced or given up to sName +
// QALMO_KEPT_SUFFIX (then with 2, 3, ... 100 appended, never over an earlier kept file) and
// returns the new name; empty when it could not be kept (errno tells why; EEXIST when all 100
// names are taken).
std::string GKeepFormerFile(const std::string& sName, bool bCopy = false);

// True when this process's migration has kept a copy of the older file that qalmo.ini still is;
// only then may a rewrite replace that file's lines. A qalmo.ini without [db] whose copy was not
// kept is never written over.
bool GLegacyFileKept();

// Reads the fixed lines of an older settings file into g_Qalmo (the password unchanged, not
// decoded). The file stays open and owned by the caller.
void GReadLegacyLines(std::FILE* pFile);
// The whole migration (legacy file, wserver.ini, qalmodb.ini, GSaveSettings). When the legacy
// file cannot be kept it is reported and left in place, and nothing is written.
void GMigrateLegacySettings();
