// Arbitrary bytes as a language file: read without and with merge, then look up what was read.
// The first byte chooses the language and the mode; the rest is the file.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "common/Globals.h"
#include "common/Translation.h"
#include "fuzz/support/ScratchDir.h"
#include "log/TranslationLoad.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  const std::string& sDir = FuzzScratchDir("velqor-fuzz-lang");
  if (nSize == 0) return 0;
  g_sStartDir = sDir;
  const int iLanguage = (pData[0] & 0x0F) - 1;
  const bool bMerge = (pData[0] & 0x10) != 0;
  {
    std::ofstream out(sDir + "/Fuzz.txt", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(pData + 1), static_cast<std::streamsize>(nSize - 1));
  }
  if (!GReadLanguageFile("Fuzz.txt", iLanguage, false)) __builtin_trap();
  if (bMerge && !GReadLanguageFile("Fuzz.txt", iLanguage, true)) __builtin_trap();
  // Look every key up again, so that odd keys (empty, with "=", high bytes) reach the lookup.
  for (const std::string& sEntry : g_slTranslation) {
    const std::string sKey = sEntry.substr(0, sEntry.find('='));
    GTranslate(sKey);
  }
  return 0;
}
