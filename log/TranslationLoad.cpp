// Loading the catalogue: reading the main and user files, and the per-language cache.

#include "log/TranslationLoad.h"

#include "common/Translation.h"
#include "common/TranslationFiles.h"
#include "log/MessageBox.h"
#include "platform/errors/Errors.h"
#include "platform/sys/Files.h"
#include "platform/text/Text.h"

using namespace TranslationFiles;

namespace {

const std::string LANGUAGE_KEY = "SPRACHE";

// Sets "key=value", replacing the first entry of exactly that key (case-sensitive).
void SetEntry(const std::string& sKey, const std::string& sValue) {
  const std::string sEntry = sKey + "=" + sValue;
  for (int i = 0; i < g_slTranslation.Count(); ++i) {
    const std::string& s = g_slTranslation[i];
    if (s.size() > sKey.size() && s[sKey.size()] == '=' && s.compare(0, sKey.size(), sKey) == 0) {
      g_slTranslation[i] = sEntry;
      return;
    }
  }
  g_slTranslation.Add(sEntry);
}

void ReadLine(const std::string& sLine, int iLanguage, bool bMerge, int& iLanguageCount) {
  if (IsComment(sLine)) return;
  const size_t iSemi = sLine.find(';');
  if (iSemi == std::string::npos) return;
  const std::string sKey = sLine.substr(0, iSemi);
  const std::string sRest = sLine.substr(iSemi + 1);
  if (sKey == LANGUAGE_KEY) {
    if (bMerge) return;
    g_slLanguages.Add(sRest);
    g_slTranslation.Add(LANGUAGE_KEY + IntToStr(iLanguageCount++) + "=" + sRest);
    return;
  }
  if (iLanguage < 0) return;
  const std::vector<std::string> fields = SplitFields(sRest);
  if (static_cast<size_t>(iLanguage) >= fields.size()) return;
  const std::string& sField = fields[iLanguage];
  if (sField.empty() || sField == sKey) return;
  SetEntry(sKey, sField);
}

}  // namespace

bool GReadLanguageFile(const std::string& sFileName, int iLanguage, bool bMerge) {
  std::string sContent;
  if (!TryReadWholeFile(InStartDir(sFileName), sContent) &&
      !TryReadWholeFile(InParentDir(sFileName), sContent)) {
    if (!bMerge)
      GMessageBox(GTranslate(Cp1252("Datei kann nicht geöffnet werden!")) + " " +
                      GTranslate("Name") + ": " + sFileName,
                  0x40);
    return false;
  }
  if (!bMerge) {
    g_slTranslation.Clear();
    g_slLanguages.Clear();
  }
  int iLanguageCount = 0;
  for (const std::string& sLine : SplitLines(sContent))
    ReadLine(sLine, iLanguage, bMerge, iLanguageCount);
  return true;
}

namespace {

// True when the cache could be taken; false sends the caller to rebuilding. A missing main
// file is reported and ends the whole load (bGiveUp).
bool LoadFromCache(const TNames& names, int iLanguage, bool& bGiveUp) {
  const std::string sCache = InStartDir(CacheName(iLanguage));
  if (!FileExists(sCache)) return false;
  const int64_t tCache = FileTime(sCache);

  const std::string sMainLower = LowerCase(names.sMain);
  int64_t tMain = FileTime(InStartDir(sMainLower));
  if (tMain == 0) tMain = FileTime(InParentDir(sMainLower));
  if (tMain == 0) {
    GMessageBox("Die Datei '" + sMainLower + "' konnte nicht gefunden werden!", 0x40);
    bGiveUp = true;
    return false;
  }
  const std::string sUserLower = LowerCase(names.sUser);
  int64_t tUser = FileTime(InStartDir(sUserLower));
  if (tUser == 0) tUser = FileTime(InParentDir(sUserLower));
  // Equal times count as newer: file times are as coarse as the kernel tick, so a file written
  // right after the cache can carry the same time.
  if (tMain >= tCache || (tUser > 0 && tUser >= tCache)) return false;

  TStringList slCache;
  slCache.CaseSensitive = true;
  slCache.SetText(ReadWholeFile(sCache));
  g_slTranslation.Clear();
  for (const std::string& s : slCache) g_slTranslation.Add(s);
  g_slLanguages.Clear();
  for (int i = 0; i <= 8; ++i) {
    const std::string sKey = LANGUAGE_KEY + IntToStr(i);
    const std::string sName = GTranslate(sKey, TRANSLATE_CURRENT, false);
    if (sName == sKey) break;
    g_slLanguages.Add(sName);
  }
  return true;
}

}  // namespace

void GLoadLanguage(const std::string& sMainFileName, int iLanguage) {
  const TNames names = NamesOf(sMainFileName);
  try {
    bool bGiveUp = false;
    if (LoadFromCache(names, iLanguage, bGiveUp) || bGiveUp) return;
  } catch (const Exception&) {
    // An unreadable cache is rebuilt from the text files.
  }
  GReadLanguageFile(names.sMain, iLanguage, false);
  GReadLanguageFile(names.sUser, iLanguage, true);
  const std::string sCache = InStartDir(CacheName(iLanguage));
  try {
    // Whole or not at all: a cache cut short by a full disk would be newer than the text
    // files, so later starts would take it and lose every entry after the cut.
    WriteFileAtomic(sCache, g_slTranslation.Text());
  } catch (const Exception&) {
    // A directory without the right to write, but a cache file with it: the file itself is
    // rewritten, dated 1970 while it is incomplete, so that no start takes half of it.
    // Without a cache the next start reads the text files again; nothing is lost.
    try {
      if (FileExists(sCache)) WriteFileInPlace(sCache, g_slTranslation.Text());
    } catch (const Exception&) {}
  }
}

void GLoadCatalogue(const std::string& sMainFileName) {
  const TNames names = NamesOf(sMainFileName);
  const auto Exists = [](const std::string& sName) {
    return FileTime(InStartDir(sName)) > 0 || FileTime(InParentDir(sName)) > 0;
  };
  if (Exists(names.sMain)) {
    GLoadLanguage(sMainFileName, g_iSprache);
  } else if (Exists(names.sUser)) {
    g_slTranslation.Clear();
    GReadLanguageFile(names.sUser, g_iSprache, true);
  }
}
