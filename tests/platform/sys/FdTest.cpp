// The descriptor owner, and the routines that hold their descriptors in it: each descriptor
// they open is closed exactly once, on every way out, and a failure's errno survives the close.

#include "platform/sys/Fd.h"

#include "platform/errors/Errors.h"
#include "platform/sys/Files.h"
#include "platform/sys/OsError.h"
#include "platform/sys/TcpClient.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include <gtest/gtest.h>
#include <functional>

#include "tests/support/LoopbackListener.h"
#include "tests/support/TempDir.h"

namespace {

bool IsOpen(int iFd) { return ::fcntl(iFd, F_GETFD) != -1; }

int OpenNull() { return ::open("/dev/null", O_RDONLY | O_CLOEXEC); }

TEST(Fd, ClosesItsDescriptorWhenItEnds) {
  int iFd = -1;
  {
    const CFd fd(OpenNull());
    iFd = fd.Get();
    ASSERT_TRUE(fd.Valid());
    EXPECT_TRUE(IsOpen(iFd));
  }
  EXPECT_FALSE(IsOpen(iFd));
}

TEST(Fd, MovingHandsTheDescriptorOverAndClosesTheOneReplaced) {
  CFd first(OpenNull());
  const int iFirst = first.Get();
  CFd second(std::move(first));
  EXPECT_FALSE(first.Valid());
  EXPECT_EQ(iFirst, second.Get());
  CFd third(OpenNull());
  const int iThird = third.Get();
  third = std::move(second);
  EXPECT_FALSE(IsOpen(iThird));
  EXPECT_EQ(iFirst, third.Get());
  EXPECT_TRUE(IsOpen(iFirst));
}

TEST(Fd, ReleaseLeavesTheDescriptorToTheCaller) {
  int iFd = -1;
  {
    CFd fd(OpenNull());
    iFd = fd.Release();
    EXPECT_FALSE(fd.Valid());
  }
  EXPECT_TRUE(IsOpen(iFd));
  ::close(iFd);
}

TEST(Fd, CloseKeepsTheErrnoOfTheFailureBeforeIt) {
  CFd fd(OpenNull());
  const int iFd = fd.Get();
  errno = ENOSPC;
  fd.Close();
  EXPECT_EQ(ENOSPC, errno);
  EXPECT_FALSE(IsOpen(iFd));
  EXPECT_FALSE(fd.Valid());
  // closed behind the owner's back: the owner's own close fails, errno stays all the same
  CFd gone(OpenNull());
  ::close(gone.Get());
  errno = EROFS;
  gone.Close();
  EXPECT_EQ(EROFS, errno);
}

TEST(Fd, ResetReportsAFailedClose) {
  CFd fd(OpenNull());
  EXPECT_TRUE(fd.Reset());
  EXPECT_FALSE(fd.Valid());
  EXPECT_TRUE(fd.Reset());  // nothing open
  CFd gone(OpenNull());
  ::close(gone.Get());
  EXPECT_FALSE(gone.Reset());
  EXPECT_EQ(EBADF, errno);
  EXPECT_FALSE(gone.Valid());
}

// The descriptors of this process now.
int OpenDescriptors() {
  DIR* pDir = ::opendir("/proc/self/fd");
  if (pDir == nullptr) return -1;
  int iCount = 0;
  while (const dirent* pEntry = ::readdir(pDir))
    if (pEntry->d_name[0] != '.') ++iCount;
  ::closedir(pDir);
  return iCount;
}

struct TDescriptorCase {
  const char* pszName;
  std::function<void(const CTempDir& dir)> fnRun;
};

void PrintTo(const TDescriptorCase& c, std::ostream* pOut) { *pOut << c.pszName; }

const TRetryPolicy TWO_QUICK_ATTEMPTS = {2, 0, {}, 0, false};

class CDescriptorTest : public ::testing::TestWithParam<TDescriptorCase> {};

TEST_P(CDescriptorTest, NoneIsLeftOpen) {
  CTempDir dir;
  ASSERT_EQ(0, ::mkfifo(dir.File("fifo").c_str(), 0600));
  ASSERT_EQ(0, ::symlink("target", dir.File("link").c_str()));
  const int iBefore = OpenDescriptors();
  ASSERT_GT(iBefore, 0);
  try {
    GetParam().fnRun(dir);
  } catch (const Exception&) {
    // the failures raise; what matters here is what they leave open
  }
  EXPECT_EQ(iBefore, OpenDescriptors());
}

const TDescriptorCase DESCRIPTOR_CASES[] = {
    {"ExclusiveOpened", [](const CTempDir& d) { OpenExclusive(d.File("a.log"), {}).Append("x"); }},
    {"ExclusiveOnAFifo",
     [](const CTempDir& d) { EXPECT_FALSE(OpenExclusive(d.File("fifo"), {}).IsOpen()); }},
    {"ExclusiveLockHeld",
     [](const CTempDir& d) {
       const TExclusiveFile holder = OpenExclusive(d.File("a.log"), {});
       int iError = 0;
       EXPECT_FALSE(OpenExclusive(d.File("a.log"), TWO_QUICK_ATTEMPTS, &iError).IsOpen());
       EXPECT_EQ(EWOULDBLOCK, iError);
     }},
    {"ExclusiveMovedOnto",
     [](const CTempDir& d) {
       TExclusiveFile file = OpenExclusive(d.File("a.log"), {});
       file = OpenExclusive(d.File("b.log"), {});
     }},
    {"SharedTurnAndClose",
     [](const CTempDir& d) {
       TSharedFile file(d.File("s.log"));
       ASSERT_TRUE(file.Lock({}));
       file.Append("x");
       file.Unlock();
       ASSERT_TRUE(file.Lock({}));
     }},
    {"SharedMovedAway",
     [](const CTempDir& d) {
       TSharedFile file(d.File("s.log"));
       ASSERT_TRUE(file.Lock({}));
       EXPECT_TRUE(file.MoveTo(d.File("s.log.1")));
     }},
    {"SharedLockHeld",
     [](const CTempDir& d) {
       const TExclusiveFile holder = OpenExclusive(d.File("s.log"), {});
       TSharedFile file(d.File("s.log"));
       int iError = 0;
       EXPECT_FALSE(file.Lock(TWO_QUICK_ATTEMPTS, &iError));
       EXPECT_EQ(EWOULDBLOCK, iError);
     }},
    {"SharedOnAFifo",
     [](const CTempDir& d) {
       TSharedFile file(d.File("fifo"));
       int iError = 0;
       EXPECT_FALSE(file.Lock({}, &iError));
       EXPECT_EQ(OS_ERROR_NOT_REGULAR, iError);
     }},
    {"ReadThroughOwnLink",
     [](const CTempDir& d) {
       AppendToFile(d.File("target"), "x");
       EXPECT_EQ("x", ReadWholeFile(d.File("link")));
     }},
    {"ReadAFifo", [](const CTempDir& d) { ReadWholeFile(d.File("fifo")); }},
    {"TcpConnected",
     [](const CTempDir&) {
       CLoopbackListener listener;
       TTcpClient client;
       client.Connect("127.0.0.1", listener.Port(), 2000);
       TTcpClient moved = std::move(client);
       moved.Connect("127.0.0.1", listener.Port(), 2000);
     }},
    {"TcpRefused",
     [](const CTempDir&) {
       TTcpClient client;
       client.Connect("127.0.0.1", FreeLoopbackPort(), 2000);
     }},
};

INSTANTIATE_TEST_SUITE_P(Descriptors, CDescriptorTest, ::testing::ValuesIn(DESCRIPTOR_CASES),
                         [](const auto& info) { return std::string(info.param.pszName); });

}  // namespace
