#pragma once
// Internal to platform/sys: the open(2) that every routine writing a file goes through, the
// write loop and the retry loop of the routines that share files.

#include <functional>
#include <string>
#include <string_view>

#include "platform/sys/Fd.h"
#include "platform/sys/Files.h"

// open(2) of sName with iFlags (O_CLOEXEC added) and iMode, following a symbolic link in the
// last part of the name only when the link belongs to the user the process runs as (effective
// user id), hop by hop. A link of another user may have been planted where this process writes
// so that it appends to a file that only this process may write (a run as root through a link in
// a Logs directory of someone else): it is refused with errno OS_ERROR_FOREIGN_LINK and
// *pbForeignLink set (when given). Links in the directory part are followed as usual.
// Only a regular file is opened, and the open never waits: a FIFO, device, socket or directory
// gives errno OS_ERROR_NOT_REGULAR (or EISDIR), so that nothing hangs on a FIFO planted under
// a file's name. A file created by O_CREAT in a directory of another user is given to that user
// (GiveCreatedToDirectoryOwner). The caller owns the descriptor; on failure none is open and
// errno says why.
CFd OpenOwnLinksOnly(const std::string& sName, int iFlags, int iMode,
                     bool* pbForeignLink = nullptr);

// The entry that sName finally stands for, following the symbolic links of the last part (a
// relative target counts from the link's directory) as long as they belong to this process's
// user. false with errno OS_ERROR_FOREIGN_LINK at a link of another user (sTarget is then that
// link), ELOOP after too many links. A missing name, or a dangling link's missing target, is
// the result itself.
bool FollowOwnLinks(const std::string& sName, std::string& sTarget);

// iFd was just created as sName by this process: when sName's directory belongs to another user
// and this process may give files away (root), the file goes to the directory's owner and group.
void GiveCreatedToDirectoryOwner(int iFd, const std::string& sName);

// Writes all of sData (again after EINTR or a short write). false and errno on failure.
bool WriteAll(int iFd, std::string_view sData);

// The scheduling state of process iPid as the kernel gives it in /proc/<pid>/stat: 'R' running
// or waiting for the CPU, 'S' asleep, 'D' waiting for its disk, 'T' stopped, ... ; 0 when it
// cannot be read (the process is gone).
char ProcessState(int iPid);

// Runs fnAttempt as the policy says: up to iAttempts times, fnOnFailure after each failure and
// the wait between two (none after the last). fnAttempt returns true on success; on failure
// errno says why, and setting bStop ends the attempts at once, without fnOnFailure (a state that
// waiting would not change). false when no attempt succeeded; *piLastError (when given) then
// holds the errno of the last, else 0.
// fnOnlyBusy, when given, is asked after an attempt that found the lock taken (EWOULDBLOCK):
// true when the lock is only busy (other holders got on with the file since it was last asked -
// the first ask can only look - or the holder is at work). Such an attempt is no failure, as the
// policy's iBusyAttempts says.
bool RunAttempts(const TRetryPolicy& policy, const std::function<bool(bool& bStop)>& fnAttempt,
                 int* piLastError, const std::function<bool()>& fnOnlyBusy = {});
