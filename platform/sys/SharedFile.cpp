// A file shared by several appending writers, kept open between their turns.

#include "platform/sys/Files.h"

#include "platform/sys/FileAccess.h"
#include "platform/sys/OsError.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <cerrno>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

// Counts the forks that made this process, so that a descriptor can tell whether it was opened
// by this process without asking the kernel for the process id on every turn.
std::atomic<unsigned> g_iForkGeneration{0};

void CountFork() { g_iForkGeneration.fetch_add(1, std::memory_order_relaxed); }

unsigned ForkGeneration() {
  static const bool s_bCounting = ::pthread_atfork(nullptr, nullptr, CountFork) == 0;
  (void)s_bCounting;
  return g_iForkGeneration.load(std::memory_order_relaxed);
}

// What a writer's turn changes about a file: its identity when it is replaced, its size when a
// line is appended. A missing file has the stamp of none.
struct TFileStamp {
  uint64_t iDev = 0;
  uint64_t iIno = 0;
  int64_t iSize = -1;
  bool operator!=(const TFileStamp& other) const {
    return iDev != other.iDev || iIno != other.iIno || iSize != other.iSize;
  }
};

TFileStamp StampOf(const std::string& sName) {
  struct stat st;
  if (::stat(sName.c_str(), &st) != 0) return {};
  return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
          static_cast<int64_t>(st.st_size)};
}

// The process that holds the flock lock on the file (iDev, iIno), as the kernel lists it in
// /proc/locks ("1: FLOCK  ADVISORY  WRITE <pid> <major>:<minor>:<inode> 0 EOF", waiters marked
// "->"); 0 when none is listed or the list cannot be read.
pid_t FlockHolder(uint64_t iDev, uint64_t iIno) {
  std::ifstream locks("/proc/locks");
  std::string sLine;
  while (std::getline(locks, sLine)) {
    std::istringstream in(sLine);
    std::string sNumber, sKind, sMode, sAccess, sFile;
    long iPid = 0;
    if (!(in >> sNumber >> sKind) || sKind != "FLOCK") continue;
    if (!(in >> sMode >> sAccess >> iPid >> sFile)) continue;
    unsigned iMajor = 0, iMinor = 0;
    unsigned long long iInode = 0;
    if (std::sscanf(sFile.c_str(), "%x:%x:%llu", &iMajor, &iMinor, &iInode) != 3) continue;
    if (iInode == iIno && ::makedev(iMajor, iMinor) == iDev) return static_cast<pid_t>(iPid);
  }
  return 0;
}

// Whether another process holds the lock and is at work: running, waiting for the CPU or for
// its disk ("R", "D" in /proc/<pid>/stat). A writer kept from the CPU by a loaded machine will
// let the lock go; one that is stopped, asleep or a program that keeps the file to itself will
// not. A holder that is this very process (another of its descriptors) cannot let go while
// this one waits; the kernel may list no holder (another pid namespace): both count as held.
bool HolderAtWork(uint64_t iDev, uint64_t iIno) {
  const pid_t pid = FlockHolder(iDev, iIno);
  if (pid <= 0 || pid == ::getpid()) return false;
  const char cState = ProcessState(pid);
  return cState == 'R' || cState == 'D';
}

}  // namespace

int TSharedFile::TryLock(bool* pbForeignLink) {
  // A descriptor inherited through fork shares its lock with the parent's: a turn of the child
  // would not keep the parent out. The child opens its own.
  if (m_Fd.Valid() && m_iForkGeneration != ForkGeneration()) m_Fd.Close();
  // The name may change between the open and the lock (another writer rotates), so a turn may
  // need a second open; more than three in a row means the name changes faster than we can look.
  for (int iRound = 0; iRound < 3; ++iRound) {
    if (!m_Fd.Valid()) {
      CFd fd = OpenOwnLinksOnly(m_sName, O_RDWR | O_APPEND | O_CREAT, 0644, pbForeignLink);
      if (!fd.Valid()) return -1;
      struct stat st;
      if (::fstat(fd.Get(), &st) != 0) return -1;
      m_Fd = std::move(fd);
      m_iForkGeneration = ForkGeneration();
      m_iDev = st.st_dev;
      m_iIno = st.st_ino;
    }
    if (::flock(m_Fd.Get(), LOCK_EX | LOCK_NB) != 0) return -1;
    struct stat st;
    if (::stat(m_sName.c_str(), &st) == 0 && st.st_dev == m_iDev && st.st_ino == m_iIno) {
      m_iSize = static_cast<int64_t>(st.st_size);
      m_bLocked = true;
      return 0;
    }
    Close();
  }
  errno = EAGAIN;
  return -1;
}

bool TSharedFile::Lock(const TRetryPolicy& policy, int* piLastError, bool* pbForeignLink) {
  if (m_bLocked) return true;
  bool bForeignLink = false;
  // A lock is only busy, not held, while it moves on - every turn of another writer appends to
  // the file, or replaces it when it rotates - or while its holder is at work on its turn. The
  // first look is taken when an attempt first finds the lock taken, not before the first
  // attempt: nearly every turn gets the lock at once and then costs no look at the name.
  std::optional<TFileStamp> lastSeen;
  const bool bLocked = RunAttempts(
      policy,
      [&](bool& bStop) {
        if (TryLock(&bForeignLink) == 0) return true;
        // waiting would change neither
        bStop = bForeignLink || errno == OS_ERROR_NOT_REGULAR;
        return false;
      },
      piLastError,
      [&] {
        const TFileStamp seen = StampOf(m_sName);
        const bool bChanged = lastSeen && seen != *lastSeen;
        lastSeen = seen;
        return bChanged || (m_Fd.Valid() && HolderAtWork(m_iDev, m_iIno));
      });
  if (pbForeignLink) *pbForeignLink = bForeignLink;
  return bLocked;
}

void TSharedFile::Append(std::string_view sData) {
  if (!m_bLocked)
    RaiseOsError(TOsErrorKind::InOut, EBADF, "Datei '" + m_sName + "' ist nicht gesperrt");
  if (!WriteAll(m_Fd.Get(), sData))
    RaiseOsError(TOsErrorKind::InOut, errno,
                 "Datei '" + m_sName + "' kann nicht geschrieben werden");
}

bool TSharedFile::MoveTo(const std::string& sTo) {
  if (!m_bLocked) {
    errno = EBADF;
    return false;
  }
  // A plain rename, not the write-through move: after a crash the log would merely be found
  // under its old name again.
  if (::renameat2(AT_FDCWD, m_sName.c_str(), AT_FDCWD, sTo.c_str(), RENAME_NOREPLACE) != 0)
    return false;
  // Closing releases the lock only now, after the rename: a writer waiting for it then finds
  // the name pointing elsewhere and opens the new file.
  Close();
  return true;
}

void TSharedFile::Unlock() noexcept {
  if (m_bLocked) {
    ::flock(m_Fd.Get(), LOCK_UN);
    m_bLocked = false;
  }
}

void TSharedFile::Close() noexcept {
  // closing the last descriptor of the open file releases the lock as well
  m_Fd.Close();
  m_bLocked = false;
}
