// The ODBC data source entry in unixODBC's system odbc.ini, written through the installer API.

#include "platform/ini/OdbcDataSource.h"

#include "platform/text/Text.h"

#include <odbcinst.h>
#include <unistd.h>

extern "C" char* odbcinst_system_file_path(char* pszBuffer);  // libodbcinst, odbcinstext.h

namespace {

// The system odbc.ini as unixODBC finds it (ODBCSYSINI or its built-in directory).
std::string SystemOdbcIni() {
  char buf[4096] = {};
  const char* pszDir = odbcinst_system_file_path(buf);
  return std::string(pszDir ? pszDir : "/etc") + "/odbc.ini";
}

// Switches the installer to the system scope for its lifetime.
class CSystemScope {
public:
  CSystemScope() {
    m_bSaved = SQLGetConfigMode(&m_wOldMode) != 0;
    m_bSet = SQLSetConfigMode(ODBC_SYSTEM_DSN) != 0;
  }
  ~CSystemScope() {
    if (m_bSaved) SQLSetConfigMode(m_wOldMode);
  }
  CSystemScope(const CSystemScope&) = delete;
  CSystemScope& operator=(const CSystemScope&) = delete;
  bool Set() const { return m_bSet; }

private:
  UWORD m_wOldMode = ODBC_BOTH_DSN;
  bool m_bSaved = false;
  bool m_bSet = false;
};

// Text for the file: UTF-8, and no line break that could start lines of its own.
std::string ForFile(const std::string& s1252) {
  std::string s = ToUtf8(s1252);
  for (char& c : s)
    if (c == '\r' || c == '\n') c = ' ';
  return s;
}

bool IsValidName(const std::string& s) {
  return !s.empty() && s.find_first_of("[]\r\n=") == std::string::npos;
}

}  // namespace

bool WriteOdbcDataSource(const std::string& sDsn,
                         const std::vector<std::pair<std::string, std::string>>& keyValues) {
  if (!IsValidName(sDsn)) return false;
  for (const auto& [sKey, sValue] : keyValues)
    if (!IsValidName(sKey)) return false;
  // unixODBC neither creates the system file nor reports a refused write clearly: checking
  // first keeps a half-written entry from ever happening for those reasons
  if (::access(SystemOdbcIni().c_str(), W_OK) != 0) return false;
  CSystemScope scope;
  if (!scope.Set()) return false;
  const std::string sSection = ForFile(sDsn);
  bool bAll = true;
  for (const auto& [sKey, sValue] : keyValues)
    bAll = SQLWritePrivateProfileString(sSection.c_str(), ForFile(sKey).c_str(),
                                        ForFile(sValue).c_str(), "odbc.ini") != 0 &&
           bAll;
  return bAll;
}

std::string ReadOdbcDataSourceValue(const std::string& sDsn, const std::string& sKey) {
  if (!IsValidName(sDsn) || !IsValidName(sKey)) return {};
  CSystemScope scope;
  char buf[4096] = {};
  const int n = SQLGetPrivateProfileString(ForFile(sDsn).c_str(), ForFile(sKey).c_str(), "", buf,
                                           sizeof buf, "odbc.ini");
  return n > 0 ? Cp1252(std::string(buf, static_cast<size_t>(n))) : std::string();
}
