// GTranslate: the mark rules at both ends, the lookup, word by word and the marking list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Translation.h"
#include "platform/text/Text.h"

namespace {

struct TCase {
  const char* pszName;
  std::string sText;
  int iList;
  bool bWordByWord;
  std::string sExpected;
};

class CTranslateTest : public ::testing::TestWithParam<TCase> {
protected:
  // The catalogue is rebuilt for every row, so entries from one case cannot answer another.
  // Entries are "key=value". "Leer=" has an empty value, and the EmptyTranslationIsNone row
  // expects that to leave the text as it was. "(Speichern)=(Save)" makes the brackets part of a
  // key.
  void SetUp() override {
    g_slTranslation.Clear();
    for (const char* psz :
         {"Speichern=Save", "(Speichern)=(Save)", "Abbrechen=Cancel", "Leer=", "Ja=Yes"})
      g_slTranslation.Add(psz);
    // The key goes through Cp1252 so its bytes match the Cp1252 input of the UmlautIsNoMark row;
    // the rows with "Größe" are written the same way.
    g_slTranslation.Add(Cp1252("Größe=Size"));
    m_slEnglish.Add("Ja=Yes");
    m_slEnglish.Add("Nein=No");
    // Slot 0 is null and slot 1 is m_slEnglish. With index 0 (the null slot) or 7 (past the end),
    // the RegisteredList rows expect the text back unchanged rather than a failure.
    g_aslLanguage = {nullptr, &m_slEnglish};
  }
  // g_aslLanguage is cleared because it points into m_slEnglish, which is destroyed with the
  // fixture after this.
  void TearDown() override {
    g_slTranslation.Clear();
    g_aslLanguage.clear();
  }
  // Pointed to from g_aslLanguage, so it has to live as long as every GTranslate call of the row.
  TStringList m_slEnglish;
};

TEST_P(CTranslateTest, Table) {
  const TCase& c = GetParam();
  EXPECT_EQ(GTranslate(c.sText, c.iList, c.bWordByWord), c.sExpected);
}

// Runs of marks at either end longer than eight come back cut to eight, so ten '!' before a word
// return as eight.
const std::string k10Marks(10, '!');
const std::string k8Marks(8, '!');

// In TrailingRunKeepsTheFirst8, ".,;:!?-+*" is nine marks, so the eight kept are ".,;:!?-+" and
// "*" is dropped. OnlyMarks gives nine characters back from ten. With -2, the found or unknown
// core becomes "x" and the marks stay, but a text of two words is left as it is.
INSTANTIATE_TEST_SUITE_P(
    Marks, CTranslateTest,
    ::testing::Values(
        TCase{"Empty", "", -1, false, ""}, TCase{"Found", "Speichern", -1, false, "Save"},
        TCase{"TrailingMarksKept", "Speichern...", -1, false, "Save..."},
        TCase{"BlanksAreMarks", "  Speichern: ", -1, false, "  Save: "},
        TCase{"BracketsBelongToTheCore", "(Speichern)", -1, false, "(Save)"},
        TCase{"BracketsNotStripped", "(Abbrechen)", -1, false, "(Abbrechen)"},
        TCase{"UmlautIsNoMark", Cp1252("Größe:"), -1, false, "Size:"},
        TCase{"OtherHighBytesAreMarks", Cp1252("»Speichern«"), -1, false, Cp1252("»Save«")},
        TCase{"CaseMatters", "speichern", -1, false, "speichern"},
        TCase{"NotFound", "Fehler:", -1, false, "Fehler:"},
        TCase{"EmptyTranslationIsNone", "Leer", -1, false, "Leer"},
        TCase{"LeadingRunCutTo8", k10Marks + "Achtung", -1, false, k8Marks + "Achtung"},
        TCase{"TrailingRunCutTo8", "Achtung" + k10Marks, -1, false, "Achtung" + k8Marks},
        TCase{"TrailingRunKeepsTheFirst8", "Speichern.,;:!?-+*", -1, false, "Save.,;:!?-+"},
        TCase{"FirstCharacterStays", "!", -1, false, "!"},
        TCase{"OnlyMarks", k10Marks, -1, false, "!" + k8Marks},
        TCase{"WordByWord", "Speichern und Abbrechen!", -1, true, "Save und Cancel!"},
        // One pass turns three blanks into two; the empty word between them keeps a blank.
        TCase{"WordByWordBlankRuns", "Speichern  und   Abbrechen", -1, true, "Save und  Cancel"},
        TCase{"WordByWordOnlyWhenNotFound", "Speichern", -1, true, "Save"},
        TCase{"MarkFound", "Speichern", -2, false, "x"},
        TCase{"MarkUnknownWord", "Unbekannt:", -2, false, "x:"},
        TCase{"MarkKeepsSentences", "Zwei Worte", -2, false, "Zwei Worte"},
        TCase{"RegisteredList", "Nein?", 1, false, "No?"},
        TCase{"RegisteredListEmptySlot", "Ja", 0, false, "Ja"},
        TCase{"RegisteredListMissing", "Ja", 7, false, "Ja"}),
    [](const auto& info) { return std::string(info.param.pszName); });

// With no entries nothing is translated, yet the leading run is still cut to eight, so the mark
// rules do not depend on the lookup.
TEST(Translate, EmptyCatalogueReturnsTheTextAsItWas) {
  g_slTranslation.Clear();
  EXPECT_EQ(GTranslate("Fehler:"), "Fehler:");
  EXPECT_EQ(GTranslate(k10Marks + "Achtung"), k8Marks + "Achtung");
}

// 9998 'a' plus "bc" is 10000 characters; only 9999 count, so "c" is lost. A 12000-character run
// of 'a' is cut to 9999 before the lookup, which is why it finds the 9999-character key.
TEST(Translate, OnlyTheFirst9999CharactersCount) {
  g_slTranslation.Clear();
  const std::string sLong = std::string(9998, 'a') + "bc";
  EXPECT_EQ(GTranslate(sLong), std::string(9998, 'a') + "b");
  g_slTranslation.Add(std::string(9999, 'a') + "=kurz");
  EXPECT_EQ(GTranslate(std::string(12000, 'a')), "kurz");
  g_slTranslation.Clear();
}

}  // namespace

