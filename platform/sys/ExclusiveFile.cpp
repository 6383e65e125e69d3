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

void TExclusiveFile::Close() noexcept {
  // closing the last descriptor of the open file releases the lock as well
  m_Fd.Close();
}

void TExclusiveFile::Append(std::string_view sData) {
  if (!m_Fd.Valid())
    RaiseOsError(TOsErrorKind::InOut, EBADF, "Datei '" + m_sFileName + "' ist nicht offen");
  if (!WriteAll(m_Fd.Get(), sData))
    RaiseOsError(TOsErrorKind::InOut, errno,
                 "Datei '" + m_sFileName + "' kann nicht geschrieben werden");
}

int64_t TExclusiveFile::Size() const {
  struct stat st;
  if (!m_Fd.Valid() || ::fstat(m_Fd.Get(), &st) != 0)
    RaiseOsError(TOsErrorKind::InOut, !m_Fd.Valid() ? EBADF : errno,
                 Cp1252("Größe der Datei '") + m_sFileName + "' nicht lesbar");
  return static_cast<int64_t>(st.st_size);
}

namespace {

// One attempt: open (creating) and lock without waiting. None open and errno on failure.
// A writer may have renamed the file (log rotation) between our open and our lock; then the
// lock guards the renamed file, so the name is opened again.
CFd TryOpenLocked(const std::string& sName) {
  for (int iRound = 0; iRound < 3; ++iRound) {
    CFd fd = OpenOwnLinksOnly(sName, O_RDWR | O_APPEND | O_CREAT, 0644);
    if (!fd.Valid()) return fd;
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) return CFd();
    struct stat stOpen, stName;
    if (::fstat(fd.Get(), &stOpen) == 0 && ::stat(sName.c_str(), &stName) == 0 &&
        stOpen.st_ino == stName.st_ino && stOpen.st_dev == stName.st_dev)
      return fd;
  }
  errno = EAGAIN;
  return CFd();
}

}  // namespace

TExclusiveFile OpenExclusive(const std::string& sName, const TRetryPolicy& policy,
                             int* piLastError) {
  TExclusiveFile file;
  const std::string sResolved = policy.bNameResolved ? sName : ResolveFileName(sName);
  RunAttempts(
      policy,
      [&](bool& bStop) {
        CFd fd = TryOpenLocked(sResolved);
        // no regular file: waiting would not change that
        if (!fd.Valid()) bStop = errno == OS_ERROR_NOT_REGULAR;
        if (!fd.Valid()) return false;
        file.m_Fd = std::move(fd);
        file.m_sFileName = sResolved;
        return true;
      },
      piLastError);
  return file;
}
