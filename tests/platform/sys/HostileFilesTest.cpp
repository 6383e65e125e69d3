// Files under hostile conditions: a FIFO, a device or a directory where a file belongs, links
// planted by another user, and a process (root) that writes in a directory of another user.
// Nothing may wait for ever, follow another user's link, or leave files that their directory's
// owner cannot use.

#include "platform/sys/FileAccess.h"
#include "platform/sys/Files.h"

#include "platform/errors/Errors.h"
#include "platform/sys/OsError.h"
#include "platform/text/Text.h"
#include "tests/support/OtherUser.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace {

namespace fs = std::filesystem;

void Put(const std::string& sName, const std::string& sContent) {
  std::ofstream(sName, std::ios::binary | std::ios::trunc) << sContent;
}

std::string Get(const std::string& sName) {
  std::ifstream in(sName, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

int ModeOf(const std::string& sName) {
  struct stat st {};
  ::lstat(sName.c_str(), &st);
  return static_cast<int>(st.st_mode & 07777);
}

bool IsFifo(const std::string& sName) {
  struct stat st {};
  return ::lstat(sName.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// Two attempts without waiting.
TRetryPolicy TwoAttempts() {
  TRetryPolicy policy;
  policy.iAttempts = 2;
  policy.iWaitMs = 0;
  return policy;
}

class CHostileFilesTest : public ::testing::Test {
protected:
  std::string File(const std::string& sName) const { return m_Dir.File(sName); }
  CTempDir m_Dir;
};

// Every way of reading or writing a file by name refuses what is no regular file, at once.
// With the open(2) of old a FIFO without a writer (or reader) blocked for ever and /dev/zero was
// read without end; each case runs in a child that is killed when it hangs.
TEST_F(CHostileFilesTest, WhatIsNoRegularFileIsRefusedWithoutWaiting) {
  struct TEntry {
    const char* pszName;
    std::function<void(const std::string&)> make;
  };
  const std::vector<TEntry> aEntries = {
      {"FIFO", [](const std::string& s) { ASSERT_EQ(mkfifo(s.c_str(), 0644), 0); }},
      {"link to /dev/zero", [](const std::string& s) { fs::create_symlink("/dev/zero", s); }},
      {"directory", [](const std::string& s) { fs::create_directory(s); }},
  };
  struct TAccess {
    const char* pszName;
    std::function<bool(const std::string&)> refused;  // true when refused, as it must be
  };
  const std::vector<TAccess> aAccesses = {
      {"TryReadWholeFile",
       [](const std::string& s) {
         std::string sContent;
         return !TryReadWholeFile(s, sContent) &&
                (errno == OS_ERROR_NOT_REGULAR || errno == EISDIR);
       }},
      {"OpenFileForReading", [](const std::string& s) { return OpenFileForReading(s) == nullptr; }},
      {"AppendToFile",
       [](const std::string& s) {
         try {
           AppendToFile(s, "zeile\r\n");
         } catch (const EInOutError&) {
           return true;
         }
         return false;
       }},
      {"WriteFileAtomic",
       [](const std::string& s) {
         try {
           WriteFileAtomic(s, "neu");
         } catch (const EInOutError& e) {
           return std::string(e.what()).find("kann nicht geschrieben werden") != std::string::npos;
         }
         return false;
       }},
      {"OpenExclusive",
       [](const std::string& s) { return !OpenExclusive(s, TwoAttempts()).IsOpen(); }},
      {"TSharedFile", [](const std::string& s) { return !TSharedFile(s).Lock(TwoAttempts()); }},
      {"CopyFile from it", [](const std::string& s) { return !CopyFile(s, s + ".copy"); }},
  };
  for (const TEntry& entry : aEntries) {
    for (const TAccess& access : aAccesses) {
      SCOPED_TRACE(std::string(entry.pszName) + ", " + access.pszName);
      const std::string sName = File("entry");
      fs::remove_all(sName);
      entry.make(sName);
      const int iExit = RunInChild([&] { return access.refused(sName) ? 0 : 1; }, false, 20);
      EXPECT_EQ(iExit, 0) << "-1: hung, 1: not refused";
      EXPECT_FALSE(fs::exists(sName + ".copy"));
    }
  }
  // The entry itself is left as it was.
  fs::remove_all(File("entry"));
  ASSERT_EQ(mkfifo(File("entry").c_str(), 0644), 0);
  EXPECT_THROW(WriteFileAtomic(File("entry"), "neu"), EInOutError);
  EXPECT_TRUE(IsFifo(File("entry")));
}

// The text of the refusal names what is wrong instead of a misleading system text.
TEST_F(CHostileFilesTest, RefusalsHaveTextsOfTheirOwn) {
  EXPECT_NE(OsErrorText(OS_ERROR_NOT_REGULAR).find(Cp1252("keine gewöhnliche Datei")),
            std::string::npos);
  EXPECT_EQ(OsErrorText(OS_ERROR_FOREIGN_LINK), "symbolischer Link eines anderen Benutzers");
}

// A limit on the size: a file far larger than any settings file is not read into memory.
TEST_F(CHostileFilesTest, ReadingStopsAtTheSizeLimit) {
  Put(File("klein"), "12345");
  std::string s;
  EXPECT_TRUE(TryReadWholeFile(File("klein"), s, 5));
  EXPECT_EQ(s, "12345");
  EXPECT_FALSE(TryReadWholeFile(File("klein"), s, 4));
  EXPECT_EQ(errno, EFBIG);
  EXPECT_EQ(s, "");
  // sparse: 4 GiB on paper, nothing on disk
  ASSERT_EQ(truncate((Put(File("gross"), ""), File("gross")).c_str(), 4LL << 30), 0);
  EXPECT_FALSE(TryReadWholeFile(File("gross"), s, 16 << 20));
  EXPECT_EQ(errno, EFBIG);
  EXPECT_THROW(ReadWholeFile(File("gross"), 16 << 20), EInOutError);
}

// Links in the last part of a name are followed only when they belong to this process's user;
// a link of another user is refused for reading and writing alike, also when it dangles (a
// root process would otherwise create its target) and also as the second hop of an own link.
TEST_F(CHostileFilesTest, LinksOfAnotherUserAreNeitherReadNorWrittenThrough) {
  if (!RunningAsRoot()) GTEST_SKIP() << "only root can give a link to another user";
  const std::string sSecret = File("secret");
  struct TCase {
    const char* pszName;
    bool bDangling;
    bool bChain;
  };
  for (const TCase& c : {TCase{"link", false, false}, TCase{"dangling link", true, false},
                         TCase{"own link to a foreign link", false, true}}) {
    SCOPED_TRACE(c.pszName);
    fs::remove(sSecret);
    fs::remove(File("hop"));
    fs::remove(File("name"));
    if (!c.bDangling) {
      Put(sSecret, "geheim");
      chmod(sSecret.c_str(), 0600);
    }
    if (c.bChain) {
      fs::create_symlink(sSecret, File("hop"));
      ASSERT_TRUE(GiveToOtherUser(File("hop")));
      fs::create_symlink("hop", File("name"));
    } else {
      fs::create_symlink(sSecret, File("name"));
      ASSERT_TRUE(GiveToOtherUser(File("name")));
    }
    EXPECT_TRUE(IsLinkOfOtherUser(File("name")));
    std::string s;
    EXPECT_FALSE(TryReadWholeFile(File("name"), s));
    EXPECT_EQ(errno, OS_ERROR_FOREIGN_LINK);
    EXPECT_THROW(WriteFileAtomic(File("name"), "fremd"), EInOutError);
    EXPECT_THROW(AppendToFile(File("name"), "fremd"), EInOutError);
    EXPECT_FALSE(CopyFile(File("name"), File("copy")));
    EXPECT_EQ(fs::exists(sSecret), !c.bDangling);
    if (!c.bDangling) {
      EXPECT_EQ(Get(sSecret), "geheim");
      EXPECT_EQ(ModeOf(sSecret), 0600);
    }
    EXPECT_TRUE(fs::is_symlink(File("name")));
  }
}

// Through a link of one's own the target is rewritten and keeps its owner, group and mode; the
// link stays. A rewritten file in general keeps them (a run as root must not take a file over).
TEST_F(CHostileFilesTest, ARewriteKeepsOwnerGroupAndModeOfTheFile) {
  if (!RunningAsRoot()) GTEST_SKIP() << "only root can make files of another user";
  const std::string sTarget = File("target.ini");
  for (bool bThroughLink : {false, true}) {
    SCOPED_TRACE(bThroughLink ? "through an own link" : "the file itself");
    fs::remove(File("link.ini"));
    Put(sTarget, "alt");
    ASSERT_TRUE(GiveToOtherUser(sTarget));
    chmod(sTarget.c_str(), 0640);
    const std::string sName = bThroughLink ? File("link.ini") : sTarget;
    if (bThroughLink) fs::create_symlink("target.ini", sName);
    WriteFileAtomic(sName, "neu", 0600);
    EXPECT_EQ(Get(sTarget), "neu");
    EXPECT_EQ(OwnerOf(sTarget), "65534:65534");
    EXPECT_EQ(ModeOf(sTarget), 0640);
    EXPECT_EQ(fs::is_symlink(sName), bThroughLink);
  }
  EXPECT_FALSE(IsLinkOfOtherUser(File("link.ini")));
}

// What a process (root) creates in a directory of another user belongs to that user: files,
// directories, copies and new files of a rewrite. In its own directory nothing changes.
TEST_F(CHostileFilesTest, WhatRootCreatesInADirectoryOfAnotherUserIsThatUsers) {
  if (!RunningAsRoot()) GTEST_SKIP() << "only root can create files for another user";
  const std::string sOther = File("other");
  fs::create_directory(sOther);
  ASSERT_TRUE(GiveToOtherUser(sOther));
  Put(File("source"), "quelle");
  struct TCase {
    const char* pszName;
    std::function<void(const std::string&)> create;
  };
  const std::vector<TCase> aCases = {
      {"AppendToFile", [](const std::string& s) { AppendToFile(s, "x"); }},
      {"WriteFileAtomic", [](const std::string& s) { WriteFileAtomic(s, "x", 0600); }},
      {"CopyFile", [this](const std::string& s) { ASSERT_TRUE(CopyFile(File("source"), s)); }},
      {"OpenExclusive",
       [](const std::string& s) { ASSERT_TRUE(OpenExclusive(s, TRetryPolicy{}).IsOpen()); }},
      {"TSharedFile",
       [](const std::string& s) { ASSERT_TRUE(TSharedFile(s).Lock(TRetryPolicy{})); }},
      {"CreateDir", [](const std::string& s) { ASSERT_TRUE(CreateDir(s)); }},
      {"ForceDirectories", [](const std::string& s) { ASSERT_TRUE(ForceDirectories(s + "/a/b")); }},
  };
  for (const TCase& c : aCases) {
    SCOPED_TRACE(c.pszName);
    c.create(sOther + "/neu");
    EXPECT_EQ(OwnerOf(sOther + "/neu"), "65534:65534");
    if (std::string(c.pszName) == "ForceDirectories") {
      EXPECT_EQ(OwnerOf(sOther + "/neu/a/b"), "65534:65534");
    }
    fs::remove_all(sOther + "/neu");
    c.create(File("eigen"));
    EXPECT_EQ(OwnerOf(File("eigen")), "0:0");
    fs::remove_all(File("eigen"));
  }
  // An existing file of root's in that directory stays root's when rewritten.
  Put(sOther + "/root.ini", "alt");
  WriteFileAtomic(sOther + "/root.ini", "neu");
  EXPECT_EQ(OwnerOf(sOther + "/root.ini"), "0:0");
}

// A file that may be written in a directory that may not (the directory belongs to another
// user): WriteFileInPlace rewrites it, and the file's time says when the content is whole.
TEST_F(CHostileFilesTest, AFileInADirectoryWithoutWriteRightIsRewrittenInPlace) {
  if (!RunningAsRoot()) GTEST_SKIP() << "runs a child as another user";
  const std::string sDir = File("ro");
  fs::create_directory(sDir);
  chmod(m_Dir.Path().c_str(), 0755);
  chmod(sDir.c_str(), 0555);
  const std::string sFile = sDir + "/cache";
  Put(sFile, "alter Inhalt, recht lang");
  ASSERT_TRUE(GiveToOtherUser(sFile));
  chmod(sFile.c_str(), 0640);
  const timespec aOld[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
  utimensat(AT_FDCWD, sFile.c_str(), aOld, 0);
  const int iExit = RunInChild(
      [&] {
        try {
          WriteFileAtomic(sFile, "neu");
          return 2;  // the directory was writable after all: the test proves nothing
        } catch (const EInOutError&) {}
        WriteFileInPlace(sFile, "neu");
        return 0;
      },
      true);
  EXPECT_EQ(iExit, 0);
  EXPECT_EQ(Get(sFile), "neu");
  EXPECT_EQ(OwnerOf(sFile), "65534:65534");
  EXPECT_EQ(ModeOf(sFile), 0640);
  struct stat st {};
  stat(sFile.c_str(), &st);
  EXPECT_GT(st.st_mtime, 1000000000);

  // A second writer holds it: refused at once, the content unchanged.
  const int iFd = open(sFile.c_str(), O_RDONLY);
  ASSERT_EQ(flock(iFd, LOCK_EX), 0);
  EXPECT_THROW(WriteFileInPlace(sFile, "anders"), EInOutError);
  close(iFd);
  EXPECT_EQ(Get(sFile), "neu");
  EXPECT_THROW(WriteFileInPlace(File("fehlt"), "x"), EInOutError);
  EXPECT_FALSE(fs::exists(File("fehlt")));
}

}  // namespace
