// Files and directories: names, masks, the lookup without case, moves, copies, atomic writes.

#include "platform/sys/Files.h"

#include "platform/errors/Errors.h"
#include "platform/sys/Host.h"
#include "platform/sys/OsError.h"
#include "platform/text/Text.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <fstream>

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
      {"a.log", "*.log*", true},
      {"b.log20240101000000", "*.log*", true},
      {"c.logx", "*.log*", true},
      {"d.txt", "*.log*", false},
      {"A.LOG", "*.log*", true},
      {"x.log", "?.log", true},
      {"xy.log", "?.log", false},
      {"", "*", true},
      {"", "?", false},
      {"aXbYc", "a*b*c", true},
      {"aXbYd", "a*b*c", false},
      {"abc", "abc", true},
      {"abc", "ab", false},
      {"ÄRGER.txt", "ärger.*", true},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*a*c", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.bMatch, MatchesMask(Cp1252(c.sName), Cp1252(c.sMask)))
        << c.sName << " ~ " << c.sMask;
}

TEST(FileNames, FindListsEveryKindOfEntrySorted) {
  CTempDir dir;
  for (const char* s : {"b.log20240101000000", "a.log", "c.logx", "d.txt", ".hidden.log"})
    Put(dir.File(s), "x");
  ASSERT_TRUE(CreateDir(dir.File("e.log")));
  const std::vector<std::string> expected{".hidden.log", "a.log", "b.log20240101000000", "c.logx",
                                          "e.log"};
  EXPECT_EQ(expected, FindFiles(dir.File("*.log*")));
  EXPECT_EQ(std::vector<std::string>{"d.txt"}, FindFiles(dir.File("D.TXT")));
  EXPECT_TRUE(FindFiles(dir.File("missing/*")).empty());
}

TEST(FileNames, LookupWithoutCase) {
  CTempDir dir;
  Put(dir.File("qalmo.ini"), "[db]\r\n");
  EXPECT_EQ(dir.File("qalmo.ini"), ResolveFileName(dir.File("Qalmo.ini")));
  EXPECT_EQ(dir.File("qalmo.ini"), ResolveFileName(dir.File("qalmo.ini")));
  EXPECT_EQ(dir.File("other.ini"), ResolveFileName(dir.File("other.ini")));
  EXPECT_TRUE(FileExists(dir.File("QALMO.INI")));
  EXPECT_EQ("[db]\r\n", ReadWholeFile(dir.File("QALMO.ini")));
  EXPECT_EQ(6, FileSize(dir.File("Qalmo.INI")));
  // a write through another spelling goes to the file that exists
  WriteFileAtomic(dir.File("Qalmo.ini"), "[qalmo]\r\n");
  EXPECT_EQ(std::vector<std::string>{"qalmo.ini"}, FindFiles(dir.File("*")));
  EXPECT_EQ("[qalmo]\r\n", Get(dir.File("qalmo.ini")));
  // directories too
  ASSERT_TRUE(ForceDirectories(dir.File("logs/sub")));
  Put(dir.File("logs/sub/DeduDorMessages.log"), "m");
  EXPECT_EQ(dir.File("logs/sub/DeduDorMessages.log"),
            ResolveFileName(dir.File("Logs/SUB/dedudormessages.LOG")));
  EXPECT_EQ(dir.File("logs/new.log"), ResolveFileName(dir.File("Logs/new.log")));  // a new file
  EXPECT_EQ(dir.File("logs/Neu/x.log"), ResolveFileName(dir.File("LOGS/Neu/x.log")));
  AppendToFile(dir.File("Logs/new.log"), "n");
  EXPECT_EQ("n", Get(dir.File("logs/new.log")));
  EXPECT_TRUE(DirectoryExists(dir.File("LOGS")));
  ASSERT_TRUE(DeleteFile(dir.File("LOGS/sub/dedudormessages.log")));
  // the exact name wins when both exist
  Put(dir.File("Qalmo.ini"), "exact");
  EXPECT_EQ("exact", ReadWholeFile(dir.File("Qalmo.ini")));
}

