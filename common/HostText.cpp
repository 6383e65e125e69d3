#include "common/Host.h"

#include "platform/text/Text.h"

std::string GStrReplace(const std::string& sText, const std::string& sSearch,
                        const std::string& sReplace, int* piCount) {
  if (sText.empty() || sSearch.empty() || sText.find(sSearch.front()) == std::string::npos)
    return sText;
  std::string sResult;
  sResult.reserve(sText.size());
  int iCount = 0;
  size_t i = 0;
  while (i < sText.size()) {
    if (sText.compare(i, sSearch.size(), sSearch) == 0) {
      sResult += sReplace;
      i += sSearch.size();
      ++iCount;
    } else {
      sResult += sText[i++];
    }
  }
  if (piCount != nullptr) *piCount = iCount;
  return sResult;
}

void GStripBlanks(std::string& sText) {
  std::string sStripped;
  sStripped.reserve(sText.size());
  for (char c : sText)
    if (c != ' ' && c != '\t') sStripped.push_back(c);
  sText = Trim(sStripped);
}

int GXorChars(const std::string& sText) {
  int iXor = 0;
  for (char c : sText) iXor ^= static_cast<signed char>(c);
  return iXor;
}

int GYearOf(TDateTime dt) { return YearOf(dt); }
