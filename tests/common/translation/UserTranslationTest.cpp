// GSetUserTranslation: rewriting the user file through the work file, its backup, creating a
// missing one, and the reload.

#include <gtest/gtest.h>

#include "common/Translation.h"
#include "log/TranslationLoad.h"
#include "platform/text/Text.h"
#include "tests/common/translation/TranslationTestSupport.h"
#include "tests/support/PipedChild.h"

namespace {

const std::string USER_FILE_TEXT =
    "// eigene Texte\r\n"
    "SPRACHE;Deutsch\r\n"
    "SPRACHE;Englisch\r\n"
    "Ohne Semikolon\r\n"
    "Ja;Ja;Yes;Extra\r\n"
    "Nein;Nein\r\n";

TEST_F(CTranslationFileTest, ReplacesTheFieldOfTheLanguage) {
  struct TCase {
    std::string sGerman;
    int iLanguage;
    std::string sJaLine;
    std::string sNeinLine;
  };
  const std::vector<TCase> cases = {
      {"Ja", 1, "Ja;Ja;Yep;Extra", "Nein;Nein"},
      {"Ja", 0, "Ja;Jawohl;Yes;Extra", "Nein;Nein"},
      {"Nein", 1, "Ja;Ja;Yes;Extra", "Nein;Nein;Yep;"},
      {"Nein", 3, "Ja;Ja;Yes;Extra", "Nein;Nein;;;Yep;"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.sGerman + " " + std::to_string(c.iLanguage));
    WriteFile("Qalmo.txt", "SPRACHE;Deutsch\r\nSPRACHE;Englisch\r\n");
    WriteFile("Qalmouser.txt", USER_FILE_TEXT);
    const std::string sTranslation = c.iLanguage == 0 ? "Jawohl" : "Yep";
    EXPECT_EQ(GSetUserTranslation("Qalmo.txt", c.sGerman, sTranslation, c.iLanguage), 1);
    EXPECT_EQ(ReadFile("Qalmouser.txt"),
              "// eigene Texte\r\nSPRACHE;Deutsch\r\nSPRACHE;Englisch\r\n" + c.sJaLine + "\r\n" +
                  c.sNeinLine + "\r\n");
    EXPECT_EQ(ReadFile("Qalmo_tmp.txt"), ReadFile("Qalmouser.txt")) << "the work file stays";
  }
  EXPECT_TRUE(m_Shown.aShown.empty());
}

// A ";" would move the other languages' wordings one field on, a line break would start an
// entry of its own (here one that rewords "Nein").
TEST_F(CTranslationFileTest, AWordingTheFileCannotHoldIsRefusedAndChangesNothing) {
  for (const char* pszWording : {"Ja;Jawohl", "Ja\r\nNein;Doch", "Ja\n", "Ja\rNein"}) {
    SCOPED_TRACE(pszWording);
    WriteFile("Qalmo.txt", "SPRACHE;Deutsch\r\nSPRACHE;Englisch\r\n");
    WriteFile("Qalmouser.txt", USER_FILE_TEXT);
    m_Shown.aShown.clear();
    EXPECT_EQ(GSetUserTranslation("Qalmo.txt", "Ja", pszWording, 0), 0);
    EXPECT_EQ(GSetUserTranslation("Qalmo.txt", "Neu", pszWording, 1), 0);
    EXPECT_EQ(ReadFile("Qalmouser.txt"), USER_FILE_TEXT);
    ASSERT_EQ(m_Shown.aShown.size(), 2u);
    EXPECT_TRUE(m_Shown.aShown[0].sText.ends_with(
        "Eine Beschriftung darf kein Semikolon und keinen Zeilenumbruch enthalten. Sie wurde "
        "nicht gespeichert."))
        << m_Shown.aShown[0].sText;
  }
}

TEST_F(CTranslationFileTest, NewTextIsAppendedForEveryLanguageAndTheCatalogueReloaded) {
  WriteFile("Qalmo.txt", "SPRACHE;Deutsch\r\nSPRACHE;Englisch\r\nJa;Ja;Yes\r\n");
  WriteFile("Qalmouser.txt", "SPRACHE;Deutsch\r\nSPRACHE;Englisch\r\n");
  g_iSprache = 1;
  EXPECT_EQ(GSetUserTranslation("Qalmo.txt", "Speichern", "Save", 1), 1);
  EXPECT_EQ(ReadFile("Qalmouser.txt"),
            "SPRACHE;Deutsch\r\nSPRACHE;Englisch\r\n\r\nSpeichern;Speichern;Save");
  EXPECT_EQ(GTranslate("Speichern..."), "Save...");
  EXPECT_EQ(GTranslate("Ja"), "Yes");

  // The next text goes on its own line although the file ended without line end.
  EXPECT_EQ(GSetUserTranslation("Qalmo.txt", "Laden", "Load", 1), 1);
  EXPECT_EQ(ReadFile("Qalmouser.txt"),
            "SPRACHE;Deutsch\r\nSPRACHE;Englisch\r\nSpeichern;Speichern;Save\r\n\r\n"
            "Laden;Laden;Load");
  EXPECT_EQ(GTranslate("Laden"), "Load");
}

TEST_F(CTranslationFileTest, BackupIsTakenOnceBeforeTheFirstChange) {
  WriteFile("Qalmo.txt", "SPRACHE;Deutsch\r\n");
  WriteFile("Qalmouser.txt", "SPRACHE;Deutsch\r\nJa;Ja\r\n");
  ASSERT_EQ(GSetUserTranslation("Qalmo.txt", "Ja", "Jo", 0), 1);
  EXPECT_EQ(ReadFile("Qalmouser_bak.txt"), "SPRACHE;Deutsch\r\nJa;Ja\r\n");
  ASSERT_EQ(GSetUserTranslation("Qalmo.txt", "Ja", "Jawoll", 0), 1);
  EXPECT_EQ(ReadFile("Qalmouser_bak.txt"), "SPRACHE;Deutsch\r\nJa;Ja\r\n");
  EXPECT_EQ(ReadFile("Qalmouser.txt"), "SPRACHE;Deutsch\r\nJa;Jawoll;\r\n");
}

TEST_F(CTranslationFileTest, MissingUserFileDeclinedIsReported) {
  m_Shown.iDefaultAnswer = 7;
  EXPECT_EQ(GSetUserTranslation("Qalmo.txt", "Ja", "Yes", 1), 0);
  ASSERT_EQ(m_Shown.aShown.size(), 2u);
  EXPECT_TRUE(m_Shown.aShown[0].sText.ends_with(
      "Datei kann nicht gefunden werden! Name: Qalmouser.txt\r\nSoll eine neue erzeugt werden?"))
      << m_Shown.aShown[0].sText;
  EXPECT_TRUE(m_Shown.aShown[1].sText.ends_with(
      Cp1252("Datei kann nicht geöffnet werden! Name: Qalmouser.txt")));
  EXPECT_FALSE(Exists("Qalmouser.txt"));
}

TEST_F(CTranslationFileTest, MissingUserFileIsCreatedWithTheKnownLanguages) {
  WriteFile("Qalmo.txt", "SPRACHE;Deutsch\r\nSPRACHE;Englisch\r\n");
  GReadLanguageFile("Qalmo.txt", 1, false);
  m_Shown.iDefaultAnswer = 6;
  EXPECT_EQ(GSetUserTranslation("Qalmo.txt", "Ja", "Yes", 1), 1);
  EXPECT_EQ(ReadFile("Qalmouser.txt"), "SPRACHE;Deutsch\r\nSPRACHE;Englisch\r\n\r\nJa;Ja;Yes");
  EXPECT_FALSE(Exists("Qalmouser_bak.txt")) << "nothing to back up";
}

TEST_F(CTranslationFileTest, WithoutLanguageLinesTheTranslationStillGetsItsField) {
  // Languages cannot be asked without a terminal (the answer counts as cancelled: none), yet
  // the stored line must hold the translation where the reader looks for it.
  WriteFile("Qalmo.txt", "Ja;Ja\r\n");
  m_Shown.iDefaultAnswer = 6;
  EXPECT_EQ(RunPiped([] { return GSetUserTranslation("Qalmo.txt", "Ja", "Yes", 1); }, "").iExitCode,
            1);
  EXPECT_EQ(ReadFile("Qalmouser.txt"), "\r\nJa;Ja;Yes");
  g_slTranslation.Clear();
  ASSERT_TRUE(GReadLanguageFile("Qalmouser.txt", 1, false));
  EXPECT_EQ(g_slTranslation.Text(), "Ja=Yes\r\n");
}

TEST_F(CTranslationFileTest, UnwritableWorkFileIsReported) {
  WriteFile("Qalmouser.txt", "SPRACHE;Deutsch\r\n");
  std::filesystem::create_directory(File("Qalmo_tmp.txt"));  // cannot be written
  EXPECT_EQ(GSetUserTranslation("Qalmo.txt", "Ja", "Jo", 0), 0);
  ASSERT_FALSE(m_Shown.aShown.empty());
  EXPECT_TRUE(m_Shown.aShown.back().sText.ends_with(
      "Datei kann nicht geschrieben werden! Name: Qalmouser.txt"))
      << m_Shown.aShown.back().sText;
  EXPECT_EQ(ReadFile("Qalmouser.txt"), "SPRACHE;Deutsch\r\n");
}

}  // namespace

