// Exclusive opens with retries, between objects and between real processes.

#include "platform/datetime/DateTime.h"
#include "platform/sys/Files.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>

namespace {

// The retries of a policy as the test sees them: waits are counted, not slept.
struct CRecordedPolicy {
  std::vector<int> waits;
  std::vector<std::pair<int, int>> failures;  // attempt, errno
  TRetryPolicy Policy(int iAttempts) {
    TRetryPolicy policy;
    policy.iAttempts = iAttempts;
    policy.iWaitMs = 10;
    SetSleep([this](int ms) { waits.push_back(ms); });
    policy.fnOnFailure = [this](int iAttempt, int iErr) { failures.emplace_back(iAttempt, iErr); };
    return policy;
  }
  ~CRecordedPolicy() { SetSleep(nullptr); }
};

TEST(ExclusiveFile, CreatesAppendsAndReleases) {
  CTempDir dir;
  CRecordedPolicy rec;
  {
    TExclusiveFile f = OpenExclusive(dir.File("a.log"), rec.Policy(10));
    ASSERT_TRUE(f.IsOpen());
    f.Append("line 1\r\n");
    f.Append("line 2\r\n");
    EXPECT_EQ(16, f.Size());
  }
  TExclusiveFile again = OpenExclusive(dir.File("A.LOG"), rec.Policy(1));  // same file, released
  ASSERT_TRUE(again.IsOpen());
  EXPECT_EQ(dir.File("a.log"), again.FileName());
  again.Append("line 3\r\n");
  again.Close();
  EXPECT_FALSE(again.IsOpen());
  EXPECT_EQ("line 1\r\nline 2\r\nline 3\r\n", ReadWholeFile(dir.File("a.log")));
  EXPECT_TRUE(rec.waits.empty());
  EXPECT_TRUE(rec.failures.empty());
}

TEST(ExclusiveFile, SecondHolderGivesUpAfterItsAttempts) {
  CTempDir dir;
  CRecordedPolicy rec;
  TExclusiveFile holder = OpenExclusive(dir.File("a.log"), rec.Policy(1));
  ASSERT_TRUE(holder.IsOpen());
  int iLastError = 0;
  TExclusiveFile second = OpenExclusive(dir.File("a.log"), rec.Policy(10), &iLastError);
  EXPECT_FALSE(second.IsOpen());
  EXPECT_EQ(EWOULDBLOCK, iLastError);
  EXPECT_EQ(std::vector<int>(9, 10), rec.waits);  // no wait after the last attempt
  ASSERT_EQ(10u, rec.failures.size());
  EXPECT_EQ(std::make_pair(10, EWOULDBLOCK), rec.failures.back());
  // a moved holder still holds
  TExclusiveFile moved = std::move(holder);
  EXPECT_FALSE(OpenExclusive(dir.File("a.log"), rec.Policy(1)).IsOpen());
  moved.Close();
  EXPECT_TRUE(OpenExclusive(dir.File("a.log"), rec.Policy(1)).IsOpen());
}

TEST(ExclusiveFile, AnOpenThatFailsIsAFailedAttempt) {
  CTempDir dir;
  CRecordedPolicy rec;
  int iLastError = 0;
  EXPECT_FALSE(OpenExclusive(dir.File("no/dir/a.log"), rec.Policy(3), &iLastError).IsOpen());
  EXPECT_EQ(ENOENT, iLastError);
  EXPECT_EQ(3u, rec.failures.size());
}

// Another process holds the file; our retries wait for it. The child holds the lock until the
// parent's second wait tells it to let go, so the third attempt must succeed.
TEST(ExclusiveFile, ExcludesAnotherProcessUntilItLetsGo) {
  CTempDir dir;
  int toChild[2], toParent[2];
  ASSERT_EQ(0, ::pipe(toChild));
  ASSERT_EQ(0, ::pipe(toParent));
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    TRetryPolicy policy;
    policy.iAttempts = 1;
    TExclusiveFile f = OpenExclusive(dir.File("shared.log"), policy);
    char c = f.IsOpen() ? 'L' : 'F';
    (void)!::write(toParent[1], &c, 1);
    (void)!::read(toChild[0], &c, 1);  // wait for the release
    f.Append("child\r\n");
    f.Close();
    ::_exit(0);
  }
  char c = 0;
  ASSERT_EQ(1, ::read(toParent[0], &c, 1));
  ASSERT_EQ('L', c);

  int iWaits = 0;
  TRetryPolicy policy;
  policy.iAttempts = 5;
  SetSleep([&](int) {
    if (++iWaits == 2) {
      char r = 'R';
      (void)!::write(toChild[1], &r, 1);
      int iStatus = 0;
      ::waitpid(pid, &iStatus, 0);
    }
  });
  int iFailures = 0;
  policy.fnOnFailure = [&](int, int iErr) {
    ++iFailures;
    EXPECT_EQ(EWOULDBLOCK, iErr);
  };
  TExclusiveFile f = OpenExclusive(dir.File("shared.log"), policy);
  SetSleep(nullptr);
  ASSERT_TRUE(f.IsOpen());
  EXPECT_EQ(2, iFailures);
  f.Append("parent\r\n");
  f.Close();
  EXPECT_EQ("child\r\nparent\r\n", ReadWholeFile(dir.File("shared.log")));
  for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) ::close(fd);
}

}  // namespace
