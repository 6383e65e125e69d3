#include "forms/WindowPos.h"

#include <algorithm>

#include "platform/text/Text.h"

namespace {

bool ReadSaved(const std::string& sValue, int& iValue) {
  const std::string sTrimmed = Trim(sValue);
  if (sTrimmed.empty()) return false;
  iValue = LeadingInt(sTrimmed);
  return true;
}

// A centred window kept inside the desktop's span [iStart, iStart + iSpan).
int KeepInside(int iPos, int iSize, int iStart, int iSpan) {
  return std::max(iStart, std::min(iStart + iSpan - iSize, iPos));
}

}  // namespace

TWindowRect GPlaceWindow(const TSavedWindowPos& saved, const TWindowRect& rcForm,
                         const TWindowRect& rcDesktop, int iScreenWidth, int iScreenHeight) {
  TWindowRect rc = rcForm;
  // A window larger than the desktop would hide its own buttons off the screen.
  rc.iWidth = std::min(rcDesktop.iWidth, rcForm.iWidth);
  rc.iHeight = std::min(rcDesktop.iHeight, rcForm.iHeight);
  int iValue = 0;
  if (ReadSaved(saved.sX, iValue))
    rc.iLeft = std::max(rcDesktop.iLeft, std::min(rcDesktop.iWidth - 200, iValue));
  else
    rc.iLeft =
        KeepInside(iScreenWidth / 2 - rc.iWidth / 2, rc.iWidth, rcDesktop.iLeft, rcDesktop.iWidth);
  if (ReadSaved(saved.sY, iValue))
    rc.iTop = std::max(rcDesktop.iTop, std::min(rcDesktop.iHeight - 100, iValue));
  else
    rc.iTop = KeepInside(iScreenHeight / 2 - rc.iHeight / 2, rc.iHeight, rcDesktop.iTop,
                         rcDesktop.iHeight);
  // The size last: a dialog without a saved place is centred as it was designed.
  if (ReadSaved(saved.sW, iValue))
    rc.iWidth = std::min(rcDesktop.iWidth, std::max(rcForm.iWidth, iValue));
  if (ReadSaved(saved.sH, iValue))
    rc.iHeight = std::min(rcDesktop.iHeight, std::max(rcForm.iHeight, iValue));
  return rc;
}
