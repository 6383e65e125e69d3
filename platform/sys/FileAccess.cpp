// Opening files without following links that other users planted; writing and retrying.

#include "platform/sys/FileAccess.h"

#include "platform/datetime/DateTime.h"
#include "platform/sys/Files.h"
#include "platform/sys/OsError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>

#include <fstream>
#include <string>

namespace {

// As the kernel's limit on links followed while resolving one name.
constexpr int MAX_LINK_HOPS = 40;

}  // namespace

namespace {

// Gives a file or directory that this process has just created in a directory of another user
// to that user (and the directory's group): a run as root in the service user's working
// directory must not leave files there that the service user can no longer write. Only root
// can give files away; for others nothing changes, as before.
void AdoptDirectoryOwner(int iFd, const std::string& sName) {
  const std::string sDir = ExtractFilePath(sName);
  struct stat stDir, st;
  if (::stat(sDir.empty() ? "." : sDir.c_str(), &stDir) != 0 || ::fstat(iFd, &st) != 0) return;
  if (stDir.st_uid == st.st_uid || st.st_uid != ::geteuid()) return;
  if (::fchown(iFd, stDir.st_uid, stDir.st_gid) != 0) {
    // not root: the file stays the creator's, as any file made in a shared directory
  }
}

// The next hop of a link: its target, relative targets counted from the link's directory.
// Owner and target are read through one descriptor of the link itself, so that a link swapped
// in between cannot pass the check for another. 0 when sPath is a link (*psNext set), 1 when
// it is no link (or missing), -1 and errno on failure (OS_ERROR_FOREIGN_LINK for a link of
// another user).
int NextHop(const std::string& sPath, std::string* psNext) {
  const CFd link(::open(sPath.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  if (!link.Valid()) return errno == ENOENT ? 1 : -1;
  struct stat st;
  if (::fstatat(link.Get(), "", &st, AT_EMPTY_PATH) != 0) return -1;
  if (!S_ISLNK(st.st_mode)) return 1;
  if (st.st_uid != ::geteuid()) {
    errno = OS_ERROR_FOREIGN_LINK;
    return -1;
  }
  char acTarget[PATH_MAX];
  const ssize_t n = ::readlinkat(link.Get(), "", acTarget, sizeof acTarget);
  if (n < 0) return -1;
  if (n >= static_cast<ssize_t>(sizeof acTarget)) {
    errno = ENAMETOOLONG;
    return -1;
  }
  const std::string sTarget(acTarget, static_cast<size_t>(n));
  *psNext = !sTarget.empty() && sTarget[0] == '/' ? sTarget : ExtractFilePath(sPath) + sTarget;
  return 0;
}

// open(2) without following a link in the last part; a file that O_CREAT makes is given to
// the directory's owner. Opening never waits: O_NONBLOCK keeps a FIFO without writer (or
// reader) from blocking the open, and anything but a regular file is refused afterwards.
CFd OpenNoFollow(const std::string& sPath, int iFlags, int iMode) {
  const int iBase = (iFlags & ~(O_CREAT | O_EXCL)) | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
  CFd fd(::open(sPath.c_str(), iBase));
  bool bCreated = false;
  if (!fd.Valid() && errno == ENOENT && (iFlags & O_CREAT) != 0) {
    // Exclusively, so that we know the file is ours to give to the directory's owner.
    fd = CFd(::open(sPath.c_str(), iBase | O_CREAT | O_EXCL, static_cast<mode_t>(iMode)));
    // Made by another process just now: open it as it is.
    if (!fd.Valid() && errno == EEXIST)
      fd = CFd(::open(sPath.c_str(), iBase));
    else
      bCreated = fd.Valid();
  }
  if (!fd.Valid()) return fd;
  struct stat st;
  if (::fstat(fd.Get(), &st) != 0) return CFd();
  if (!S_ISREG(st.st_mode)) {
    errno = OS_ERROR_NOT_REGULAR;
    return CFd();
  }
  // Regular files ignore O_NONBLOCK for reading and writing; cleared all the same.
  ::fcntl(fd.Get(), F_SETFL, ::fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK);
  if (bCreated) AdoptDirectoryOwner(fd.Get(), sPath);
  return fd;
}

}  // namespace

CFd OpenOwnLinksOnly(const std::string& sName, int iFlags, int iMode, bool* pbForeignLink) {
  if (pbForeignLink) *pbForeignLink = false;
  std::string sPath = sName;
  for (int iHop = 0; iHop <= MAX_LINK_HOPS; ++iHop) {
    CFd fd = OpenNoFollow(sPath, iFlags, iMode);
    // O_NOFOLLOW meets a link (dangling or not) as ELOOP.
    if (fd.Valid() || errno != ELOOP) return fd;
    std::string sNext;
    const int iHopKind = NextHop(sPath, &sNext);
    if (iHopKind < 0) {
      if (errno == OS_ERROR_FOREIGN_LINK && pbForeignLink) *pbForeignLink = true;
      return CFd();
    }
    // iHopKind 1: replaced by something else than a link in between: look again
    if (iHopKind == 0) sPath = sNext;
  }
  errno = ELOOP;
  return CFd();
}

bool FollowOwnLinks(const std::string& sName, std::string& sTarget) {
  sTarget = sName;
  for (int iHop = 0; iHop <= MAX_LINK_HOPS; ++iHop) {
    std::string sNext;
    const int iHopKind = NextHop(sTarget, &sNext);
    if (iHopKind < 0) return false;
    if (iHopKind == 1) return true;
    sTarget = sNext;
  }
  errno = ELOOP;
  return false;
}

void GiveCreatedToDirectoryOwner(int iFd, const std::string& sName) {
  AdoptDirectoryOwner(iFd, sName);
}

bool WriteAll(int iFd, std::string_view sData) {
  while (!sData.empty()) {
    const ssize_t n = ::write(iFd, sData.data(), sData.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    sData.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

char ProcessState(int iPid) {
  std::ifstream stat("/proc/" + std::to_string(iPid) + "/stat");
  std::string sStat;
  std::getline(stat, sStat);
  // "<pid> (<name>) <state> ...": the name may hold blanks and parentheses, the last ')' ends it
  const size_t iClose = sStat.rfind(')');
  if (iClose == std::string::npos || iClose + 2 >= sStat.size()) return 0;
  return sStat[iClose + 2];
}

bool RunAttempts(const TRetryPolicy& policy, const std::function<bool(bool& bStop)>& fnAttempt,
                 int* piLastError, const std::function<bool()>& fnOnlyBusy) {
  int iErr = 0;
  int iFailed = 0;
  int iBusy = 0;
  while (policy.iAttempts > 0) {
    bool bStop = false;
    if (fnAttempt(bStop)) {
      if (piLastError) *piLastError = 0;
      return true;
    }
    iErr = errno;
    if (bStop) break;
    if (iErr == EWOULDBLOCK && fnOnlyBusy && iBusy < policy.iBusyAttempts && fnOnlyBusy()) {
      // Waiting in a queue that moves is not failing: the count starts again.
      ++iBusy;
      iFailed = 0;
      SleepMs(policy.iWaitMs);
      continue;
    }
    ++iFailed;
    if (policy.fnOnFailure) policy.fnOnFailure(iFailed, iErr);
    if (iFailed >= policy.iAttempts) break;
    SleepMs(policy.iWaitMs);
  }
  if (piLastError) *piLastError = iErr;
  return false;
}
