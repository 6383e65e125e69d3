// Any hour text: GHourStrToSec gives whole seconds and never fails; the first byte chooses the
// flags. What GSecToHourStr prints of a whole-minute duration reads back to the same value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/DateTexts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  if (nSize == 0) return 0;
  const bool bAsHours = pData[0] & 1, bDecimal = pData[0] & 2;
  const std::string sText(reinterpret_cast<const char*>(pData + 1), nSize - 1);
  const double dSeconds = GHourStrToSec(sText, bAsHours, bDecimal);
  if (!std::isfinite(dSeconds) || dSeconds != std::trunc(dSeconds)) __builtin_trap();

  if (nSize >= 5) {
    int32_t iSeconds = 0;
    for (int i = 0; i < 4; ++i)
      iSeconds = static_cast<int32_t>((static_cast<uint32_t>(iSeconds) << 8) | pData[1 + i]);
    const int iMode = pData[0] >> 4;
    const std::string sClock = GSecToHourStr(iSeconds, pData[0] >> 2 & 3, " ", false, iMode);
    const std::string sDecimal = GSecToHourStr(iSeconds, 0, "", true, 0);
    if (sClock.empty() || sDecimal.empty()) __builtin_trap();
    // Clock texts of whole minutes above -1 minute read back exactly (sign included).
    const int32_t iMinutes = iSeconds / 60;
    if (iSeconds % 60 == 0 && iMode == 2 &&
        GHourStrToSec(sClock, false, false) != static_cast<double>(iMinutes) * 60)
      __builtin_trap();
  }
  return 0;
}
