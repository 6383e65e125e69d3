#pragma once
// A fresh folder below the system's temporary folder ($TMPDIR or /tmp), removed with
// everything in it when the object ends. Every test that touches files works inside one.

#include <string>

class CTempDir {
public:
  CTempDir();  // std::runtime_error when no folder can be made
  ~CTempDir();
  CTempDir(const CTempDir&) = delete;
  CTempDir& operator=(const CTempDir&) = delete;

  const std::string& Path() const { return m_sPath; }
  // A name inside the folder.
  std::string File(const std::string& sName) const { return m_sPath + "/" + sName; }

private:
  std::string m_sPath;
};
