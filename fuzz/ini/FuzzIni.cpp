// Feeds arbitrary bytes to the private-profile reader and writer. Besides crashes it checks
// the writer's promise: after one key is written, that key reads back as written and every
// other key reads as before. A file the reader refuses (UTF-16) is never written: the write
// raises EInOutError and the bytes on disk stay as they were.

#include "fuzz/support/ScratchDir.h"
#include "platform/errors/Errors.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Files.h"
#include "platform/text/Text.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

namespace {

const std::string& FuzzFile() {
  static const std::string s_sFile = FuzzScratchDir("velqor-fuzz-ini") + "/fuzz.ini";
  return s_sFile;
}

using TValues = std::map<std::pair<std::string, std::string>, std::string>;

TValues ReadAll(const TIniFile& ini) {
  TValues values;
  for (const auto& sSection : ini.ReadSections())
    for (const auto& sKey : ini.ReadSection(sSection))
      values[{sSection, sKey}] = ini.ReadString(sSection, sKey, "");
  return values;
}

[[noreturn]] void Fail(const char* pszWhat) {
  std::fprintf(stderr, "%s\n", pszWhat);
  std::abort();
}

std::string FileBytes(const std::string& sFile) {
  std::string sText;
  if (!TryReadWholeFile(sFile, sText, INI_MAX_BYTES)) Fail("the fuzz file cannot be read back");
  return sText;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  const std::string& sFile = FuzzFile();
  const std::string sInput(reinterpret_cast<const char*>(pData), nSize);
  WriteFileAtomic(sFile, sInput);
  TIniFile ini(sFile);
  const TValues before = ReadAll(ini);
  for (const auto& [key, sValue] : before) {
    (void)ini.ReadInteger(key.first, key.second, 0);
    (void)ini.ValueExists(key.first, key.second);
  }
  // write into the first section with a name when there is one, so that in-place and insert
  // paths both run ("[]" is a section to read but no name to write)
  std::string sSection = "fuzz";
  for (const auto& [key, sValue] : before)
    if (!Trim(key.first).empty()) {
      sSection = key.first;
      break;
    }
  try {
    ini.WriteString(sSection, "FuzzKey", "written value");
  } catch (const EInOutError&) {
    if (ini.LoadState() == TIniLoadState::Read) Fail("a file that was read is not written");
    if (FileBytes(sFile) != sInput) Fail("a file that was refused changed on disk");
    return 0;
  }
  if (ini.LoadState() != TIniLoadState::Read) Fail("a file that was refused was written");
  const TValues after = ReadAll(TIniFile(sFile));
  for (const auto& [key, sValue] : before) {
    if (SameText(key.second, "FuzzKey") && SameText(key.first, sSection)) continue;
    const auto it = after.find(key);
    if (it == after.end() || it->second != sValue) {
      std::fprintf(stderr, "key [%s] %s changed by writing another key\n", key.first.c_str(),
                   key.second.c_str());
      Fail("another key changed");
    }
  }
  if (TIniFile(sFile).ReadString(sSection, "FuzzKey", "") != "written value")
    Fail("written key does not read back");
  return 0;
}
