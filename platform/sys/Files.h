#pragma once
// Files and directories. Names are passed as they are held in memory (Windows-1252 bytes); no
// conversion is applied, so names with bytes above 127 reach the file system unchanged.
// '/' separates directories; ToLinuxPath turns a name that came from a Windows file ('\')
// into one.
//
// Windows looked names up without regard to case and the system relies on it (Qalmo.ini and
// qalmo.ini are one file). ResolveFileName gives that lookup; the routines below that open an
// existing file call it, those that create a file create it under the name that already exists
// in the directory, if any.
//
// Unless stated otherwise a routine reports failure by its result and leaves errno set, so the
// caller can ask LastOsErrorText(); routines documented as raising raise EInOutError through
// RaiseOsError.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/Fd.h"

// --- names ---------------------------------------------------------------------------------

// The name with every '\' turned into '/'.
std::string ToLinuxPath(std::string_view sName);
// The directory part including its trailing '/', empty when the name has none.
std::string ExtractFilePath(std::string_view sName);
// The part after the last '/'.
std::string ExtractFileName(std::string_view sName);
// The name with exactly one '/' at its end (an empty name stays empty).
std::string IncludeTrailingPathDelimiter(std::string_view sDir);
// True when the name contains a directory part ('/', or '\' from a Windows name).
bool HasDirectory(std::string_view sName);

// The name under which sName exists: sName itself when it exists (any kind of entry), else the
// name whose parts (directories and the last part) each equal an entry of their directory
// without regard to case (Windows-1252 letters; an exact entry first, else the first in byte
// order); from the first part that has no such entry on, the name is kept as given, so a new
// file is created in the directory that exists ("Logs/new.log" -> "logs/new.log").
std::string ResolveFileName(const std::string& sName);

// '*' (any run, also empty) and '?' (one byte) against a name, without regard to case, as
// Windows matches masks such as "*.log*".
bool MatchesMask(std::string_view sName, std::string_view sMask);

// --- queries -------------------------------------------------------------------------------

bool FileExists(const std::string& sName);  // a regular file (after ResolveFileName)
bool DirectoryExists(const std::string& sName);
bool EntryExists(const std::string& sName);  // an entry of any kind (exact name)
// True when sName (exact name), or a link that it leads to, is a symbolic link of another user
// than the one this process runs as; such links are not followed (OpenOwnLinksOnly).
bool IsLinkOfOtherUser(const std::string& sName);
// Size in bytes, -1 when the file cannot be examined (errno set).
int64_t FileSize(const std::string& sName);
// The process's current directory, without a trailing '/' (except for "/").
std::string GetCurrentDir();

// Entries of the directory part of sPattern whose names match its last part (MatchesMask),
// of any kind (files, directories, hidden names), "." and ".." excepted; names without
// directory, sorted ascending by bytes. A missing or unreadable directory gives no names.
std::vector<std::string> FindFiles(const std::string& sPattern);

// --- changes -------------------------------------------------------------------------------

// One level; false when it exists already or the parent is missing. A directory made in a
// directory of another user is given to that user (as root), so that a run as root leaves
// nothing there that the owner cannot use.
bool CreateDir(const std::string& sDir);
// With all missing parents (each given away as by CreateDir); true when the directory exists
// afterwards.
bool ForceDirectories(const std::string& sDir);
bool DeleteFile(const std::string& sName);
// Moves (renames) a file or directory; fails with EEXIST when the target exists, so nothing is
// ever replaced. Works across file systems for regular files (copy, flush, delete). The new
// directory entry is flushed to disk before success is reported (write-through).
bool MoveFileNoReplace(const std::string& sFrom, const std::string& sTo);
// Replaces sTo by sFrom in one step (rename(2)).
bool RenameReplacing(const std::string& sFrom, const std::string& sTo);
// Copies contents and permission bits of a regular file (not through a link of another user);
// an existing target is overwritten unless bFailIfExists, and keeps its owner and group; a new
// one is owned as by CreateDir. A failed copy leaves no partial target behind.
bool CopyFile(const std::string& sFrom, const std::string& sTo, bool bFailIfExists = false);

