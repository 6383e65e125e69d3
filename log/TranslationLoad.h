#pragma once
// Loading the translation catalogue (common/Translation.h) from its files, and storing a
// site's own translation in the user file. Both report failures through GMessageBox, and
// storing may ask the user, which is why they sit above the lookup. File names and formats
// are described in common/Translation.h. Single thread only.

#include <string>

// Fills g_slTranslation and g_slLanguages for iLanguage: from the cache when it is newer than
// the main and user files, otherwise by reading both files and saving the cache (a failure to
// save is ignored). A missing main file while a cache exists is reported
// ("Die Datei 'qalmo.txt' konnte nicht gefunden werden!") and leaves the lists unchanged.
void GLoadLanguage(const std::string& sMainFileName, int iLanguage);

// The catalogue of g_iSprache as programs load it at start (and as a rename reloads it): the
// main file with the user file over it (GLoadLanguage) when there is a main file; without one,
// the user file alone, so that a site's own wordings apply where nobody installed the main
// file, and the product's German texts stand for everything else. Without either file nothing
// is loaded and nothing is reported: the texts show as the program has them.
void GLoadCatalogue(const std::string& sMainFileName);

// Reads one main or user file (in g_sStartDir, else its parent) into the lists. Without
// bMerge the lists are emptied first and "SPRACHE" lines declare the languages; with bMerge
// the file's translations replace or extend the existing entries and "SPRACHE" lines are
// ignored. A file that cannot be opened is reported without bMerge ("Datei kann nicht
// geöffnet werden! Name: ...") and silently with it; the result is false then and the lists
// are unchanged.
bool GReadLanguageFile(const std::string& sFileName, int iLanguage, bool bMerge);

// Stores sTranslation for sGerman in language iLanguage of the user file: the user file is
// backed up once (base + "user_bak.txt"), rewritten through the work file (base + "_tmp.txt",
// left in place) and the catalogue reloaded for g_iSprache (GLoadCatalogue). sGerman is the
// catalogue's key, the core of a text (GSplitTranslationText). A missing user file is created
// after asking the user (languages from g_slLanguages, else asked for). Returns 1 on success,
// 0 after a reported failure (or when the user declines to create the file); a wording with a
// ";" or a line break, which the file cannot hold, is such a failure and changes no file.
int GSetUserTranslation(const std::string& sMainFileName, const std::string& sGerman,
                        const std::string& sTranslation, int iLanguage);
