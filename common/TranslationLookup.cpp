// GTranslate: the lookup of one text in a translation list, with the marks at its ends kept
// aside so that "Speichern..." and "Speichern" share one catalogue entry.

#include <algorithm>

#include "common/Host.h"
#include "common/Translation.h"
#include "platform/text/Text.h"

namespace {
TStringList CaseSensitiveList() {
  TStringList sl;
  sl.CaseSensitive = true;
  return sl;
}
}  // namespace

TStringList g_slTranslation = CaseSensitiveList();
TStringList g_slLanguages;
std::vector<TStringList*> g_aslLanguage;
int g_iSprache = 0;

namespace {

constexpr size_t MAX_TEXT_LENGTH = 9999;
constexpr size_t MAX_MARK_RUN = 8;

// German umlauts belong to words; every other byte above 127 is punctuation as far as the
// catalogue is concerned (the keys were written that way).
bool IsMark(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return false;
  switch (c) {
    case 0xC4:
    case 0xD6:
    case 0xDC:  // Ä Ö Ü
    case 0xE4:
    case 0xF6:
    case 0xFC:  // ä ö ü
      return false;
    default: return true;
  }
}

const TStringList* ChooseList(int iList) {
  if (iList < 0) return &g_slTranslation;
  if (static_cast<size_t>(iList) < g_aslLanguage.size()) return g_aslLanguage[iList];
  return nullptr;
}

// The text after "core=" of the first entry that starts with it; false when there is none.
// Comparing the first byte before the whole key keeps the linear scan cheap.
bool FindEntry(const TStringList& sl, const std::string& sCore, std::string& sValue) {
  const size_t nKey = sCore.size();
  for (const std::string& sEntry : sl) {
    if (sEntry.size() <= nKey || sEntry[nKey] != '=') continue;
    if (nKey > 0 && sEntry[0] != sCore[0]) continue;
    if (sEntry.compare(0, nKey, sCore) != 0) continue;
    sValue = sEntry.substr(nKey + 1);
    return true;
  }
  return false;
}

std::string TranslateWords(const std::string& sCore, int iList) {
  std::string sRest = Trim(GStrReplace(sCore, "  ", " ")) + " ";
  std::string sResult;
  size_t iBlank;
  while ((iBlank = sRest.find(' ')) != std::string::npos) {
    sResult += GTranslate(sRest.substr(0, iBlank), iList, false) + " ";
    sRest.erase(0, iBlank + 1);
  }
  return Trim(sResult);
}

}  // namespace

TTranslationParts GSplitTranslationText(const std::string& sText) {
  TTranslationParts parts;
  std::string& sCore = parts.sCore;
  sCore = sText.substr(0, MAX_TEXT_LENGTH);

  // Trailing marks; the first character always stays in the text, so a text of marks only
  // keeps a core.
  size_t iEnd = sCore.size();
  while (iEnd > 1 && IsMark(static_cast<unsigned char>(sCore[iEnd - 1])) && sCore[iEnd - 1] != ')')
    --iEnd;
  parts.sSuffix = sCore.substr(iEnd, MAX_MARK_RUN);
  sCore.erase(iEnd);

  size_t iBegin = 0;
  while (iBegin < sCore.size() && IsMark(static_cast<unsigned char>(sCore[iBegin])) &&
         sCore[iBegin] != '(')
    ++iBegin;
  parts.sPrefix = sCore.substr(0, std::min(iBegin, MAX_MARK_RUN));
  sCore.erase(0, iBegin);
  return parts;
}

std::string GTranslate(const std::string& sText, int iList, bool bWordByWord) {
  if (sText.empty()) return {};
  auto [sPrefix, sCore, sSuffix] = GSplitTranslationText(sText);

  const TStringList* pList = ChooseList(iList);
  if (pList == nullptr || pList->Count() == 0) return sPrefix + sCore + sSuffix;

  std::string sTranslation;
  if (FindEntry(*pList, sCore, sTranslation) && !sTranslation.empty()) {
    if (iList == TRANSLATE_MARK) sTranslation = "x";
    return sPrefix + sTranslation + sSuffix;
  }
  if (bWordByWord) sCore = TranslateWords(sCore, iList);
  if (iList == TRANSLATE_MARK && sCore.find(' ') == std::string::npos) sCore = "x";
  return sPrefix + sCore + sSuffix;
}

bool GLanguageIsGerman() {
  if (g_iSprache < 0 || g_iSprache >= g_slLanguages.Count()) return true;
  const std::string sName = LowerCase(Trim(g_slLanguages[g_iSprache]));
  return sName == "deutsch" || sName == "german";
}