// A regular file opened for reading as a C stream, after ResolveFileName and never through a
// link of another user (OpenOwnLinksOnly); the caller closes it. nullptr and errno otherwise.
std::FILE* OpenFileForReading(const std::string& sName);

// --- whole-file I/O (raising) --------------------------------------------------------------

// The whole content (after ResolveFileName). EInOutError when it cannot be read. Only a regular
// file is read, never through a symbolic link of another user (OpenOwnLinksOnly: errno
// OS_ERROR_NOT_REGULAR, OS_ERROR_FOREIGN_LINK), and, when iMaxBytes >= 0, only one of at most
// iMaxBytes (else errno EFBIG), so that neither a FIFO nor /dev/zero nor a file of gigabytes
// under the name of a small file keeps the reader waiting or fills the memory.
std::string ReadWholeFile(const std::string& sName, int64_t iMaxBytes = -1);
bool TryReadWholeFile(const std::string& sName, std::string& sContent, int64_t iMaxBytes = -1);
// Appends (O_APPEND, created with iMode when missing, in a directory of another user given to
// that user). EInOutError on failure, also when the name is a symbolic link of another user or
// no regular file (OpenOwnLinksOnly).
void AppendToFile(const std::string& sName, std::string_view sData, int iMode = 0644);
// Replaces the file's content so that a crash leaves either the old or the new content, never
// half of it: written to a temporary file ("." + name + ".tmp" + six characters) in the
// target's directory, flushed, given iMode, then renamed over the target (the existing name,
// per ResolveFileName). A symbolic link of this process's user is followed to its final
// target, which is replaced; the link stays. A link of another user, and a target that is no
// regular file, are refused (errno OS_ERROR_FOREIGN_LINK, OS_ERROR_NOT_REGULAR). A replaced file
// keeps its owner, group and permission bits (a file that cannot be given back to its owner is
// not replaced: EPERM); a new one gets iMode and, in a directory of another user, that user as
// owner (as root). Stale temporary files of the target are removed first
// (RemoveStaleTempFiles). EInOutError on failure; the temporary file is removed then.
void WriteFileAtomic(const std::string& sName, std::string_view sData, int iMode = 0644);
// For an existing regular file whose directory this process may not write (so that
// WriteFileAtomic cannot make its temporary file there) but which it may write itself: replaces
// the content in place, under an exclusive lock (flock; a held lock fails at once). Not atomic,
// so the modification time says whether the content is whole: it is set to 1970 before the
// first byte changes and to now after the last is flushed, and a reader that takes a file only
// when it is newer than its sources (a cache) never takes a half-written one. Owner, group and
// mode stay. EInOutError on failure.
void WriteFileInPlace(const std::string& sName, std::string_view sData);
// Removes the temporary files that a killed WriteFileAtomic of sName left behind: those that
// no writer holds locked and that are older than two seconds. Failures are ignored.
void RemoveStaleTempFiles(const std::string& sName);

// --- exclusive access ----------------------------------------------------------------------

// How often and how long to try; the waits go through SleepMs (platform/datetime/DateTime.h).
// fnOnFailure, when set, is called after each failed attempt with its number (1-based) and
// errno, before the wait.
struct TRetryPolicy {
  int iAttempts = 10;
  int iWaitMs = 10;
  std::function<void(int iAttempt, int iError)> fnOnFailure;
  // For a file that many writers append to in turn (TSharedFile): an attempt that finds the lock
  // taken while the file has grown or been replaced since the last look, or while the process
  // that holds it is at work (running or waiting for the CPU or the disk), finds it only busy,
  // not held. Such an attempt is no failure (no fnOnFailure), and the failures counted so far
  // start again from none: only iAttempts attempts in a row that find the lock held by a holder
  // who gets nowhere (stopped, asleep, another program keeping the file) give up. At most
  // iBusyAttempts of them, so that a writer that never gets its turn still ends; 0: every
  // attempt counts.
  int iBusyAttempts = 0;
  // The name is already the one on disk (ResolveFileName): a writer that opens the same file
  // again and again skips the case-insensitive lookup.
  bool bNameResolved = false;
};

