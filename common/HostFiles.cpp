#include "common/Host.h"

#include "platform/sys/Files.h"

std::string GFindFile(const std::string& sPattern) {
  const std::vector<std::string> vsNames = FindFiles(sPattern);
  return vsNames.empty() ? std::string() : vsNames.front();
}

int GReadLine(std::FILE* pFile, std::string& sText) {
  sText.clear();
  int c = std::fgetc(pFile);
  if (c == EOF) return -1;
  for (; c != EOF; c = std::fgetc(pFile)) {
    if (c == '\r' || c == '\n') {
      // A second CR or LF belongs to the same line end (CR LF, LF CR, CR CR, LF LF).
      const int cNext = std::fgetc(pFile);
      if (cNext != '\r' && cNext != '\n' && cNext != EOF) std::ungetc(cNext, pFile);
      break;
    }
    sText.push_back(static_cast<char>(c));
  }
  return static_cast<int>(sText.size());
}
