// Any text typed into a date field: GDateInput either completes it or raises the conversion
// error; nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/DateTexts.h"
#include "platform/errors/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  static const bool bClockSet = [] {
    SetClock([] { return EncodeDate(2025, 7, 10); });
    return true;
  }();
  (void)bClockSet;
  const std::string sText(reinterpret_cast<const char*>(pData), nSize);
  for (TDateTime dtDefault : {EncodeDate(2024, 3, 5), -1.0}) {
    std::string sDate;
    try {
      sDate = GDateInput(sText, dtDefault);
    } catch (const EConvertError&) {
      continue;
    }
    // What comes back must itself be a date (with a time, for the hyphen form) the parser reads.
    TDateTime dt = 0;
    if (!TryStrToDate(sDate, dt) && !TryStrToDateTime(sDate, dt)) __builtin_trap();
  }
  return 0;
}
