#pragma once
// A fresh directory below the system's temporary directory, removed with everything in it
// when the object ends. Every test that touches files works inside one.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

class CTempDir {
public:
  CTempDir() {
    const char* pszBase = std::getenv("TMPDIR");
    std::string sTemplate = std::string(pszBase && *pszBase ? pszBase : "/tmp") + "/velqor-test-XXXXXX";
    if (::mkdtemp(sTemplate.data()) == nullptr) std::abort();
    m_sPath = sTemplate;
  }
  ~CTempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_sPath, ec);
  }
  CTempDir(const CTempDir&) = delete;
  CTempDir& operator=(const CTempDir&) = delete;

  const std::string& Path() const { return m_sPath; }
  // A name inside the directory.
  std::string operator/(const std::string& sName) const { return m_sPath + "/" + sName; }

private:
  std::string m_sPath;
};
