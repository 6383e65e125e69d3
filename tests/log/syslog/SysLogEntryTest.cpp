// What stands under a log's name and who owns what the log creates: a FIFO instead of the log
// or its error file, a Logs directory that is another user's link, and a run as root in the
// directory of the service user.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "common/Globals.h"
#include "log/SysLog.h"
#include "tests/log/syslog/SysLogTestSupport.h"
#include "tests/support/OtherUser.h"

namespace {

bool IsFifo(const fs::path& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

using CSysLogEntryTest = TLogDirTest;

// A FIFO under the log's name or its error file's: the lines are lost (and said so where that
// is still possible), but nothing waits. Before, the error file's open waited for a reader for
// ever, and the log itself stopped once the FIFO's buffer was full. Runs in a child that is
// killed when it hangs.
TEST_F(CSysLogEntryTest, AFifoTakesNoLinesAndStopsNothing) {
  struct TCase {
    const char* pszName;
    bool bLogFifo;
    bool bErrorFifo;
  };
  for (const TCase& c :
       {TCase{"log", true, false}, TCase{"error file", false, true}, TCase{"both", true, true}}) {
    SCOPED_TRACE(c.pszName);
    fs::remove_all(m_Dir / "Logs");
    fs::create_directories(m_Dir / "Logs");
    const fs::path log = m_Dir / "Logs/a.log";
    if (c.bLogFifo) {
      ASSERT_EQ(mkfifo(log.c_str(), 0644), 0);
    }
    if (c.bErrorFifo) {
      ASSERT_EQ(mkfifo((log.string() + ".error").c_str(), 0644), 0);
    }
    const int iExit = RunInChild(
        [] {
          CSysLog sysLog("a.log", "P");
          // more than a pipe's buffer holds
          for (int i = 0; i < 100; ++i) sysLog.Write(std::string(1000, 'x'));
          sysLog.WriteError("fehler");
          return 0;
        },
        false, 30);
    EXPECT_EQ(iExit, 0) << "-1: hung";
    EXPECT_EQ(IsFifo(log), c.bLogFifo);
    if (!c.bLogFifo) {
      EXPECT_EQ(Count(ReadAll(log), "\r\n"), 100);
    }
    if (c.bLogFifo && !c.bErrorFifo) {
      EXPECT_EQ(Count(ReadAll(log.string() + ".error"), "Die Logdatei " + log.string()), 100);
    }
  }
}

// A Logs directory that is a link of another user is not followed, and no other place is
// guessed: the log writes nothing (a run as root would otherwise write where only root may).
TEST_F(CSysLogEntryTest, ALogsDirectoryLinkOfAnotherUserIsNotFollowed) {
  if (!RunningAsRoot()) GTEST_SKIP() << "only root can give a link to another user";
  const fs::path secret = m_Dir / "rootonly";
  fs::create_directories(secret);
  fs::permissions(secret, fs::perms::owner_all);
  fs::create_directory_symlink(secret, m_Dir / "Logs");
  ASSERT_TRUE(GiveToOtherUser((m_Dir / "Logs").string()));
  CSysLog sysLog("a.log", "P");
  sysLog.Write("eins");
  sysLog.WriteError("fehler");
  EXPECT_EQ(sysLog.FileName(), "");
  EXPECT_EQ(Names(secret), std::vector<std::string>{});
  EXPECT_TRUE(fs::is_symlink(m_Dir / "Logs"));

  // one's own link is followed
  fs::remove(m_Dir / "Logs");
  fs::create_directory_symlink(secret, m_Dir / "Logs");
  CSysLog own("a.log", "P");
  own.Write("zwei");
  EXPECT_EQ(Names(secret), std::vector<std::string>{"a.log"});
}

// Run as root in the directory of another user, the log creates the Logs directory and its
// files as that user's, so that the user's own next run can write them. Before, they were
// root's and the user's run could not open its log.
TEST_F(CSysLogEntryTest, WhatRootCreatesInTheDirectoryOfAnotherUserIsThatUsers) {
  if (!RunningAsRoot()) GTEST_SKIP() << "only root can create files for another user";
  ASSERT_TRUE(GiveToOtherUser(m_Dir.string()));
  fs::permissions(m_Dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
  {
    CSysLog sysLog("a.log", "P");
    sysLog.Write("als root");
    sysLog.WriteError("fehler als root");
  }
  for (const char* pszName : {"Logs", "Logs/a.log", "Logs/a.log.error"})
    EXPECT_EQ(OwnerOf((m_Dir / pszName).string()), "65534:65534") << pszName;
  const int iExit = RunInChild(
      [] {
        CSysLog sysLog("a.log", "P");
        sysLog.Write("als Benutzer");
        sysLog.WriteError("fehler als Benutzer");
        return 0;
      },
      true);
  EXPECT_EQ(iExit, 0);
  EXPECT_EQ(Count(ReadAll(m_Dir / "Logs/a.log"), "\r\n"), 2);
  EXPECT_EQ(Count(ReadAll(m_Dir / "Logs/a.log.error"), "\r\n"), 2);
}

}  // namespace
