// Opening files without following links that other users planted; writing and retrying.

#include "platform/sys/FileAccess.h"

#include "platform/datetime/DateTime.h"
#include "platform/sys/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>

namespace {

// As the kernel's limit on links followed while resolving one name.
constexpr int MAX_LINK_HOPS = 40;

}  // namespace

int OpenOwnLinksOnly(const std::string& sName, int iFlags, int iMode, bool* pbForeignLink) {
  if (pbForeignLink) *pbForeignLink = false;
  std::string sPath = sName;
  for (int iHop = 0; iHop <= MAX_LINK_HOPS; ++iHop) {
    const int iFd =
        ::open(sPath.c_str(), iFlags | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(iMode));
    if (iFd >= 0 || errno != ELOOP) return iFd;
    // The last part is a link. Its owner and its target are read through one descriptor of the
    // link itself, so that a link swapped in between cannot pass the check for another.
    const int iLink = ::open(sPath.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (iLink < 0) return -1;
    struct stat st;
    if (::fstatat(iLink, "", &st, AT_EMPTY_PATH) != 0) {
      const int iErr = errno;
      ::close(iLink);
      errno = iErr;
      return -1;
    }
    if (!S_ISLNK(st.st_mode)) {
      // replaced by something else than a link in between: look again
      ::close(iLink);
      continue;
    }
    if (st.st_uid != ::geteuid()) {
      ::close(iLink);
      if (pbForeignLink) *pbForeignLink = true;
      errno = EACCES;
      return -1;
    }
    char acTarget[PATH_MAX];
    const ssize_t n = ::readlinkat(iLink, "", acTarget, sizeof acTarget);
    const int iErr = errno;
    ::close(iLink);
    if (n < 0 || n >= static_cast<ssize_t>(sizeof acTarget)) {
      errno = n < 0 ? iErr : ENAMETOOLONG;
      return -1;
    }
    const std::string sTarget(acTarget, static_cast<size_t>(n));
    sPath = !sTarget.empty() && sTarget[0] == '/' ? sTarget : ExtractFilePath(sPath) + sTarget;
  }
  errno = ELOOP;
  return -1;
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
