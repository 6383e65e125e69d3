// Reading the main and user files, and the per-language cache.

#include <sys/resource.h>
#include <csignal>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/Translation.h"
#include "log/TranslationLoad.h"
#include "platform/text/Text.h"
#include "tests/common/translation/TranslationTestSupport.h"
#include "tests/support/OtherUser.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Entries() {
  return std::vector<std::string>(g_slTranslation.begin(), g_slTranslation.end());
}

std::vector<std::string> Languages() {
  return std::vector<std::string>(g_slLanguages.begin(), g_slLanguages.end());
}

TEST_F(CTranslationFileTest, LineEndsCrLfCrLfAndALastLineWithoutEnd) {
  const std::vector<std::string> lines = {"// Kommentar;mit;Semikolon",
                                          "SPRACHE;Deutsch",
                                          "SPRACHE;Englisch",
                                          "Abbrechen;Abbrechen;Cancel",
                                          "Ohne Semikolon",
                                          "",
                                          Cp1252("Größe;Größe;Size"),
                                          "Leer;;",
                                          "Gleich;Gleich;Gleich",
                                          "Kurz;Kurz",
                                          "A=B;A=B;a is b",
                                          "Abbrechen;;Abort"};
  for (const std::string& sEnd : {std::string("\r\n"), std::string("\n"), std::string("\r")}) {
    SCOPED_TRACE("line end " + std::to_string(sEnd.size()) + " " + std::to_string(sEnd[0]));
    std::string sContent;
    for (size_t i = 0; i < lines.size(); ++i)
      sContent += lines[i] + (i + 1 < lines.size() ? sEnd : "");  // no end after the last
    WriteFile("Qalmo.txt", sContent);
    ASSERT_TRUE(GReadLanguageFile("Qalmo.txt", 1, false));
    EXPECT_EQ(Entries(),
              (std::vector<std::string>{"SPRACHE0=Deutsch", "SPRACHE1=Englisch", "Abbrechen=Abort",
                                        Cp1252("Größe=Size"), "A=B=a is b"}));
    EXPECT_EQ(Languages(), (std::vector<std::string>{"Deutsch", "Englisch"}));
    EXPECT_TRUE(m_Shown.aShown.empty());
  }
}

TEST_F(CTranslationFileTest, FieldOfTheLanguageEmptyOrEqualIsNoEntry) {
  WriteFile("Qalmo.txt", "Abbrechen;;Cancel\r\nJa;Ja;Yes\r\nNein;Nee;No\r\n");
  ASSERT_TRUE(GReadLanguageFile("Qalmo.txt", 0, false));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Nein=Nee"}));
  ASSERT_TRUE(GReadLanguageFile("Qalmo.txt", 1, false));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Abbrechen=Cancel", "Ja=Yes", "Nein=No"}));
  ASSERT_TRUE(GReadLanguageFile("Qalmo.txt", 5, false));
  EXPECT_TRUE(Entries().empty());
}

TEST_F(CTranslationFileTest, MergeReplacesAndAppendsAndIgnoresLanguageLines) {
  WriteFile("Qalmo.txt", "SPRACHE;Deutsch\r\nSPRACHE;Englisch\r\nJa;Ja;Yes\r\nNein;Nein;No\r\n");
  WriteFile("Qalmouser.txt", "SPRACHE;Klingonisch\r\nJa;Ja;Yep\r\nneu;neu;new\r\n");
  ASSERT_TRUE(GReadLanguageFile("Qalmo.txt", 1, false));
  ASSERT_TRUE(GReadLanguageFile("Qalmouser.txt", 1, true));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"SPRACHE0=Deutsch", "SPRACHE1=Englisch", "Ja=Yep",
                                                 "Nein=No", "neu=new"}));
  EXPECT_EQ(Languages(), (std::vector<std::string>{"Deutsch", "Englisch"}));
}

TEST_F(CTranslationFileTest, ParentDirectoryAndCaseOfTheName) {
  std::ofstream(m_dir.File("qalmo.txt"), std::ios::binary) << "Ja;Yes\r\n";
  ASSERT_TRUE(GReadLanguageFile("Qalmo.txt", 0, false));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Ja=Yes"}));
}

TEST_F(CTranslationFileTest, UnreadableFileIsReportedAndChangesNothing) {
  g_slTranslation.Add("Ja=Yes");
  fs::create_directory(File("Qalmo.txt"));  // a name that cannot be read as a file
  EXPECT_FALSE(GReadLanguageFile("Qalmo.txt", 0, false));
  EXPECT_FALSE(GReadLanguageFile("Fehlt.txt", 0, false));
  EXPECT_FALSE(GReadLanguageFile("Fehlt.txt", 0, true));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Ja=Yes"}));
  ASSERT_EQ(m_Shown.aShown.size(), 2u) << "merge mode stays silent";
  EXPECT_TRUE(m_Shown.aShown[0].sText.ends_with(
      Cp1252("Datei kann nicht geöffnet werden! Name: Qalmo.txt")))
      << m_Shown.aShown[0].sText;
  EXPECT_TRUE(m_Shown.aShown[1].sText.ends_with("Name: Fehlt.txt")) << m_Shown.aShown[1].sText;
}

