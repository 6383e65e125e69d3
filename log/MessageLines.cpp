#include "log/MessageLines.h"

std::string GBarsToLineBreaks(const std::string& sText) {
  std::string sResult;
  sResult.reserve(sText.size());
  for (char c : sText) {
    if (c == '|')
      sResult += "\r\n";
    else
      sResult += c;
  }
  return sResult;
}

std::string GLineBreaksToBars(const std::string& sText) {
  std::string sResult;
  sResult.reserve(sText.size());
  for (char c : sText) {
    if (c == '\r')
      sResult += '|';
    else if (c != '\n')
      sResult += c;
  }
  return sResult;
}

namespace {

void WrapLine(const std::string& sLine, int iMaxWidth,
              const std::function<int(const std::string&)>& fnWidth,
              std::vector<std::string>& lines) {
  std::string sRest = sLine;
  while (fnWidth(sRest) > iMaxWidth) {
    // The longest head that fits, at least one character so that every pass makes progress.
    size_t nFit = 1;
    while (nFit < sRest.size() && fnWidth(sRest.substr(0, nFit + 1)) <= iMaxWidth) ++nFit;
    size_t nCut = nFit;
    size_t nSkip = 0;
    const size_t iBlank = sRest.rfind(' ', nFit);
    if (iBlank != std::string::npos && iBlank > 0) {
      nCut = iBlank;
      nSkip = 1;
    }
    lines.push_back(sRest.substr(0, nCut));
    sRest.erase(0, nCut + nSkip);
  }
  lines.push_back(sRest);
}

}  // namespace

std::vector<std::string> GWrapText(const std::string& sText, int iMaxWidth,
                                   const std::function<int(const std::string&)>& fnWidth) {
  std::vector<std::string> lines;
  std::string sLine;
  size_t i = 0;
  while (i < sText.size()) {
    const char c = sText[i];
    if (c == '\r' || c == '\n') {
      WrapLine(sLine, iMaxWidth, fnWidth, lines);
      sLine.clear();
      i += (c == '\r' && i + 1 < sText.size() && sText[i + 1] == '\n') ? 2 : 1;
      if (i == sText.size()) return lines;
    } else {
      sLine += c;
      ++i;
    }
  }
  WrapLine(sLine, iMaxWidth, fnWidth, lines);
  return lines;
}
