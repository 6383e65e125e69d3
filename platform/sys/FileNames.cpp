// File names: separators, parts, masks and the lookup without regard to case.

#include "platform/sys/Files.h"

#include "platform/text/Text.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

std::string ToLinuxPath(std::string_view sName) {
  std::string s(sName);
  std::replace(s.begin(), s.end(), '\\', '/');
  return s;
}

std::string ExtractFilePath(std::string_view sName) {
  const size_t p = sName.rfind('/');
  return p == std::string_view::npos ? std::string() : std::string(sName.substr(0, p + 1));
}

std::string ExtractFileName(std::string_view sName) {
  const size_t p = sName.rfind('/');
  return std::string(p == std::string_view::npos ? sName : sName.substr(p + 1));
}

std::string IncludeTrailingPathDelimiter(std::string_view sDir) {
  std::string s(sDir);
  if (!s.empty() && s.back() != '/') s += '/';
  return s;
}

bool HasDirectory(std::string_view sName) {
  return sName.find('/') != std::string_view::npos || sName.find('\\') != std::string_view::npos;
}

bool MatchesMask(std::string_view sName, std::string_view sMask) {
  // iterative wildcard match with one back-tracking point: linear in practice, never
  // exponential for masks with many stars
  size_t n = 0, m = 0, nStar = std::string_view::npos, nMark = 0;
  while (n < sName.size()) {
    if (m < sMask.size() && (sMask[m] == '?' || UpCase(sMask[m]) == UpCase(sName[n]))) {
      ++n;
      ++m;
    } else if (m < sMask.size() && sMask[m] == '*') {
      nStar = m++;
      nMark = n;
    } else if (nStar != std::string_view::npos) {
      m = nStar + 1;
      n = ++nMark;
    } else {
      return false;
    }
  }
  while (m < sMask.size() && sMask[m] == '*') ++m;
  return m == sMask.size();
}

namespace {

struct CDirCloser {
  void operator()(DIR* p) const { closedir(p); }
};

// Names of a directory's entries without "." and "..", sorted by bytes.
std::vector<std::string> ListDirectory(const std::string& sDir) {
  std::vector<std::string> names;
  std::unique_ptr<DIR, CDirCloser> dir(opendir(sDir.empty() ? "." : sDir.c_str()));
  if (!dir) return names;
  while (const dirent* e = readdir(dir.get())) {
    const std::string_view sName = e->d_name;
    if (sName != "." && sName != "..") names.emplace_back(sName);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

bool EntryExists(const std::string& sName) {
  struct stat st;
  return !sName.empty() && lstat(sName.c_str(), &st) == 0;
}

std::string ResolveFileName(const std::string& sName) {
  if (sName.empty() || EntryExists(sName)) return sName;
  // component by component, so that "Logs/Messages.log" finds "logs/messages.log" too
  std::string sResolved = sName[0] == '/' ? "/" : "";
  size_t i = sName[0] == '/' ? 1 : 0;
  while (i <= sName.size()) {
    const size_t p = sName.find('/', i);
    const size_t iEnd = p == std::string::npos ? sName.size() : p;
    const std::string sPart = sName.substr(i, iEnd - i);
    std::string sNext = sResolved + sPart;
    if (!sPart.empty() && sPart != "." && sPart != ".." && !EntryExists(sNext)) {
      bool bFound = false;
      for (const std::string& sEntry : ListDirectory(sResolved))
        if (SameText(sEntry, sPart)) {
          sNext = sResolved + sEntry;
          bFound = true;
          break;
        }
      // the rest does not exist: keep it as given below what was found
      if (!bFound) return sResolved + sName.substr(i);
    }
    sResolved = sNext;
    if (p == std::string::npos) break;
    sResolved += '/';
    i = p + 1;
  }
  return sResolved;
}

std::vector<std::string> FindFiles(const std::string& sPattern) {
  const std::string sMask = ExtractFileName(sPattern);
  std::vector<std::string> names = ListDirectory(ExtractFilePath(sPattern));
  std::erase_if(names, [&](const std::string& s) { return !MatchesMask(s, sMask); });
  return names;
}