// An open file held with an exclusive lock (flock), so that other holders - other objects,
// threads or processes using this class - wait or give up. Readers that do not lock are not
// excluded. Move-only; the destructor releases the lock and closes (never throws).
class TExclusiveFile {
public:
  TExclusiveFile() = default;
  TExclusiveFile(TExclusiveFile&& other) noexcept = default;
  TExclusiveFile& operator=(TExclusiveFile&& other) noexcept = default;
  TExclusiveFile(const TExclusiveFile&) = delete;
  TExclusiveFile& operator=(const TExclusiveFile&) = delete;

  bool IsOpen() const { return m_Fd.Valid(); }
  const std::string& FileName() const { return m_sFileName; }
  // Writes all of sData at the end of the file. EInOutError on failure.
  void Append(std::string_view sData);
  // Current size; EInOutError on failure.
  int64_t Size() const;
  // Releases the lock and closes now.
  void Close() noexcept;

private:
  friend TExclusiveFile OpenExclusive(const std::string&, const TRetryPolicy&, int*);
  CFd m_Fd;
  std::string m_sFileName;
};

// Opens sName for reading and writing, creating it (mode 0644) when missing, never through a
// symbolic link of another user (OpenOwnLinksOnly), and takes an
// exclusive lock without blocking; a held lock or a failed open counts as a failed attempt.
// No wait follows the last attempt; an entry that is no regular file (OS_ERROR_NOT_REGULAR)
// ends the attempts at once. Returns a closed object when every attempt failed; then
// *piLastError (when given) holds the errno of the last failure (EWOULDBLOCK for a held lock).
TExclusiveFile OpenExclusive(const std::string& sName, const TRetryPolicy& policy,
                             int* piLastError = nullptr);

// A file that several writers - objects, threads, processes - append to in turn, kept open
// between the turns so that a turn costs no open and close. Each turn takes the exclusive lock
// (flock, the same lock as TExclusiveFile) and then makes sure that the name still points at the
// kept file: when another writer has renamed it (rotation), deleted or replaced it, the kept
// descriptor is dropped and the name opened again (created when missing, mode 0644, following
// no link of another user). So a turn always writes to the file that the name stands for.
// A child process started with fork does not share the kept descriptor's lock: it opens anew.
// Not for two threads at once; neither copied nor moved; the destructor closes (never throws).
class TSharedFile {
public:
  explicit TSharedFile(std::string sName) : m_sName(std::move(sName)) {}
  ~TSharedFile() { Close(); }
  TSharedFile(const TSharedFile&) = delete;
  TSharedFile& operator=(const TSharedFile&) = delete;

  const std::string& FileName() const { return m_sName; }

  // Begins a turn, with the attempts and waits of the policy (a held lock or a failed open is a
  // failed attempt, a busy lock one while the policy's iBusyAttempts last; no wait after the
  // last). false when every attempt failed: *piLastError holds
  // the errno of the last one (EWOULDBLOCK for a held lock). A link of another user ends the
  // attempts at once with *pbForeignLink set (OpenOwnLinksOnly), and so does an entry that is
  // no regular file (*piLastError OS_ERROR_NOT_REGULAR).
  bool Lock(const TRetryPolicy& policy, int* piLastError = nullptr, bool* pbForeignLink = nullptr);
  bool IsLocked() const { return m_bLocked; }
  // The file's size when the turn began (the lock keeps other writers from changing it).
  int64_t Size() const { return m_iSize; }
  // Writes all of sData at the end of the file during a turn. EInOutError on failure.
  void Append(std::string_view sData);
  // Renames the file to sTo during a turn (same file system), never replacing sTo, and ends
  // the turn; the next turn opens the name afresh. false (errno set) when the rename fails; the
  // turn then goes on.
  bool MoveTo(const std::string& sTo);
  // Ends the turn; the file stays open for the next.
  void Unlock() noexcept;
  // Ends the turn and drops the kept descriptor.
  void Close() noexcept;

private:
  int TryLock(bool* pbForeignLink);

  std::string m_sName;
  CFd m_Fd;
  unsigned m_iForkGeneration = 0;
  uint64_t m_iDev = 0;
  uint64_t m_iIno = 0;
  int64_t m_iSize = 0;
  bool m_bLocked = false;
};
