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

}  // namespace

TWindowRect GPlaceWindow(const TSavedWindowPos& saved, const TWindowRect& rcForm,
                         const TWindowRect& rcDesktop, int iScreenWidth, int iScreenHeight) {
  TWindowRect rc = rcForm;
  int iValue = 0;
  if (ReadSaved(saved.sX, iValue))
    rc.iLeft = std::max(rcDesktop.iLeft, std::min(rcDesktop.iWidth - 200, iValue));
  else
    rc.iLeft = iScreenWidth / 2 - rc.iWidth / 2;
  if (ReadSaved(saved.sY, iValue))
    rc.iTop = std::max(rcDesktop.iTop, std::min(rcDesktop.iHeight - 100, iValue));
  else
    rc.iTop = iScreenHeight / 2 - rc.iHeight / 2;
  // The size last: a dialog without a saved place is centred as it was designed.
  if (ReadSaved(saved.sW, iValue))
    rc.iWidth = std::max(rcForm.iWidth, std::min(rcDesktop.iWidth, iValue));
  if (ReadSaved(saved.sH, iValue))
    rc.iHeight = std::max(rcForm.iHeight, std::min(rcDesktop.iHeight, iValue));
  return rc;
}