TEST_F(CTranslationFileTest, LoadBuildsTheCacheAndUsesItWhileItIsNewest) {
  WriteFile("Qalmo.txt", "SPRACHE;Deutsch\r\nSPRACHE;Englisch\r\nJa;Ja;Yes\r\n");
  WriteFile("Qalmouser.txt", "Nein;Nein;No\r\n");
  GLoadLanguage("Qalmo.txt", 1);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"SPRACHE0=Deutsch", "SPRACHE1=Englisch", "Ja=Yes",
                                                 "Nein=No"}));
  EXPECT_EQ(ReadFile("qalmocache1.txt"),
            "SPRACHE0=Deutsch\r\nSPRACHE1=Englisch\r\nJa=Yes\r\nNein=No\r\n");

  // A cache newer than both files is taken as it stands.
  WriteFile("qalmocache1.txt", "SPRACHE0=Deutsch\r\nSPRACHE1=English\r\nJa=Aye\r\n");
  SetAge("Qalmo.txt", 100);
  SetAge("Qalmouser.txt", 100);
  g_slTranslation.Clear();
  GLoadLanguage("Qalmo.txt", 1);
  EXPECT_EQ(Entries(),
            (std::vector<std::string>{"SPRACHE0=Deutsch", "SPRACHE1=English", "Ja=Aye"}));
  EXPECT_EQ(Languages(), (std::vector<std::string>{"Deutsch", "English"}));

  // A newer user file makes it stale.
  SetAge("qalmocache1.txt", 50);
  WriteFile("Qalmouser.txt", "Nein;Nein;No\r\n");
  GLoadLanguage("Qalmo.txt", 1);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"SPRACHE0=Deutsch", "SPRACHE1=Englisch", "Ja=Yes",
                                                 "Nein=No"}));
  EXPECT_TRUE(m_Shown.aShown.empty());
}

// A cache write that fails half-way (here: the process's file size limit, as a full disk would)
// leaves no cache at all rather than a short one that later starts would take as complete.
TEST_F(CTranslationFileTest, AFailedCacheWriteLeavesNoShortCache) {
  std::string sMain = "SPRACHE;Deutsch\r\n";
  for (int i = 0; i < 200; ++i)
    sMain += "Text" + std::to_string(i) + ";Wort" + std::to_string(i) + "\r\n";
  WriteFile("Qalmo.txt", sMain);
  SetAge("Qalmo.txt", 100);
  {
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    auto pfnOld = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    GLoadLanguage("Qalmo.txt", 0);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, pfnOld);
  }
  EXPECT_EQ(Entries().size(), 201u);
  EXPECT_FALSE(std::filesystem::exists(File("qalmocache0.txt")));
  for (const auto& entry : std::filesystem::directory_iterator(m_sStart))
    EXPECT_EQ(entry.path().filename().string().find("qalmocache"), std::string::npos)
        << entry.path();

  g_slTranslation.Clear();
  GLoadLanguage("Qalmo.txt", 0);
  EXPECT_EQ(Entries().size(), 201u);
  EXPECT_EQ(ReadFile("qalmocache0.txt").size(), g_slTranslation.Text().size());
}

// A start directory that the program's user may not write, with a cache file that it may: the
// cache is rewritten in place. Before, its temporary file could not be made, the cache stayed
// stale for ever and every start read the text files again.
TEST_F(CTranslationFileTest, ACacheInADirectoryWithoutWriteRightIsStillRefreshed) {
  if (!RunningAsRoot()) GTEST_SKIP() << "runs a child as another user";
  WriteFile("Qalmo.txt", "SPRACHE;Deutsch\r\nJa;Jawohl\r\nNein;Niemals\r\n");
  WriteFile("qalmocache0.txt", "alt=old\r\n");
  ASSERT_TRUE(GiveToOtherUser(File("qalmocache0.txt")));
  SetAge("qalmocache0.txt", 200);
  SetAge("Qalmo.txt", 100);
  std::filesystem::permissions(m_dir.Path(), std::filesystem::perms::others_exec,
                               std::filesystem::perm_options::add);
  std::filesystem::permissions(m_sStart, std::filesystem::perms::others_exec,
                               std::filesystem::perm_options::add);
  const int iExit = RunInChild(
      [] {
        GLoadLanguage("Qalmo.txt", 0);
        return Entries().size() == 3 ? 0 : 1;
      },
      true);
  EXPECT_EQ(iExit, 0);
  EXPECT_EQ(ReadFile("qalmocache0.txt"), "SPRACHE0=Deutsch\r\nJa=Jawohl\r\nNein=Niemals\r\n");
  EXPECT_GT(std::filesystem::last_write_time(File("qalmocache0.txt")),
            std::filesystem::last_write_time(File("Qalmo.txt")));
  EXPECT_EQ(OwnerOf(File("qalmocache0.txt")), "65534:65534");

  // and the next start takes it
  g_slTranslation.Clear();
  GLoadLanguage("Qalmo.txt", 0);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"SPRACHE0=Deutsch", "Ja=Jawohl", "Nein=Niemals"}));
}

TEST_F(CTranslationFileTest, CacheWithoutMainFileIsReportedAndLoadsNothing) {
  WriteFile("qalmocache0.txt", "Ja=Yes\r\n");
  g_slTranslation.Add("alt=old");
  GLoadLanguage("Qalmo.txt", 0);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"alt=old"}));
  ASSERT_EQ(m_Shown.aShown.size(), 1u);
  EXPECT_TRUE(
      m_Shown.aShown[0].sText.ends_with("Die Datei 'qalmo.txt' konnte nicht gefunden werden!"));
}

TEST_F(CTranslationFileTest, RebuildWithoutMainFileMergesTheUserFileIntoWhatWasThere) {
  WriteFile("Qalmouser.txt", "Ja;Yes\r\n");
  g_slTranslation.Add("alt=old");
  GLoadLanguage("Qalmo.txt", 0);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"alt=old", "Ja=Yes"}));
  EXPECT_EQ(m_Shown.aShown.size(), 1u) << "the missing main file is reported once";
  EXPECT_EQ(ReadFile("qalmocache0.txt"), "alt=old\r\nJa=Yes\r\n");
}

}  // namespace
