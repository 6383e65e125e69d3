#pragma once
// A folder of its own for a target that needs files: made once per process in the temporary
// folder (TMPDIR) under an unpredictable name, and removed with everything in it when the run
// ends normally (time or run limit, or the end of a replay). A run that dies on a finding
// leaves it behind, beside the crash file it belongs to.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

inline const std::string& FuzzScratchDir(const char* pszPrefix) {
  static const std::string s_sDir = [pszPrefix] {
    std::string sTemplate =
        (std::filesystem::temp_directory_path() / (std::string(pszPrefix) + "-XXXXXX")).string();
    if (mkdtemp(sTemplate.data()) == nullptr) std::abort();
    return sTemplate;
  }();
  static const bool s_bRemoveAtExit = std::atexit([] {
                                        std::error_code ec;
                                        std::filesystem::remove_all(s_sDir, ec);
                                      }) == 0;
  (void)s_bRemoveAtExit;
  return s_sDir;
}
