#include "tests/support/TempDir.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

CTempDir::CTempDir() {
  std::string sTemplate = (fs::temp_directory_path() / "velqor-test-XXXXXX").string();
  if (mkdtemp(sTemplate.data()) == nullptr)
    throw std::runtime_error("cannot make a temporary folder " + sTemplate + ": " +
                             std::strerror(errno) + "; check TMPDIR");
  m_sPath = sTemplate;
}

CTempDir::~CTempDir() {
  // Some tests take the rights away from the folder itself; give them back so that all goes.
  std::error_code ec;
  fs::permissions(m_sPath, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(m_sPath, ec);
}
