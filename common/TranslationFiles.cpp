#include "common/TranslationFiles.h"

#include <chrono>
#include <filesystem>
#include <system_error>

#include "common/Globals.h"
#include "platform/sys/Files.h"
#include "platform/text/Text.h"

namespace TranslationFiles {

TNames NamesOf(const std::string& sMainFileName) {
  TNames names;
  names.sBase = sMainFileName.substr(0, sMainFileName.find('.'));
  names.sMain = names.sBase + ".txt";
  names.sUser = names.sBase + "user.txt";
  names.sBackup = names.sBase + "user_bak.txt";
  names.sWork = names.sBase + "_tmp.txt";
  return names;
}

std::string CacheName(int iLanguage) { return "qalmocache" + IntToStr(iLanguage) + ".txt"; }

namespace {
std::string StartDir() {
  return g_sStartDir.empty() ? std::string() : IncludeTrailingPathDelimiter(g_sStartDir);
}
}  // namespace

std::string InStartDir(const std::string& sName) {
  const std::string sLinux = ToLinuxPath(sName);
  if (!sLinux.empty() && sLinux[0] == '/') return sLinux;
  return StartDir() + sLinux;
}

std::string InParentDir(const std::string& sName) {
  const std::string sPath = InStartDir(sName);
  const std::string sDir = ExtractFilePath(sPath);
  return sDir + "../" + ExtractFileName(sPath);
}

int64_t FileTime(const std::string& sPath) {
  std::error_code ec;
  const std::string sResolved = ResolveFileName(sPath);
  if (!FileExists(sResolved)) return 0;
  const auto tWrite = std::filesystem::last_write_time(std::filesystem::path(sResolved), ec);
  if (ec) return 0;
  // On the system clock's epoch, so that every existing file has a time above 0 (the file
  // clock's own epoch lies in the future).
  const int64_t iTicks = std::chrono::duration_cast<std::chrono::nanoseconds>(
                             std::chrono::file_clock::to_sys(tWrite).time_since_epoch())
                             .count();
  // A file that exists is never "time 0": the callers read 0 as "missing".
  return iTicks == 0 ? 1 : iTicks;
}

std::vector<std::string> SplitLines(const std::string& sContent) {
  std::vector<std::string> lines;
  std::string sLine;
  bool bOpen = false;
  for (size_t i = 0; i < sContent.size(); ++i) {
    const char c = sContent[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(sLine));
      sLine.clear();
      bOpen = false;
      if (c == '\r' && i + 1 < sContent.size() && sContent[i + 1] == '\n') ++i;
    } else {
      sLine += c;
      bOpen = true;
    }
  }
  if (bOpen) lines.push_back(std::move(sLine));
  return lines;
}

std::vector<std::string> SplitFields(const std::string& sText) {
  std::vector<std::string> fields;
  size_t iStart = 0;
  for (;;) {
    const size_t iSemi = sText.find(';', iStart);
    if (iSemi == std::string::npos) {
      fields.push_back(sText.substr(iStart));
      return fields;
    }
    fields.push_back(sText.substr(iStart, iSemi - iStart));
    iStart = iSemi + 1;
  }
}

bool IsComment(const std::string& sLine) { return sLine.compare(0, 2, "//") == 0; }

}  // namespace TranslationFiles
