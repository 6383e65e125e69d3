// Private-profile files, read and written line by line so that whatever this program does not
// know about stays in the file.

#include "platform/ini/IniFile.h"

#include "platform/errors/Errors.h"
#include "platform/sys/Files.h"
#include "platform/sys/OsError.h"
#include "platform/text/Text.h"

#include <cerrno>

namespace {

constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";
constexpr std::string_view UTF16_LE_BOM = "\xFF\xFE";
constexpr std::string_view UTF16_BE_BOM = "\xFE\xFF";

// The name of a section header line, or false when the line is none.
bool SectionName(std::string_view sLine, std::string& sName) {
  const std::string s = Trim(sLine);
  if (s.size() < 2 || s[0] != '[') return false;
  const size_t p = s.find(']');
  if (p == std::string::npos) return false;
  sName = Trim(std::string_view(s).substr(1, p - 1));
  return true;
}

// Key and raw value of a key line, or false when the line has no "=" or no key.
bool KeyValue(std::string_view sLine, std::string& sKey, std::string& sValue) {
  const size_t p = sLine.find('=');
  if (p == std::string_view::npos) return false;
  sKey = Trim(sLine.substr(0, p));
  if (sKey.empty()) return false;
  sValue = Trim(sLine.substr(p + 1));
  return true;
}

std::string Unquoted(std::string_view s) {
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  return std::string(s);
}

bool HasLineBreak(std::string_view s) {
  return s.find('\r') != std::string_view::npos || s.find('\n') != std::string_view::npos;
}

void CheckNames(std::string_view sSection, std::string_view sKey) {
  const std::string sSec = Trim(sSection);
  const std::string sK = Trim(sKey);
  if (sSec.empty() || HasLineBreak(sSec) || sSec.find(']') != std::string::npos || sK.empty() ||
      HasLineBreak(sK) || sK.find('=') != std::string::npos)
    throw EConvertError(Cp1252("Ungültiger Abschnitt oder Schlüssel für die Ini-Datei: [") +
                        std::string(sSection) + "] " + std::string(sKey));
}

}  // namespace

std::string TIniFile::FromFile(std::string_view s) const {
  return m_bUtf8 ? Cp1252(s) : std::string(s);
}

std::string TIniFile::ToFile(std::string_view s) const {
  return m_bUtf8 ? ToUtf8(s) : std::string(s);
}

TIniFile::TIniFile(const std::string& sFileName, int iFileMode)
    : m_sFileName(sFileName), m_iFileMode(iFileMode) {
  Reload();
}

void TIniFile::Reload() {
  std::string sText;
  m_LoadState = TIniLoadState::Read;
  m_sLoadError.clear();
  m_iLoadErrorCode = 0;
  m_bUtf8 = false;
  if (!TryReadWholeFile(m_sFileName, sText, INI_MAX_BYTES)) {
    const int iError = errno;
    sText.clear();
    if (iError != ENOENT && EntryExists(ResolveFileName(m_sFileName))) {
      m_LoadState = TIniLoadState::Unreadable;
      m_iLoadErrorCode = iError;
      m_sLoadError = OsErrorText(iError);
    } else {
      m_LoadState = TIniLoadState::Missing;
    }
  } else if (sText.starts_with(UTF16_LE_BOM) || sText.starts_with(UTF16_BE_BOM)) {
    // Read byte by byte it would be garbage, and written back it would be destroyed.
    m_LoadState = TIniLoadState::Utf16;
    m_sLoadError = "UTF-16";
    sText.clear();
  } else if (sText.starts_with(UTF8_BOM)) {
    // The lines stay UTF-8 as they are, so that characters that Windows-1252 lacks survive a
    // rewrite; only the names and values that pass the interface are converted.
    m_bUtf8 = true;
    sText.erase(0, UTF8_BOM.size());
  }
  m_Lines.SetText(sText);
  m_bModified = false;
}

int TIniFile::FindSection(std::string_view sSection) const {
  const std::string sWanted = Trim(sSection);
  std::string sName;
  for (int i = 0; i < m_Lines.Count(); ++i)
    if (SectionName(m_Lines[i], sName) && SameText(FromFile(sName), sWanted)) return i;
  return -1;
}

int TIniFile::FindKey(int iSection, std::string_view sKey) const {
  if (iSection < 0) return -1;
  const std::string sWanted = Trim(sKey);
  std::string sName, sK, sV;
  for (int i = iSection + 1; i < m_Lines.Count(); ++i) {
    if (SectionName(m_Lines[i], sName)) break;
    if (KeyValue(m_Lines[i], sK, sV) && SameText(FromFile(sK), sWanted)) return i;
  }
  return -1;
}

std::string TIniFile::ReadString(std::string_view sSection, std::string_view sKey,
                                 std::string_view sDefault) const {
  const int i = FindKey(FindSection(sSection), sKey);
  std::string sK, sV;
  if (i < 0 || !KeyValue(m_Lines[i], sK, sV)) return std::string(sDefault);
  return FromFile(Unquoted(sV));
}

int TIniFile::ReadInteger(std::string_view sSection, std::string_view sKey, int iDefault) const {
  if (!ValueExists(sSection, sKey)) return iDefault;
  const std::string s = Trim(ReadString(sSection, sKey, ""));
  std::string_view v = s;
  bool bNegative = false;
  if (!v.empty() && (v[0] == '-' || v[0] == '+')) {
    bNegative = v[0] == '-';
    v.remove_prefix(1);
  }
  size_t iHex = 0;
  if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X'))
    iHex = 2;
  else if (v.size() > 1 && v[0] == '$')
    iHex = 1;
  if (iHex == 0) return StrToIntDef(s, iDefault);
  int64_t iValue = 0;
  for (char c : v.substr(iHex)) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return iDefault;
    iValue = iValue * 16 + d;
    if (iValue > 0xFFFFFFFFLL) return iDefault;
  }
  // eight hex digits cover the whole 32-bit pattern, as the platform reads them
  auto uValue = static_cast<uint32_t>(iValue);
  if (bNegative) uValue = 0u - uValue;
  return static_cast<int32_t>(uValue);
}

