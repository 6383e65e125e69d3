#pragma once
// The decisions of the process log, kept apart from the file work so that tests can call them
// with any size, name list or time: where a log lies, how a line looks, when the size is
// examined, when a log is rotated, what its rotated copy is called and which old files go.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/datetime/DateTime.h"

// A log larger than this many bytes is rotated at its next write; one of exactly this size is
// not.
constexpr int64_t SYSLOG_MAX_SIZE = 2097152;
// A rotation that failed (its name taken, or the rename refused) is tried again only after this
// many further writes of the object, so that a log that cannot be rotated does not fill its
// error file with one text per line.
constexpr int32_t SYSLOG_RETRY_ROTATION_AFTER = 101;
// Files of one log kept by the clean-up: error file and rotated copies together; the log itself
// is not counted.
constexpr int SYSLOG_KEEP_FEW = 2;
constexpr int SYSLOG_KEEP_MANY = 10;

// The directory of logs whose name has no directory part: "<start dir>/Logs/". While the start
// directory is still empty (before GInitHost) it is "Logs/" below the current directory, not
// the root of the file system.
std::string SysLogDirectory(const std::string& sStartDir);

// Counts one write against the writes still to pass before the size is examined again (0 after
// construction, so the first write of every object and every run examines it) and says whether
// this write examines it.
bool SysLogCountWrite(int32_t& iWritesToSkip);

// True when a log of this size is rotated (iMaxSize: SYSLOG_MAX_SIZE but in tests).
bool SysLogNeedsRotation(int64_t iSize, int64_t iMaxSize = SYSLOG_MAX_SIZE);

// The name of the rotated copy: the log's name followed by the local time "yyyymmddhhnnss".
std::string SysLogRotatedName(const std::string& sFileName, TDateTime dtNow);

// Of the entries that match the log's name followed by "*", the ones that the clean-up after a
// rotation deletes. Only the log's error file (sLogName + ".error") and its rotated copies
// (sLogName + 14 digits) are considered, never the log itself (which another writer may have
// created again since the rotation, or which stayed because the rename failed) nor the files of
// another log whose name merely begins the same way ("a.log2" for "a.log"). When there are more
// than keep of them (2 with bKeepFew, else 10), the first (count - keep) in ascending order
// without regard to case go: as the suffix is a fixed-width time stamp the oldest copies go
// first, and the ".error" file, whose full stop sorts before any digit, before all of them.
// sLogName and vsNames are names without directory; case is not regarded.
std::vector<std::string> SysLogNamesToDelete(std::vector<std::string> vsNames,
                                             const std::string& sLogName, bool bKeepFew);

// One line without its line end: prefix, blank, "dd.mm.yyyy hh:nn:ss:zzz", blank, message.
std::string SysLogLine(const std::string& sPrefix, TDateTime dtNow, const std::string& sMessage);
