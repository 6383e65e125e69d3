// Files and directories: names, masks, the lookup without case, moves, copies, atomic writes.

#include "platform/sys/Files.h"

#include "platform/errors/Errors.h"
#include "platform/sys/Host.h"
#include "platform/sys/OsError.h"
#include "platform/text/Text.h"
#include "tests/platform/sys/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void Put(const std::string& sName, const std::string& sContent) {
  std::ofstream(sName, std::ios::binary) << sContent;
}

std::string Get(const std::string& sName) {
  std::string s;
  EXPECT_TRUE(TryReadWholeFile(sName, s)) << sName;
  return s;
}

int ModeOf(const std::string& sName) {
  struct stat st {};
  ::stat(sName.c_str(), &st);
  return static_cast<int>(st.st_mode & 0777);
}

TEST(FileNames, Parts) {
  EXPECT_EQ("../_private/wserver.ini", ToLinuxPath("..\\_private\\wserver.ini"));
  EXPECT_EQ("/a/b/", ExtractFilePath("/a/b/c.log"));
  EXPECT_EQ("", ExtractFilePath("c.log"));
  EXPECT_EQ("c.log", ExtractFileName("/a/b/c.log"));
  EXPECT_EQ("c.log", ExtractFileName("c.log"));
  EXPECT_EQ("/a/", IncludeTrailingPathDelimiter("/a"));
  EXPECT_EQ("/a/", IncludeTrailingPathDelimiter("/a/"));
  EXPECT_EQ("", IncludeTrailingPathDelimiter(""));
  EXPECT_TRUE(HasDirectory("Logs/a.log"));
  EXPECT_TRUE(HasDirectory("..\\a.log"));
  EXPECT_FALSE(HasDirectory("a.log"));
}

