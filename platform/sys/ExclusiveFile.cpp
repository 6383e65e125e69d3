// Exclusive file access with retries: the serialisation of log writers across objects,
// threads and processes.

#include "platform/sys/Files.h"

#include "platform/sys/FileAccess.h"
#include "platform/sys/OsError.h"
#include "platform/text/Text.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

TExclusiveFile::~TExclusiveFile() { Close(); }

TExclusiveFile::TExclusiveFile(TExclusiveFile&& other) noexcept
    : m_iFd(other.m_iFd), m_sFileName(std::move(other.m_sFileName)) {
  other.m_iFd = -1;
}

TExclusiveFile& TExclusiveFile::operator=(TExclusiveFile&& other) noexcept {
  if (this != &other) {
    Close();
    m_iFd = other.m_iFd;
    m_sFileName = std::move(other.m_sFileName);
    other.m_iFd = -1;
  }
  return *this;
}

void TExclusiveFile::Close() noexcept {
  if (m_iFd >= 0) {
    // closing the last descriptor of the open file releases the lock as well
    ::close(m_iFd);
    m_iFd = -1;
  }
}

void TExclusiveFile::Append(std::string_view sData) {
  if (m_iFd < 0)
    RaiseOsError(TOsErrorKind::InOut, EBADF, "Datei '" + m_sFileName + "' ist nicht offen");
  if (!WriteAll(m_iFd, sData))
    RaiseOsError(TOsErrorKind::InOut, errno,
                 "Datei '" + m_sFileName + "' kann nicht geschrieben werden");
}

int64_t TExclusiveFile::Size() const {
  struct stat st;
  if (m_iFd < 0 || ::fstat(m_iFd, &st) != 0)
    RaiseOsError(TOsErrorKind::InOut, m_iFd < 0 ? EBADF : errno,
                 Cp1252("Größe der Datei '") + m_sFileName + "' nicht lesbar");
  return static_cast<int64_t>(st.st_size);
}

namespace {

// One attempt: open (creating) and lock without waiting. -1 and errno on failure.
// A writer may have renamed the file (log rotation) between our open and our lock; then the
// lock guards the renamed file, so the name is opened again.
int TryOpenLocked(const std::string& sName) {
  for (int iRound = 0; iRound < 3; ++iRound) {
    const int iFd = OpenOwnLinksOnly(sName, O_RDWR | O_APPEND | O_CREAT, 0644);
    if (iFd < 0) return -1;
    if (::flock(iFd, LOCK_EX | LOCK_NB) != 0) {
      const int iErr = errno;
      ::close(iFd);
      errno = iErr;
      return -1;
    }
    struct stat stOpen, stName;
    if (::fstat(iFd, &stOpen) == 0 && ::stat(sName.c_str(), &stName) == 0 &&
        stOpen.st_ino == stName.st_ino && stOpen.st_dev == stName.st_dev)
      return iFd;
    ::close(iFd);
  }
  errno = EAGAIN;
  return -1;
}

}  // namespace

TExclusiveFile OpenExclusive(const std::string& sName, const TRetryPolicy& policy,
                             int* piLastError) {
  TExclusiveFile file;
  const std::string sResolved = policy.bNameResolved ? sName : ResolveFileName(sName);
  RunAttempts(
      policy,
      [&](bool& bStop) {
        const int iFd = TryOpenLocked(sResolved);
        // no regular file: waiting would not change that
        if (iFd < 0) bStop = errno == OS_ERROR_NOT_REGULAR;
        if (iFd < 0) return false;
        file.m_iFd = iFd;
        file.m_sFileName = sResolved;
        return true;
      },
      piLastError);
  return file;
}
