// Symbolic links in the Logs directory: a link of another user may have been planted there to
// make a process (run as root) append to a file that its owner may not write. Such links are
// refused; links of the process's own user are followed.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "log/SysLog.h"
#include "platform/text/Text.h"
#include "tests/log/syslog/SysLogTestSupport.h"

namespace {

// Any user other than the one the tests run as.
uid_t OtherUser() { return geteuid() == 65534 ? 65533 : 65534; }

class CSysLogLinkTest : public TLogDirTest {
protected:
  void SetUp() override {
    TLogDirTest::SetUp();
    m_Secret = m_Dir / "secret";  // stands for a file that only root may write
    fs::create_directories(m_Dir / "Logs");
    WriteAll(m_Secret, "geheim\r\n");
    fs::permissions(m_Secret, fs::perms::owner_read | fs::perms::owner_write);
  }

  // A link at link to target, made another user's when bForeign. Only root can give a link
  // away; the test is skipped elsewhere.
  void Link(const fs::path& target, const fs::path& link, bool bForeign) {
    fs::create_symlink(target, link);
    if (bForeign && lchown(link.c_str(), OtherUser(), OtherUser()) != 0)
      GTEST_SKIP() << "a link of another user can only be made as root";
  }

  static std::string Refusal(const fs::path& file, const std::string& sLine) {
    return "Die Logdatei " + file.string() +
           " ist ein symbolischer Link eines anderen Benutzers und wird nicht benutzt, Mitteilung: " +
           sLine + "\r\n";
  }

  fs::path m_Secret;
};

}  // namespace

TEST_F(CSysLogLinkTest, LogFollowsOnlyLinksOfItsOwnUser) {
  struct TCase {
    std::string sCase;
    bool bFirstForeign;
    bool bChain, bSecondForeign;
    bool bWritten;
  };
  for (const TCase& c :
       std::vector<TCase>{{"own link", false, false, false, true},
                          {"link of another user", true, false, false, false},
                          {"own link to an own link", false, true, false, true},
                          {"own link to a link of another user", false, true, true, false}}) {
    SCOPED_TRACE(c.sCase);
    fs::remove_all(m_Dir / "Logs");
    fs::create_directories(m_Dir / "Logs");
    fs::remove(m_Dir / "hop");
    WriteAll(m_Secret, "geheim\r\n");
    const fs::path log = m_Dir / "Logs/DeduDorMessages.log";
    if (c.bChain) {
      Link(m_Secret, m_Dir / "hop", c.bSecondForeign);
      Link("../hop", log, c.bFirstForeign);  // relative to the link's directory
    } else {
      Link(m_Secret, log, c.bFirstForeign);
    }
    if (IsSkipped()) return;
    const std::string sLine = CSysLog("DeduDorMessages.log", "").Write("eins");
    EXPECT_EQ(ReadAll(m_Secret), c.bWritten ? "geheim\r\n" + sLine + "\r\n" : "geheim\r\n");
    EXPECT_EQ(ReadAll(m_Dir / "Logs/DeduDorMessages.log.error"),
              c.bWritten ? "" : Refusal(log, sLine));
    EXPECT_TRUE(fs::is_symlink(log)) << "the link itself stays";
  }
}

// The descriptor kept between writes must not carry a planted link past the check: the name
// now points elsewhere, so it is opened again, and refused.
TEST_F(CSysLogLinkTest, LinkPlantedBetweenTwoWritesIsRefused) {
  CSysLog log("Trosskal.error", "");
  log.Write("eins");
  const fs::path file = m_Dir / "Logs/Trosskal.error";
  Link(m_Secret, m_Dir / "Logs/planted", true);
  if (IsSkipped()) return;
  fs::rename(m_Dir / "Logs/planted", file);
  const std::string sLine = log.Write("zwei");
  EXPECT_EQ(ReadAll(m_Secret), "geheim\r\n");
  EXPECT_EQ(ReadAll(m_Dir / "Logs/Trosskal.error.error"), Refusal(file, sLine));
}

// The error file is written through a link of one's own, and not through another user's; a
// refused error file has nowhere to report to, and the log goes on.
TEST_F(CSysLogLinkTest, ErrorFileFollowsOnlyLinksOfItsOwnUser) {
  for (bool bForeign : {false, true}) {
    fs::remove_all(m_Dir / "Logs");
    fs::create_directories(m_Dir / "Logs");
    WriteAll(m_Secret, "geheim\r\n");
    Link(m_Secret, m_Dir / "Logs/a.log.error", bForeign);
    if (IsSkipped()) return;
    CSysLog log("a.log", "P");
    log.WriteError("fehler");
    EXPECT_EQ(ReadAll(m_Secret), bForeign ? "geheim\r\n" : "geheim\r\nfehler\r\n") << bForeign;
    const std::string sLine = log.Write("weiter");
    EXPECT_EQ(ReadAll(m_Dir / "Logs/a.log"), sLine + "\r\n");
  }
}