namespace {

// The core is the key that the lookup uses, so whoever stores a translation must see the same
// split: an accelerator and a colon around a label's text are not part of it.
TEST(Translate, ATextSplitsIntoMarksAndTheCoreThatIsLookedUp) {
  struct TCase {
    const char* pszText;
    const char* pszPrefix;
    const char* pszCore;
    const char* pszSuffix;
  };
  const TCase aCases[] = {
      {"&Bezeichnung:", "&", "Bezeichnung", ":"},
      {"&Kalender gewünscht:", "&", "Kalender gewünscht", ":"},
      {"Speichern...", "", "Speichern", "..."},
      {"(Speichern)", "", "(Speichern)", ""},
      {"Name", "", "Name", ""},
      {"::", ":", "", ":"},  // the first character is never a suffix
  };
  // Emptied first so that only the entry added for the current case can match.
  g_slTranslation.Clear();
  for (const TCase& c : aCases) {
    // The split gets the same Cp1252 bytes that GTranslate gets below, so both work on one form of
    // the text.
    const TTranslationParts parts = GSplitTranslationText(Cp1252(c.pszText));
    EXPECT_EQ(parts.sPrefix, c.pszPrefix) << c.pszText;
    EXPECT_EQ(parts.sCore, Cp1252(c.pszCore)) << c.pszText;
    EXPECT_EQ(parts.sSuffix, c.pszSuffix) << c.pszText;
    // With an entry for the core, the lookup gives the marks back around the translation.
    g_slTranslation.Add(parts.sCore + "=X");
    EXPECT_EQ(GTranslate(Cp1252(c.pszText)), parts.sPrefix + "X" + parts.sSuffix) << c.pszText;
    // Cleared for each case, so an entry for an earlier core cannot answer for a later text.
    g_slTranslation.Clear();
  }
}

TEST(Translate, GermanIsTheLanguageUnlessTheCatalogueNamesAnother) {
  struct TCase {
    std::vector<std::string> aLanguages;
    int iSprache;
    bool bGerman;
  };
  // The answer comes from the name at index g_iSprache. "Englisch" at 1 is not German, "German" at
  // 1 is. An empty list and an index past a one-name list count as German.
  const TCase aCases[] = {
      {{}, 0, true},
      {{"Deutsch", "Englisch"}, 0, true},
      {{"Deutsch", "Englisch"}, 1, false},
      {{"English", "German"}, 1, true},
      {{"Deutsch"}, 3, true},  // no name declared: the product's own texts
  };
  for (const TCase& c : aCases) {
    g_slLanguages.Clear();
    for (const std::string& s : c.aLanguages) g_slLanguages.Add(s);
    g_iSprache = c.iSprache;
    EXPECT_EQ(GLanguageIsGerman(), c.bGerman) << c.aLanguages.size() << " " << c.iSprache;
  }
  // Both globals are reset because other tests read them.
  g_slLanguages.Clear();
  g_iSprache = 0;
}

}  // namespace