TEST(Files, QueriesAndDirectories) {
  CTempDir dir;
  EXPECT_TRUE(DirectoryExists(dir.Path()));
  EXPECT_FALSE(FileExists(dir.Path()));
  EXPECT_EQ(-1, FileSize(dir.File("missing")));
  EXPECT_TRUE(CreateDir(dir.File("Logs")));
  EXPECT_FALSE(CreateDir(dir.File("Logs")));
  EXPECT_FALSE(CreateDir(dir.File("no/parent")));
  EXPECT_TRUE(ForceDirectories(dir.File("x/y/z")));
  EXPECT_TRUE(ForceDirectories(dir.File("x/y/z")));
  EXPECT_TRUE(DirectoryExists(dir.File("x/y/z")));
  Put(dir.File("f"), "");
  EXPECT_FALSE(ForceDirectories(dir.File("f/sub")));
  EXPECT_TRUE(EntryExists(dir.File("f")));
  EXPECT_TRUE(DeleteFile(dir.File("F")));
  EXPECT_FALSE(DeleteFile(dir.File("f")));
  EXPECT_EQ(ENOENT, LastOsError());
  EXPECT_FALSE(GetCurrentDir().empty());
}

TEST(Files, MoveNeverReplaces) {
  CTempDir dir;
  Put(dir.File("a.log"), "A");
  Put(dir.File("b.log"), "B");
  EXPECT_FALSE(MoveFileNoReplace(dir.File("a.log"), dir.File("b.log")));
  EXPECT_EQ(EEXIST, LastOsError());
  EXPECT_EQ("A", Get(dir.File("a.log")));
  EXPECT_EQ("B", Get(dir.File("b.log")));
  ASSERT_TRUE(CreateDir(dir.File("Logs")));
  EXPECT_TRUE(MoveFileNoReplace(dir.File("a.log"), dir.File("Logs/a.log")));
  EXPECT_FALSE(EntryExists(dir.File("a.log")));
  EXPECT_EQ("A", Get(dir.File("Logs/a.log")));
  EXPECT_TRUE(MoveFileNoReplace(dir.File("Logs"), dir.File("Logs2")));
  EXPECT_FALSE(MoveFileNoReplace(dir.File("missing"), dir.File("m2")));
  EXPECT_EQ(ENOENT, LastOsError());
}

TEST(Files, CopyOverwritesUnlessAskedNotTo) {
  CTempDir dir;
  Put(dir.File("src"), "new");
  ::chmod((dir.File("src")).c_str(), 0640);
  Put(dir.File("dst"), "old");
  EXPECT_FALSE(CopyFile(dir.File("src"), dir.File("dst"), true));
  EXPECT_EQ("old", Get(dir.File("dst")));
  EXPECT_TRUE(CopyFile(dir.File("src"), dir.File("dst")));
  EXPECT_EQ("new", Get(dir.File("dst")));
  EXPECT_EQ(0640, ModeOf(dir.File("dst")));
  EXPECT_TRUE(CopyFile(dir.File("src"), dir.File("fresh"), true));
  EXPECT_FALSE(CopyFile(dir.File("missing"), dir.File("x")));
  EXPECT_FALSE(CopyFile(dir.File("src"), dir.File("nodir/x")));
  EXPECT_FALSE(EntryExists(dir.File("x")));
  // no temporary file stays behind, whatever happened
  EXPECT_EQ((std::vector<std::string>{"dst", "fresh", "src"}), FindFiles(dir.File("*")));
}

TEST(Files, WholeFileWritesAndAppends) {
  CTempDir dir;
  WriteFileAtomic(dir.File("secret.ini"), "pw=1\r\n", 0600);
  EXPECT_EQ(0600, ModeOf(dir.File("secret.ini")));
  WriteFileAtomic(dir.File("secret.ini"), "pw=2\r\n", 0600);
  EXPECT_EQ("pw=2\r\n", Get(dir.File("secret.ini")));
  EXPECT_THROW(WriteFileAtomic(dir.File("nodir/x.ini"), "x"), EInOutError);
  AppendToFile(dir.File("a.log.error"), "one\r\n");
  AppendToFile(dir.File("a.log.error"), "two\r\n");
  EXPECT_EQ("one\r\ntwo\r\n", Get(dir.File("a.log.error")));
  EXPECT_EQ((std::vector<std::string>{"a.log.error", "secret.ini"}), FindFiles(dir.File("*")));
  try {
    ReadWholeFile(dir.File("missing.txt"));
    FAIL();
  } catch (const EInOutError& e) {
    EXPECT_EQ("Datei '" + (dir.File("missing.txt")) +
                  "' kann nicht gelesen werden: " + OsErrorText(ENOENT),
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
