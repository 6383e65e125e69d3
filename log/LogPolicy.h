#pragma once
// The decisions of the process log, kept apart from the file work so that tests can call them
// with any size, name list or time: where a log lies, how a line looks, when the size is
// examined, when a log is rotated, what its rotated copy is called and which old files go.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/datetime/DateTime.h"

// A log larger than this many bytes is rotated at its next size check; one of exactly this size
// is not.
constexpr int64_t SYSLOG_MAX_SIZE = 2097152;
// The size is examined when the write counter, before it is incremented, exceeds this value:
// on the 102nd write of an object and every 102nd write after that.
constexpr int32_t SYSLOG_CHECK_AFTER = 100;
// Files of one log kept by the clean-up (log, error file and rotated copies together).
constexpr int SYSLOG_KEEP_FEW = 2;
constexpr int SYSLOG_KEEP_MANY = 10;

// The directory of logs whose name has no directory part: "<start dir>/Logs/". While the start
// directory is still empty (before GInitHost) it is "Logs/" below the current directory, not
// the root of the file system.
std::string SysLogDirectory(const std::string& sStartDir);

// Counts one write and says whether this write examines the file size. Resets the counter when
// it does.
bool SysLogCountWrite(int32_t& iWriteCount);

// True when a log of this size is rotated.
bool SysLogNeedsRotation(int64_t iSize);

// The name of the rotated copy: the log's name followed by the local time "yyyymmddhhnnss".
std::string SysLogRotatedName(const std::string& sFileName, TDateTime dtNow);

// Of the entries that match the log's name followed by "*" (log, error file, rotated copies),
// the ones that the clean-up deletes: when there are more than keep (2 with bKeepFew, else 10),
// the first (count - keep) in ascending order without regard to case. As the rotation suffix
// is a fixed-width time stamp the oldest copies go first, and the ".error" file, whose full
// stop sorts before any digit, before all of them.
std::vector<std::string> SysLogNamesToDelete(std::vector<std::string> vsNames, bool bKeepFew);

// One line without its line end: prefix, blank, "dd.mm.yyyy hh:nn:ss:zzz", blank, message.
std::string SysLogLine(const std::string& sPrefix, TDateTime dtNow, const std::string& sMessage);