bool TIniFile::ReadBool(std::string_view sSection, std::string_view sKey, bool bDefault) const {
  return ReadInteger(sSection, sKey, bDefault ? 1 : 0) != 0;
}

bool TIniFile::SectionExists(std::string_view sSection) const { return FindSection(sSection) >= 0; }

bool TIniFile::ValueExists(std::string_view sSection, std::string_view sKey) const {
  return FindKey(FindSection(sSection), sKey) >= 0;
}

std::vector<std::string> TIniFile::ReadSections() const {
  std::vector<std::string> names;
  std::string sName;
  for (const auto& sLine : m_Lines) {
    if (!SectionName(sLine, sName)) continue;
    sName = FromFile(sName);
    bool bKnown = false;
    for (const auto& s : names) bKnown = bKnown || SameText(s, sName);
    if (!bKnown) names.push_back(sName);
  }
  return names;
}

std::vector<std::string> TIniFile::ReadSection(std::string_view sSection) const {
  std::vector<std::string> keys;
  const int iSection = FindSection(sSection);
  if (iSection < 0) return keys;
  std::string sName, sK, sV;
  for (int i = iSection + 1; i < m_Lines.Count(); ++i) {
    if (SectionName(m_Lines[i], sName)) break;
    if (!KeyValue(m_Lines[i], sK, sV)) continue;
    sK = FromFile(sK);
    bool bKnown = false;
    for (const auto& s : keys) bKnown = bKnown || SameText(s, sK);
    if (!bKnown) keys.push_back(sK);
  }
  return keys;
}

void TIniFile::Change(std::string_view sSection, std::string_view sKey,
                      const std::string* psValue) {
  CheckNames(sSection, sKey);
  if (m_iUpdateDepth == 0) Reload();
  int iSection = FindSection(sSection);
  const int iKey = FindKey(iSection, sKey);
  if (psValue == nullptr) {
    if (iKey < 0) return;
    m_Lines.Delete(iKey);
  } else if (iKey >= 0) {
    std::string sK, sV;
    KeyValue(m_Lines[iKey], sK, sV);
    // A value that reads as it would be written stays as it stands, with characters that
    // Windows-1252 lacks in a UTF-8 file and the blanks of its line.
    if (FromFile(sV) == *psValue) return;
    m_Lines[iKey] = sK + "=" + ToFile(*psValue);
  } else {
    const std::string sLine = ToFile(Trim(sKey)) + "=" + ToFile(*psValue);
    if (iSection < 0) {
      m_Lines.Add("[" + ToFile(Trim(sSection)) + "]");
      m_Lines.Add(sLine);
    } else {
      // after the section's last key line, so blank lines and comments that close the
      // section stay where they are
      int iInsert = iSection + 1;
      std::string sName, sK, sV;
      for (int i = iInsert; i < m_Lines.Count(); ++i) {
        if (SectionName(m_Lines[i], sName)) break;
        if (KeyValue(m_Lines[i], sK, sV)) iInsert = i + 1;
      }
      m_Lines.Insert(iInsert, sLine);
    }
  }
  m_bModified = true;
  if (m_iUpdateDepth == 0) Save();
}

void TIniFile::WriteString(std::string_view sSection, std::string_view sKey,
                           std::string_view sValue) {
  std::string s(sValue);
  for (char& c : s)
    if (c == '\r' || c == '\n') c = ' ';
  Change(sSection, sKey, &s);
}

void TIniFile::WriteInteger(std::string_view sSection, std::string_view sKey, int iValue) {
  WriteString(sSection, sKey, IntToStr(iValue));
}

void TIniFile::WriteBool(std::string_view sSection, std::string_view sKey, bool bValue) {
  WriteString(sSection, sKey, bValue ? "1" : "0");
}

void TIniFile::DeleteKey(std::string_view sSection, std::string_view sKey) {
  Change(sSection, sKey, nullptr);
}

void TIniFile::Clear() {
  if (m_iUpdateDepth == 0) Reload();
  if (m_Lines.Count() == 0) return;
  m_Lines.Clear();
  m_bModified = true;
  if (m_iUpdateDepth == 0) Save();
}

void TIniFile::BeginUpdate() {
  if (m_iUpdateDepth++ == 0) Reload();
}

void TIniFile::EndUpdate() {
  if (m_iUpdateDepth == 0) return;
  if (--m_iUpdateDepth == 0 && m_bModified) Save();
}

std::string TIniFile::Text() const { return FromFile(m_Lines.Text()); }

void TIniFile::Save() {
  if (!m_sLoadError.empty())
    throw EInOutError("Datei '" + m_sFileName +
                      "' wird nicht geschrieben, da sie nicht gelesen werden konnte (" +
                      m_sLoadError + ")");
  WriteFileAtomic(m_sFileName, m_bUtf8 ? std::string(UTF8_BOM) + m_Lines.Text() : m_Lines.Text(),
                  m_iFileMode);
  m_bModified = false;
}

void TIniFile::CancelUpdate() noexcept {
  if (m_iUpdateDepth == 0 || --m_iUpdateDepth > 0) return;
  try {
    Reload();
  } catch (...) {
    // Only memory can run out here; the lines stay empty until the next read of the file.
    m_Lines.Clear();
    m_bModified = false;
  }
}
