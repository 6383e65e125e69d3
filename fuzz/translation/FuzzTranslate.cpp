// GTranslate on arbitrary text with a small catalogue. The first byte chooses the list
// (current, marking, registered, missing) and word by word; the rest is the text.

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/Translation.h"
#include "platform/text/Text.h"

namespace {

TStringList g_slRegistered;

bool Setup() {
  for (const char* psz : {"Speichern=Save", "(Speichern)=(Save)", "Abbrechen=Cancel",
                          "Leer=", "=leer", "a=b=c", "SPRACHE0=Deutsch"})
    g_slTranslation.Add(psz);
  g_slTranslation.Add(Cp1252("Größe=Size"));
  g_slRegistered.Add("Ja=Yes");
  g_aslLanguage = {nullptr, &g_slRegistered};
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  static const bool bReady = Setup();
  (void)bReady;
  if (nSize == 0) return 0;
  static const int aiLists[] = {-1, -2, 0, 1, 5};
  const int iList = aiLists[(pData[0] & 0x7F) % 5];
  const bool bWordByWord = (pData[0] & 0x80) != 0;
  const std::string sText(reinterpret_cast<const char*>(pData + 1), nSize - 1);
  const std::string sResult = GTranslate(sText, iList, bWordByWord);
  // Nothing but the marks around a translation is ever added: an empty text stays empty.
  if (sText.empty() && !sResult.empty()) __builtin_trap();
  return 0;
}
