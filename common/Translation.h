#pragma once
// The translation catalogue: maps a German text of the product to its text in the current
// language. This header holds the lookup; loading the files and storing a user translation,
// which report and ask through GMessageBox, are in log/TranslationLoad.h. The catalogue is
// built from the main file (base + ".txt": German texts with their translations in every
// language) and the user file (base + "user.txt": a site's own wordings, which win), and
// cached per language in "qalmocache<n>.txt". All files lie in g_sStartDir (or, for the main
// and user files, its parent directory); names are looked up without regard to case. Files
// are Windows-1252; lines end with CR, LF or CR LF when read and are written with CR LF.
//
// Line format of the main and user files:
//   // comment
//   SPRACHE;<name>               declares the next language (the first is language 0)
//   <German>;<lang 0>;<lang 1>...  a translation that is empty or equal to the German text
//                                  counts as absent
// Lines without ";" carry nothing.
//
// Single thread only: the lists below are process-wide and unlocked.

#include <string>
#include <vector>

#include "platform/text/StringList.h"

// The translation list of the current language: "German=translation" entries, case-sensitive.
extern TStringList g_slTranslation;
// Names of the languages in language order, as the last main file read declared them.
extern TStringList g_slLanguages;
// Lists that a host program registers per language number (not owned; may hold null). The
// console registers none.
extern std::vector<TStringList*> g_aslLanguage;
// Current language number, 0 = first language column.
extern int g_iSprache;

// iList: any negative number uses g_slTranslation; -2 also marks the result (every translated
// text, and every untranslated single word, becomes "x") so that a tester sees what passed
// through the catalogue; 0 or more uses the registered list g_aslLanguage[iList].
constexpr int TRANSLATE_CURRENT = -1;
constexpr int TRANSLATE_MARK = -2;

// The text in the current language. Only the first 9999 characters are looked at. Marks
// (anything but ASCII letters and digits and ÄÖÜäöü) at the ends are kept aside: up to 8
// leading ones (not "(") and up to 8 trailing ones (not ")", never the first character) are put
// back around the translation, longer runs are cut to their first 8. What remains is looked
// up as the key (exact bytes, case-sensitive). Without a translation the core comes back as
// it was, or, with bWordByWord, each blank-separated word translated on its own. An empty text
// gives an empty text.
std::string GTranslate(const std::string& sText, int iList = TRANSLATE_CURRENT,
                       bool bWordByWord = false);

// A text as GTranslate sees it: the marks kept aside at its ends and the core between them,
// which is the catalogue's key ("&Bezeichnung:" is "&", "Bezeichnung", ":"). Whoever stores
// a translation stores it under the core, or the lookup never finds it.
struct TTranslationParts {
  std::string sPrefix;
  std::string sCore;
  std::string sSuffix;
};
TTranslationParts GSplitTranslationText(const std::string& sText);

// Whether the current language is German: the catalogue declares no name for g_iSprache (the
// product's own texts are German), or declares "Deutsch" or "German" for it.
bool GLanguageIsGerman();