TEST(FileNames, MasksTable) {
  struct {
    const char* sName;
    const char* sMask;
    bool bMatch;
  } cases[] = {
      {"a.log", "*.log*", true},       {"b.log20240101000000", "*.log*", true},
      {"c.logx", "*.log*", true},      {"d.txt", "*.log*", false},
      {"A.LOG", "*.log*", true},       {"x.log", "?.log", true},
      {"xy.log", "?.log", false},      {"", "*", true},
      {"", "?", false},                {"aXbYc", "a*b*c", true},
      {"aXbYd", "a*b*c", false},       {"abc", "abc", true},
      {"abc", "ab", false},            {"ÄRGER.txt", "ärger.*", true},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*a*c", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.bMatch, MatchesMask(Cp1252(c.sName), Cp1252(c.sMask))) << c.sName << " ~ " << c.sMask;
}

TEST(FileNames, FindListsEveryKindOfEntrySorted) {
  CTempDir dir;
  for (const char* s : {"b.log20240101000000", "a.log", "c.logx", "d.txt", ".hidden.log"}) Put(dir / s, "x");
  ASSERT_TRUE(CreateDir(dir / "e.log"));
  const std::vector<std::string> expected{".hidden.log", "a.log", "b.log20240101000000", "c.logx", "e.log"};
  EXPECT_EQ(expected, FindFiles(dir / "*.log*"));
  EXPECT_EQ(std::vector<std::string>{"d.txt"}, FindFiles(dir / "D.TXT"));
  EXPECT_TRUE(FindFiles(dir / "missing/*").empty());
}

TEST(FileNames, LookupWithoutCase) {
  CTempDir dir;
  Put(dir / "qalmo.ini", "[db]\r\n");
  EXPECT_EQ(dir / "qalmo.ini", ResolveFileName(dir / "Qalmo.ini"));
  EXPECT_EQ(dir / "qalmo.ini", ResolveFileName(dir / "qalmo.ini"));
  EXPECT_EQ(dir / "other.ini", ResolveFileName(dir / "other.ini"));
  EXPECT_TRUE(FileExists(dir / "QALMO.INI"));
  EXPECT_EQ("[db]\r\n", ReadWholeFile(dir / "QALMO.ini"));
  EXPECT_EQ(6, FileSize(dir / "Qalmo.INI"));
  // a write through another spelling goes to the file that exists
  WriteFileAtomic(dir / "Qalmo.ini", "[qalmo]\r\n");
  EXPECT_EQ(std::vector<std::string>{"qalmo.ini"}, FindFiles(dir / "*"));
  EXPECT_EQ("[qalmo]\r\n", Get(dir / "qalmo.ini"));
  // directories too
  ASSERT_TRUE(ForceDirectories(dir / "logs/sub"));
  Put(dir / "logs/sub/DeduDorMessages.log", "m");
  EXPECT_EQ(dir / "logs/sub/DeduDorMessages.log", ResolveFileName(dir / "Logs/SUB/dedudormessages.LOG"));
  EXPECT_EQ(dir / "logs/new.log", ResolveFileName(dir / "Logs/new.log"));   // a new file
  EXPECT_EQ(dir / "logs/Neu/x.log", ResolveFileName(dir / "LOGS/Neu/x.log"));
  AppendToFile(dir / "Logs/new.log", "n");
  EXPECT_EQ("n", Get(dir / "logs/new.log"));
  EXPECT_TRUE(DirectoryExists(dir / "LOGS"));
  ASSERT_TRUE(DeleteFile(dir / "LOGS/sub/dedudormessages.log"));
  // the exact name wins when both exist
  Put(dir / "Qalmo.ini", "exact");
  EXPECT_EQ("exact", ReadWholeFile(dir / "Qalmo.ini"));
}

TEST(Files, QueriesAndDirectories) {
  CTempDir dir;
  EXPECT_TRUE(DirectoryExists(dir.Path()));
  EXPECT_FALSE(FileExists(dir.Path()));
  EXPECT_EQ(-1, FileSize(dir / "missing"));
  EXPECT_TRUE(CreateDir(dir / "Logs"));
  EXPECT_FALSE(CreateDir(dir / "Logs"));
  EXPECT_FALSE(CreateDir(dir / "no/parent"));
  EXPECT_TRUE(ForceDirectories(dir / "x/y/z"));
  EXPECT_TRUE(ForceDirectories(dir / "x/y/z"));
  EXPECT_TRUE(DirectoryExists(dir / "x/y/z"));
  Put(dir / "f", "");
  EXPECT_FALSE(ForceDirectories(dir / "f/sub"));
  EXPECT_TRUE(EntryExists(dir / "f"));
  EXPECT_TRUE(DeleteFile(dir / "F"));
  EXPECT_FALSE(DeleteFile(dir / "f"));
  EXPECT_EQ(ENOENT, LastOsError());
  EXPECT_FALSE(GetCurrentDir().empty());
}

TEST(Files, MoveNeverReplaces) {
  CTempDir dir;
  Put(dir / "a.log", "A");
  Put(dir / "b.log", "B");
  EXPECT_FALSE(MoveFileNoReplace(dir / "a.log", dir / "b.log"));
  EXPECT_EQ(EEXIST, LastOsError());
  EXPECT_EQ("A", Get(dir / "a.log"));
  EXPECT_EQ("B", Get(dir / "b.log"));
  ASSERT_TRUE(CreateDir(dir / "Logs"));
  EXPECT_TRUE(MoveFileNoReplace(dir / "a.log", dir / "Logs/a.log"));
  EXPECT_FALSE(EntryExists(dir / "a.log"));
  EXPECT_EQ("A", Get(dir / "Logs/a.log"));
  EXPECT_TRUE(MoveFileNoReplace(dir / "Logs", dir / "Logs2"));
  EXPECT_FALSE(MoveFileNoReplace(dir / "missing", dir / "m2"));
  EXPECT_EQ(ENOENT, LastOsError());
}

TEST(Files, CopyOverwritesUnlessAskedNotTo) {
  CTempDir dir;
  Put(dir / "src", "new");
  ::chmod((dir / "src").c_str(), 0640);
  Put(dir / "dst", "old");
  EXPECT_FALSE(CopyFile(dir / "src", dir / "dst", true));
  EXPECT_EQ("old", Get(dir / "dst"));
  EXPECT_TRUE(CopyFile(dir / "src", dir / "dst"));
  EXPECT_EQ("new", Get(dir / "dst"));
  EXPECT_EQ(0640, ModeOf(dir / "dst"));
  EXPECT_TRUE(CopyFile(dir / "src", dir / "fresh", true));
  EXPECT_FALSE(CopyFile(dir / "missing", dir / "x"));
  EXPECT_FALSE(CopyFile(dir / "src", dir / "nodir/x"));
  EXPECT_FALSE(EntryExists(dir / "x"));
  // no temporary file stays behind, whatever happened
  EXPECT_EQ((std::vector<std::string>{"dst", "fresh", "src"}), FindFiles(dir / "*"));
}

TEST(Files, WholeFileWritesAndAppends) {
  CTempDir dir;
  WriteFileAtomic(dir / "secret.ini", "pw=1\r\n", 0600);
  EXPECT_EQ(0600, ModeOf(dir / "secret.ini"));
  WriteFileAtomic(dir / "secret.ini", "pw=2\r\n", 0600);
  EXPECT_EQ("pw=2\r\n", Get(dir / "secret.ini"));
  EXPECT_THROW(WriteFileAtomic(dir / "nodir/x.ini", "x"), EInOutError);
  AppendToFile(dir / "a.log.error", "one\r\n");
  AppendToFile(dir / "a.log.error", "two\r\n");
  EXPECT_EQ("one\r\ntwo\r\n", Get(dir / "a.log.error"));
  EXPECT_EQ((std::vector<std::string>{"a.log.error", "secret.ini"}), FindFiles(dir / "*"));
  try {
    ReadWholeFile(dir / "missing.txt");
    FAIL();
  } catch (const EInOutError& e) {
    EXPECT_EQ("Datei '" + (dir / "missing.txt") + "' kann nicht gelesen werden: " + OsErrorText(ENOENT),
              e.Message());
  }
}

TEST(OsError, OneMappingForEveryFailure) {
  EXPECT_EQ("No such file or directory", OsErrorText(ENOENT));
  EXPECT_FALSE(OsErrorText(99999).empty());
  try {
    RaiseOsError(TOsErrorKind::OS, EACCES, "Zugriff");
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ("EOSError", e.ClassName());
    EXPECT_EQ("Zugriff: Permission denied", e.Message());
  }
  EXPECT_THROW(RaiseOsError(TOsErrorKind::InOut, EIO, ""), EInOutError);
  errno = ENOENT;
  EXPECT_EQ(OsErrorText(ENOENT), LastOsErrorText());
}

TEST(Host, NameAndEnvironment) {
  char buf[256] = {};
  ::gethostname(buf, sizeof buf - 1);
  EXPECT_EQ(std::string(buf), GetHostName());
  EXPECT_FALSE(GetHostName().empty());
  EXPECT_EQ(static_cast<int>(::getpid()), GetProcessId());
  EXPECT_EQ("fallback", GetEnvironmentVariable("VELQOR_SURELY_NOT_SET", "fallback"));
}

}  // namespace
