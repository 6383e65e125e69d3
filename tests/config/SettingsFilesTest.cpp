// qalmo.ini under hostile conditions: something else than a file under its name, links of
// other users and of one's own, characters outside Windows-1252, and a migration that is
// interrupted or cannot keep the former file.

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "common/Globals.h"
#include "config/Settings.h"
#include "platform/errors/Errors.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Text.h"
#include "tests/config/ConfigTestSupport.h"
#include "tests/support/OtherUser.h"

namespace {

namespace fs = std::filesystem;

// An older settings file without sections: lines 3 and 4 hold the last user and the user.
const char* const LEGACY = "1\r\n2\r\nuser3\r\nalt\r\n";

using CSettingsFilesTest = CConfigTest;

// A FIFO, a link to /dev/zero and a file far larger than any settings file are no settings
// file: reported with the name, start-up ends (EInOutError), nothing is written. Before, the
// FIFO was opened twice and waited for a writer for ever, /dev/zero was read without end. Each
// case runs in a child that is killed when it hangs.
TEST_F(CSettingsFilesTest, NothingButARegularFileIsReadAsTheSettingsFile) {
  struct TCase {
    const char* pszName;
    std::function<void()> make;
    const char* pszReason;
  };
  const TCase aCases[] = {
      {"FIFO", [] { ASSERT_EQ(mkfifo("qalmo.ini", 0600), 0); }, "keine gewöhnliche Datei"},
      {"link to /dev/zero", [] { fs::create_symlink("/dev/zero", "qalmo.ini"); },
       "keine gewöhnliche Datei"},
      {"17 MiB",
       [] {
         WriteFile("qalmo.ini", "[db]\r\n");
         fs::resize_file("qalmo.ini", 17 << 20);
       },
       "File too large"},
  };
  for (const TCase& c : aCases) {
    SCOPED_TRACE(c.pszName);
    fs::remove("qalmo.ini");
    c.make();
    const std::string sNamed = m_sWorkDir + "/qalmo.ini' kann nicht gelesen werden";
    const int iExit = RunInChild(
        [&] {
          try {
            GLoadSettings();
          } catch (const EInOutError&) {
            return Messages(sNamed) == 1 && Messages(c.pszReason) == 1 ? 0 : 2;
          }
          return 1;
        },
        false, 10);
    EXPECT_EQ(iExit, 0) << "-1: hung, 1: taken as settings, 2: not reported with name and reason";
    EXPECT_FALSE(fs::exists("qalmo.ini.bak"));
  }
}

// A qalmo.ini link that another user planted is not followed: a run as root would otherwise
// rewrite (here: give keys and mode 0600 to) whatever file the link points at.
TEST_F(CSettingsFilesTest, ALinkOfAnotherUserIsRefused) {
  if (!RunningAsRoot()) GTEST_SKIP() << "only root can give a link to another user";
  const std::string sSecret = Dir() + "/secret.ini";
  WriteFile(sSecret, "[db]\r\n");  // no type: the run would ask and rewrite
  chmod(sSecret.c_str(), 0644);
  fs::create_symlink(sSecret, "qalmo.ini");
  ASSERT_TRUE(GiveToOtherUser("qalmo.ini"));
  EXPECT_THROW(GLoadSettings(), EInOutError);
  EXPECT_EQ(Messages("symbolischer Link eines anderen Benutzers"), 1) << MessageList();
  EXPECT_EQ(Messages("als Besitzer des Links starten"), 1) << MessageList();
  EXPECT_EQ(FileText(sSecret), "[db]\r\n");
  EXPECT_EQ(FileMode(sSecret), 0644);
  EXPECT_TRUE(fs::is_symlink("qalmo.ini"));
}

// A link of one's own is followed; its target is rewritten and keeps owner, group and mode,
// and the link stays. So is a file of another user in general: a run as root that rewrites the
// service user's qalmo.ini leaves it the service user's.
TEST_F(CSettingsFilesTest, ARewriteKeepsTheFilesOwnerGroupAndMode) {
  if (!RunningAsRoot()) GTEST_SKIP() << "only root can make files of another user";
  for (bool bLink : {false, true}) {
    SCOPED_TRACE(bLink ? "through an own link" : "the file itself");
    g_Qalmo = TQalmoSettings();
    fs::remove("qalmo.ini");
    const std::string sTarget = bLink ? Dir() + "/real.ini" : "qalmo.ini";
    WriteFile(sTarget, "[db]\r\nclient=sqlite\r\n");  // no type: asked and rewritten
    ASSERT_TRUE(GiveToOtherUser(sTarget));
    chmod(sTarget.c_str(), 0640);
    if (bLink) fs::create_symlink("../real.ini", "qalmo.ini");
    GLoadSettings();
    EXPECT_EQ(g_Qalmo.type, "MSSQL");
    EXPECT_NE(FileText(sTarget).find("type=MSSQL\r\n"), std::string::npos);
    EXPECT_NE(FileText(sTarget).find("client=sqlite\r\n"), std::string::npos);
    EXPECT_EQ(OwnerOf(sTarget), "65534:65534");
    EXPECT_EQ(FileMode(sTarget), 0640);
    EXPECT_EQ(fs::is_symlink("qalmo.ini"), bLink);
  }
}

// A UTF-8 file keeps what Windows-1252 cannot hold: in comments, in unknown keys and in the
// values of known keys that the program did not change.
TEST_F(CSettingsFilesTest, AUtf8FileKeepsCharactersOutsideWindows1252) {
  const std::string sText =
      "\xEF\xBB\xBF[db]\r\n; → Ж中 ✓\r\ntype=MSSQL\r\nuser=Jürgen\r\nhost=alt\r\n"
      "[qalmo]\r\nemailsendername=→ Ж中 ✓\r\n[eigene]\r\nnotiz=Ж中 ✓\r\n";
  WriteFile("qalmo.ini", sText);
  GLoadSettings();
  EXPECT_EQ(g_Qalmo.user, Cp1252("Jürgen"));
  g_Qalmo.host = "neu";
  g_Qalmo.emailusername = Cp1252("Müller");
  GSaveSettings();
  const std::string sWritten = FileText("qalmo.ini");
  EXPECT_EQ(sWritten.rfind("\xEF\xBB\xBF[db]\r\n", 0), 0u) << sWritten;
  for (const char* pszLine : {"; → Ж中 ✓\r\n", "emailsendername=→ Ж中 ✓\r\n", "notiz=Ж中 ✓\r\n",
                              "user=Jürgen\r\n", "host=neu\r\n", "emailusername=M\xC3\xBCller\r\n"})
    EXPECT_NE(sWritten.find(pszLine), std::string::npos) << pszLine << "\n" << sWritten;
}

// A legacy file behind a link: the link stays and its target becomes the new file; the former
// text is kept beside it as a file of its own.
TEST_F(CSettingsFilesTest, ALegacyFileBehindALinkKeepsTheLink) {
  WriteFile(Dir() + "/alt.ini", LEGACY);
  fs::create_symlink("../alt.ini", "qalmo.ini");
  GLoadSettings();
  EXPECT_EQ(g_Qalmo.lastusername, "user3");
  EXPECT_TRUE(fs::is_symlink("qalmo.ini"));
  EXPECT_TRUE(TIniFile(Dir() + "/alt.ini").SectionExists("db"));
  EXPECT_EQ(FileText(Dir() + "/alt.ini").rfind("[db]\r\n", 0), 0u);
  EXPECT_FALSE(fs::is_symlink("qalmo.ini.bak"));
  EXPECT_EQ(FileText("qalmo.ini.bak"), LEGACY);
}

// A migration whose new file cannot be written (a file size limit of the process stands for a
// crash right after the copy) leaves what the next run needs: the older qalmo.ini and
// qalmodb.ini, from which it migrates again. Before, qalmo.ini was renamed away first and
// qalmodb.ini too, so the next run started from the defaults.
TEST_F(CSettingsFilesTest, AnInterruptedMigrationIsTakenUpByTheNextRun) {
  WriteFile("qalmo.ini", LEGACY);
  WriteFile("qalmodb.ini", "[db]\r\nuser=dbuser\r\nhost=dbhost\r\n");
  const int iExit = RunInChild([] {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{200, 200};  // the copy of 18 bytes fits, the new file does not
    setrlimit(RLIMIT_FSIZE, &limit);
    GLoadSettings();
    return 0;
  });
  ASSERT_EQ(iExit, 0);
  EXPECT_EQ(FileText("qalmo.ini"), LEGACY) << "the new file was written after all";

  GLoadSettings();
  EXPECT_EQ(g_Qalmo.lastusername, "user3");
  EXPECT_EQ(g_Qalmo.user, "dbuser");
  EXPECT_EQ(g_Qalmo.host, "dbhost");
  const TIniFile ini(QALMO_INI);
  EXPECT_EQ(ini.ReadString("db", "lastusername", ""), "user3");
  EXPECT_EQ(ini.ReadString("db", "host", ""), "dbhost");
  EXPECT_FALSE(fs::exists("qalmodb.ini"));
  EXPECT_EQ(FileText("qalmodb.ini.bak"), "[db]\r\nuser=dbuser\r\nhost=dbhost\r\n");
}

// With every backup name taken the older file cannot be kept: it is then not replaced at all,
// as the message says, also not by the rewrite after the questions.
TEST_F(CSettingsFilesTest, AFormerFileThatCannotBeKeptIsNotReplaced) {
  WriteFile("qalmo.ini", LEGACY);
  WriteFile("qalmo.ini.bak", "b1");
  for (int i = 2; i <= 100; ++i) WriteFile("qalmo.ini.bak" + std::to_string(i), "b");
  GLoadSettings();
  EXPECT_EQ(Messages("kann nicht als Sicherung kopiert werden"), 1) << MessageList();
  EXPECT_EQ(Messages("sie wird daher nicht ersetzt"), 1) << MessageList();
  EXPECT_EQ(FileText("qalmo.ini"), LEGACY);
  EXPECT_FALSE(fs::exists("qalmo.ini.bak101"));
  GSaveSettings();
  EXPECT_EQ(FileText("qalmo.ini"), LEGACY);
}

}  // namespace
