// Any text, key and number: GDecodeString gives back what GEncodeString scrambled (codes below
// 32 come back 224 higher, as they must), and the scrambled text stays in 32 ... 255.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/Password.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  if (nSize < 5) return 0;
  int32_t iNumber = 0;
  for (int i = 0; i < 4; ++i)
    iNumber = static_cast<int32_t>((static_cast<uint32_t>(iNumber) << 8) | pData[i]);
  const size_t nKey = pData[4] % 80 < nSize - 5 ? pData[4] % 80 : nSize - 5;
  const std::string sKey(reinterpret_cast<const char*>(pData + 5), nKey);
  const std::string sText(reinterpret_cast<const char*>(pData + 5 + nKey), nSize - 5 - nKey);

  const std::string sCode = GEncodeString(sText, sKey, iNumber);
  if (sCode.size() != sText.size()) __builtin_trap();
  for (char c : sCode)
    if (static_cast<unsigned char>(c) < 32) __builtin_trap();
  std::string sExpected = sText;
  for (char& c : sExpected)
    if (static_cast<unsigned char>(c) < 32)
      c = static_cast<char>(static_cast<unsigned char>(c) + 224);
  if (GDecodeString(sCode, sKey, iNumber) != sExpected) __builtin_trap();

  const std::string sHex = GEncodePassword(sText, sKey, sText.substr(0, 16));
  if (sHex.size() != 32 && sHex != "Fehler bei GEncodePassword") __builtin_trap();
  return 0;
}
