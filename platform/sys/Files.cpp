// Queries and changes of files and directories, and whole-file reads and writes.

#include "platform/sys/Files.h"

#include "platform/sys/Fd.h"
#include "platform/sys/FileAccess.h"
#include "platform/sys/OsError.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include <climits>
#include <vector>

namespace {

bool ReadAll(int iFd, std::string& sContent) {
  sContent.clear();
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(iFd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    sContent.append(buf, static_cast<size_t>(n));
  }
}

// Flushes a directory so that a rename or a new entry in it survives a crash.
void SyncDirectory(const std::string& sName) {
  const std::string sDir = ExtractFilePath(sName);
  CFd dir(::open(sDir.empty() ? "." : sDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Valid()) ::fsync(dir.Get());
}

// A temporary file next to sTarget, removed again unless Keep() is called.
class CTempFile {
public:
  explicit CTempFile(const std::string& sTarget) {
    m_sName = ExtractFilePath(sTarget) + "." + ExtractFileName(sTarget) + ".tmpXXXXXX";
    std::vector<char> buf(m_sName.begin(), m_sName.end());
    buf.push_back('\0');
    const int iFd = ::mkostemp(buf.data(), O_CLOEXEC);
    if (iFd >= 0) {
      m_sName = buf.data();
      m_Fd = CFd(iFd);
      m_bCreated = true;
      // Held until the file is closed: a temporary file nobody holds was left by a writer
      // that died, and RemoveStaleTempFiles may take it away.
      ::flock(iFd, LOCK_EX);
    }
  }
  ~CTempFile() {
    m_Fd.Reset();
    if (m_bCreated && !m_bKept) ::unlink(m_sName.c_str());
  }
  bool Valid() const { return m_bCreated; }
  int Fd() const { return m_Fd.Get(); }
  const std::string& Name() const { return m_sName; }
  bool Close() { return m_Fd.Reset(); }
  void Keep() { m_bKept = true; }

private:
  std::string m_sName;
  CFd m_Fd;
  bool m_bCreated = false;
  bool m_bKept = false;
};

// The name of a temporary file of sTarget without its six random characters.
std::string TempPrefix(const std::string& sTarget) {
  return ExtractFilePath(sTarget) + "." + ExtractFileName(sTarget) + ".tmp";
}

// What a rewrite must keep of the file it replaces: owner, group and permission bits, or, for a
// new file, the mode asked for and the directory's owner (GiveCreatedToDirectoryOwner).
struct TKeptAttributes {
  bool bExisting = false;
  uid_t iUid = 0;
  gid_t iGid = 0;
  int iMode = 0;
};

// The attributes that sTarget (no link) has now. false (errno set) when it is there but no
// regular file: renaming over a device or FIFO would replace it, and a directory cannot be.
bool KeptAttributesOf(const std::string& sTarget, int iNewMode, TKeptAttributes& kept) {
  struct stat st;
  kept = TKeptAttributes();
  kept.iMode = iNewMode;
  if (::lstat(sTarget.c_str(), &st) != 0) return errno == ENOENT;
  if (!S_ISREG(st.st_mode)) {
    errno = OS_ERROR_NOT_REGULAR;
    return false;
  }
  kept.bExisting = true;
  kept.iUid = st.st_uid;
  kept.iGid = st.st_gid;
  kept.iMode = static_cast<int>(st.st_mode & 07777);
  return true;
}

// Writes sData into a fresh temporary file next to sTarget with iMode, flushed and closed;
// on success the caller moves it into place and calls Keep(). errno tells why on failure.
// The temporary file takes the kept owner and group (a file of another user that cannot be given
// back to its owner is not replaced: errno EPERM) or, for a new file, those of the directory.
bool WriteTemp(CTempFile& tmp, std::string_view sData, const TKeptAttributes& kept) {
  if (!tmp.Valid()) return false;
  if (kept.bExisting) {
    struct stat st;
    if (::fstat(tmp.Fd(), &st) != 0) return false;
    if ((st.st_uid != kept.iUid || st.st_gid != kept.iGid) &&
        ::fchown(tmp.Fd(), kept.iUid, kept.iGid) != 0)
      return false;
  } else {
    GiveCreatedToDirectoryOwner(tmp.Fd(), tmp.Name());
  }
  // after fchown, which clears the set-id bits
  if (::fchmod(tmp.Fd(), static_cast<mode_t>(kept.iMode)) != 0) return false;
  if (!WriteAll(tmp.Fd(), sData)) return false;
  if (::fsync(tmp.Fd()) != 0) return false;
  return tmp.Close();
}

}  // namespace

bool FileExists(const std::string& sName) {
  struct stat st;
  return !sName.empty() && ::stat(ResolveFileName(sName).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& sName) {
  struct stat st;
  return !sName.empty() && ::stat(ResolveFileName(sName).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int64_t FileSize(const std::string& sName) {
  struct stat st;
  if (::stat(ResolveFileName(sName).c_str(), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

std::string GetCurrentDir() {
  std::vector<char> buf(PATH_MAX);
  for (;;) {
    if (::getcwd(buf.data(), buf.size()) != nullptr) return buf.data();
    if (errno != ERANGE)
      RaiseOsError(TOsErrorKind::OS, errno, "Das aktuelle Verzeichnis ist nicht lesbar");
    buf.resize(buf.size() * 2);
  }
}

namespace {

// A directory that this process has just made: given to the owner of its parent directory.
void GiveDirectoryAway(const std::string& sDir) {
  std::string sName = sDir;
  while (sName.size() > 1 && sName.back() == '/') sName.pop_back();
  CFd dir(::open(sName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (dir.Valid()) GiveCreatedToDirectoryOwner(dir.Get(), sName);
}

}  // namespace

bool CreateDir(const std::string& sDir) {
  if (sDir.empty() || ::mkdir(sDir.c_str(), 0755) != 0) return false;
  GiveDirectoryAway(sDir);
  return true;
}

bool ForceDirectories(const std::string& sDir) {
  if (sDir.empty()) return false;
  std::string sPath;
  size_t i = 0;
  while (i <= sDir.size()) {
    const size_t p = sDir.find('/', i);
    const size_t iEnd = p == std::string::npos ? sDir.size() : p;
    sPath = sDir.substr(0, iEnd);
    if (!sPath.empty()) {
      if (::mkdir(sPath.c_str(), 0755) == 0)
        GiveDirectoryAway(sPath);
      else if (errno != EEXIST)
        return false;
    }
    i = iEnd + 1;
  }
  return DirectoryExists(sDir);
}

bool DeleteFile(const std::string& sName) {
  return !sName.empty() && ::unlink(ResolveFileName(sName).c_str()) == 0;
}

bool RenameReplacing(const std::string& sFrom, const std::string& sTo) {
  if (::rename(sFrom.c_str(), sTo.c_str()) != 0) return false;
  SyncDirectory(sTo);
  return true;
}

bool MoveFileNoReplace(const std::string& sFrom, const std::string& sTo) {
  if (::renameat2(AT_FDCWD, sFrom.c_str(), AT_FDCWD, sTo.c_str(), RENAME_NOREPLACE) == 0) {
    SyncDirectory(sTo);
    return true;
  }
  const int iErr = errno;
  if (iErr == EXDEV) {
    // another file system: copy without replacing, then remove the original
    if (!CopyFile(sFrom, sTo, true)) return false;
    if (::unlink(sFrom.c_str()) != 0) return false;
    return true;
  }
  if (iErr == EINVAL || iErr == ENOSYS) {
    // a file system without the no-replace flag: a hard link never replaces either
    struct stat st;
    if (::lstat(sFrom.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) &&
        ::link(sFrom.c_str(), sTo.c_str()) == 0) {
      ::unlink(sFrom.c_str());
      SyncDirectory(sTo);
      return true;
    }
    return false;
  }
  errno = iErr;
  return false;
}

bool CopyFile(const std::string& sFrom, const std::string& sTo, bool bFailIfExists) {
  const std::string sSource = ResolveFileName(sFrom);
  const std::string sTarget = ResolveFileName(sTo);
  CFd src(OpenOwnLinksOnly(sSource, O_RDONLY, 0));
  struct stat st;
  if (!src.Valid() || ::fstat(src.Get(), &st) != 0) return false;
  if (bFailIfExists && EntryExists(sTarget)) {
    errno = EEXIST;
    return false;
  }
  std::string sData;
  if (!ReadAll(src.Get(), sData)) return false;
  // The copy has the source's permission bits; an existing target keeps its owner and group.
  TKeptAttributes kept;
  if (!KeptAttributesOf(sTarget, 0, kept)) return false;
  kept.iMode = static_cast<int>(st.st_mode & 07777);
  CTempFile tmp(sTarget);
  if (!WriteTemp(tmp, sData, kept)) return false;
  const bool bMoved =
      bFailIfExists ? MoveFileNoReplace(tmp.Name(), sTarget) : RenameReplacing(tmp.Name(), sTarget);
  if (!bMoved) return false;
  tmp.Keep();
  return true;
}

std::FILE* OpenFileForReading(const std::string& sName) {
  CFd fd(OpenOwnLinksOnly(ResolveFileName(sName), O_RDONLY, 0));
  if (!fd.Valid()) return nullptr;
  std::FILE* pFile = ::fdopen(fd.Get(), "rb");
  if (pFile != nullptr) fd.Release();
  return pFile;
}

bool TryReadWholeFile(const std::string& sName, std::string& sContent, int64_t iMaxBytes) {
  sContent.clear();
  CFd fd(OpenOwnLinksOnly(ResolveFileName(sName), O_RDONLY, 0));
  struct stat st;
  if (!fd.Valid() || ::fstat(fd.Get(), &st) != 0) return false;
  if (iMaxBytes >= 0 && st.st_size > iMaxBytes) {
    errno = EFBIG;
    return false;
  }
  if (!ReadAll(fd.Get(), sContent)) return false;
  if (iMaxBytes >= 0 && static_cast<int64_t>(sContent.size()) > iMaxBytes) {
    // grew while it was read
    sContent.clear();
    errno = EFBIG;
    return false;
  }
  return true;
}

std::string ReadWholeFile(const std::string& sName, int64_t iMaxBytes) {
  std::string sContent;
  if (!TryReadWholeFile(sName, sContent, iMaxBytes))
    RaiseOsError(TOsErrorKind::InOut, errno, "Datei '" + sName + "' kann nicht gelesen werden");
  return sContent;
}

void AppendToFile(const std::string& sName, std::string_view sData, int iMode) {
  bool bForeignLink = false;
  CFd fd(OpenOwnLinksOnly(ResolveFileName(sName), O_WRONLY | O_APPEND | O_CREAT, iMode,
                          &bForeignLink));
  if (bForeignLink)
    RaiseOsError(TOsErrorKind::InOut, "Datei '" + sName + "' kann nicht geschrieben werden",
                 "symbolischer Link eines anderen Benutzers");
  if (!fd.Valid() || !WriteAll(fd.Get(), sData) || !fd.Reset())
    RaiseOsError(TOsErrorKind::InOut, errno, "Datei '" + sName + "' kann nicht geschrieben werden");
}

void RemoveStaleTempFiles(const std::string& sName) {
  // Younger files are spared: a writer holds its lock only from just after creating the file.
  constexpr time_t MIN_AGE_SECONDS = 2;
  std::string sTarget;
  if (!FollowOwnLinks(ResolveFileName(sName), sTarget)) return;
  const std::string sPrefix = TempPrefix(sTarget);
  const std::string sDir = ExtractFilePath(sPrefix);
  for (const std::string& sEntry : FindFiles(sPrefix + "??????")) {
    const std::string sPath = sDir + sEntry;
    CFd fd(::open(sPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st;
    if (!fd.Valid() || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (std::time(nullptr) - st.st_mtime < MIN_AGE_SECONDS) continue;
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0) ::unlink(sPath.c_str());
  }
}

void WriteFileAtomic(const std::string& sName, std::string_view sData, int iMode) {
  std::string sTarget;
  TKeptAttributes kept;
  if (!FollowOwnLinks(ResolveFileName(sName), sTarget) || !KeptAttributesOf(sTarget, iMode, kept))
    RaiseOsError(TOsErrorKind::InOut, errno, "Datei '" + sName + "' kann nicht geschrieben werden");
  RemoveStaleTempFiles(sTarget);
  CTempFile tmp(sTarget);
  if (!WriteTemp(tmp, sData, kept) || !RenameReplacing(tmp.Name(), sTarget))
    RaiseOsError(TOsErrorKind::InOut, errno, "Datei '" + sName + "' kann nicht geschrieben werden");
  tmp.Keep();
}

void WriteFileInPlace(const std::string& sName, std::string_view sData) {
  const auto fail = [&](int iError) {
    RaiseOsError(TOsErrorKind::InOut, iError,
                 "Datei '" + sName + "' kann nicht geschrieben werden");
  };
  CFd fd(OpenOwnLinksOnly(ResolveFileName(sName), O_WRONLY, 0));
  if (!fd.Valid()) fail(errno);
  // A second writer of the same file would mix its bytes into ours: it gives up instead.
  if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) fail(errno);
  const timespec aStale[2] = {{0, UTIME_OMIT}, {0, 0}};
  const timespec aNow[2] = {{0, UTIME_OMIT}, {0, UTIME_NOW}};
  if (::futimens(fd.Get(), aStale) != 0 || ::fsync(fd.Get()) != 0 ||
      ::ftruncate(fd.Get(), 0) != 0 || !WriteAll(fd.Get(), sData) || ::fsync(fd.Get()) != 0 ||
      ::futimens(fd.Get(), aNow) != 0 || !fd.Reset())
    fail(errno);
}

bool IsLinkOfOtherUser(const std::string& sName) {
  std::string sTarget;
  return !FollowOwnLinks(sName, sTarget) && errno == OS_ERROR_FOREIGN_LINK;
}