namespace {

// What a program finds at its start: the catalogue with the site's wordings over it, the
// wordings alone, or nothing, and never a message about files the site never had.
TEST_F(CTranslationFileTest, ProgramsLoadTheCatalogueAtStartFromWhatTheSiteHas) {
  struct TCase {
    const char* pszName;
    const char* pszMain;  // nullptr: no file
    const char* pszUser;
    const char* pszLabel;  // what "&Bezeichnung:" shows
    const char* pszJa;
  };
  const TCase aCases[] = {
      {"both", "SPRACHE;Deutsch\r\nBezeichnung;Name\r\nJa;Jo\r\n",
       "SPRACHE;Deutsch\r\nBezeichnung;Benennung\r\n", "&Benennung:", "Jo"},
      {"main only", "SPRACHE;Deutsch\r\nBezeichnung;Name\r\n", nullptr, "&Name:", "Ja"},
      {"user only", nullptr, "SPRACHE;Deutsch\r\nBezeichnung;Benennung\r\n", "&Benennung:", "Ja"},
      {"neither", nullptr, nullptr, "&Bezeichnung:", "Ja"},
  };
  for (const TCase& c : aCases) {
    SCOPED_TRACE(c.pszName);
    std::filesystem::remove_all(m_sStart);
    std::filesystem::create_directory(m_sStart);
    if (c.pszMain) WriteFile("Qalmo.txt", c.pszMain);
    if (c.pszUser) WriteFile("Qalmouser.txt", c.pszUser);
    g_slTranslation.Clear();
    g_slLanguages.Clear();
    m_Shown.aShown.clear();
    GLoadCatalogue("Qalmo.txt");
    EXPECT_EQ(GTranslate("&Bezeichnung:"), c.pszLabel);
    EXPECT_EQ(GTranslate("Ja"), c.pszJa);
    EXPECT_TRUE(m_Shown.aShown.empty()) << m_Shown.aShown[0].sText;
  }
}

// A site that keeps only its own wordings (no main file) renames twice: each wording shows at
// once and after a fresh load, without a message about the main file.
TEST_F(CTranslationFileTest, AWordingWithoutAMainFileLastsAndIsNotReportedMissing) {
  WriteFile("Qalmouser.txt", "SPRACHE;Deutsch\r\n");
  for (const char* pszWording : {"Benennung", "Titel"}) {
    SCOPED_TRACE(pszWording);
    ASSERT_EQ(GSetUserTranslation("Qalmo.txt", "Bezeichnung", pszWording, 0), 1);
    EXPECT_EQ(GTranslate("Bezeichnung"), pszWording);
    g_slTranslation.Clear();
    GLoadCatalogue("Qalmo.txt");
    EXPECT_EQ(GTranslate("Bezeichnung"), pszWording);
  }
  EXPECT_TRUE(m_Shown.aShown.empty()) << m_Shown.aShown[0].sText;
}

}  // namespace
