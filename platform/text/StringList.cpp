// The ordered list of texts with name=value access and CR LF files.

#include "platform/text/StringList.h"

#include "platform/errors/Errors.h"
#include "platform/text/Text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

[[noreturn]] void RaiseIndex(int i) {
  throw EStringListError(Cp1252("Listenindex überschreitet das Maximum (") + std::to_string(i) +
                         ")");
}

struct CFileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using TFilePtr = std::unique_ptr<std::FILE, CFileCloser>;

[[noreturn]] void RaiseFileError(const std::string& sAction, const std::string& sFileName,
                                 int iErr) {
  throw EInOutError(sAction + " '" + sFileName + "': " + std::strerror(iErr));
}

}  // namespace

const std::string& TStringList::operator[](int i) const {
  if (i < 0 || i >= Count()) RaiseIndex(i);
  return m_Items[static_cast<size_t>(i)];
}

std::string& TStringList::operator[](int i) {
  if (i < 0 || i >= Count()) RaiseIndex(i);
  return m_Items[static_cast<size_t>(i)];
}

void* TStringList::Objects(int i) const {
  if (i < 0 || i >= Count()) RaiseIndex(i);
  return m_Objects[static_cast<size_t>(i)];
}

void TStringList::SetObject(int i, void* p) {
  if (i < 0 || i >= Count()) RaiseIndex(i);
  m_Objects[static_cast<size_t>(i)] = p;
}

int TStringList::Add(std::string s) { return AddObject(std::move(s), nullptr); }

int TStringList::AddObject(std::string s, void* p) {
  m_Items.push_back(std::move(s));
  m_Objects.push_back(p);
  return Count() - 1;
}

void TStringList::Insert(int i, std::string s) {
  if (i < 0 || i > Count()) RaiseIndex(i);
  m_Items.insert(m_Items.begin() + i, std::move(s));
  m_Objects.insert(m_Objects.begin() + i, nullptr);
}

void TStringList::Delete(int i) {
  if (i < 0 || i >= Count()) RaiseIndex(i);
  m_Items.erase(m_Items.begin() + i);
  m_Objects.erase(m_Objects.begin() + i);
}

void TStringList::Clear() {
  m_Items.clear();
  m_Objects.clear();
}

bool TStringList::Same(std::string_view a, std::string_view b) const {
  return CaseSensitive ? a == b : SameText(a, b);
}

int TStringList::IndexOf(std::string_view s) const {
  for (int i = 0; i < Count(); ++i)
    if (Same(m_Items[static_cast<size_t>(i)], s)) return i;
  return -1;
}

std::string TStringList::Names(int i) const {
  const std::string& s = (*this)[i];
  const size_t p = s.find('=');
  return p == std::string::npos ? std::string() : s.substr(0, p);
}

std::string TStringList::ValueFromIndex(int i) const {
  const std::string& s = (*this)[i];
  const size_t p = s.find('=');
  return p == std::string::npos ? std::string() : s.substr(p + 1);
}

int TStringList::IndexOfName(std::string_view sName) const {
  for (int i = 0; i < Count(); ++i) {
    const std::string& s = m_Items[static_cast<size_t>(i)];
    const size_t p = s.find('=');
    if (p != std::string::npos && Same(std::string_view(s).substr(0, p), sName)) return i;
  }
  return -1;
}

std::string TStringList::Values(std::string_view sName) const {
  const int i = IndexOfName(sName);
  return i < 0 ? std::string() : ValueFromIndex(i);
}

void TStringList::SetValue(std::string_view sName, std::string_view sValue) {
  const int i = IndexOfName(sName);
  if (sValue.empty()) {
    if (i >= 0) Delete(i);
    return;
  }
  std::string sLine = std::string(sName) + "=" + std::string(sValue);
  if (i >= 0)
    m_Items[static_cast<size_t>(i)] = std::move(sLine);
  else
    Add(std::move(sLine));
}

std::string TStringList::Text() const {
  std::string s;
  for (const auto& sLine : m_Items) {
    s += sLine;
    s += "\r\n";
  }
  return s;
}

void TStringList::SetText(std::string_view sText) {
  Clear();
  size_t iStart = 0;
  for (size_t i = 0; i < sText.size(); ++i) {
    if (sText[i] != '\r' && sText[i] != '\n') continue;
    Add(std::string(sText.substr(iStart, i - iStart)));
    if (sText[i] == '\r' && i + 1 < sText.size() && sText[i + 1] == '\n') ++i;
    iStart = i + 1;
  }
  if (iStart < sText.size()) Add(std::string(sText.substr(iStart)));
}

std::string TStringList::CommaText(char cDelimiter) const {
  std::string s;
  for (size_t i = 0; i < m_Items.size(); ++i) {
    if (i > 0) s += cDelimiter;
    s += m_Items[i];
  }
  return s;
}

void TStringList::LoadFromFile(const std::string& sFileName) {
  TFilePtr f(std::fopen(sFileName.c_str(), "rb"));
  if (!f) RaiseFileError("Datei kann nicht gelesen werden", sFileName, errno);
  std::string sContent;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) sContent.append(buf, n);
  if (std::ferror(f.get())) RaiseFileError("Datei kann nicht gelesen werden", sFileName, errno);
  SetText(sContent);
}

void TStringList::SaveToFile(const std::string& sFileName) const {
  TFilePtr f(std::fopen(sFileName.c_str(), "wb"));
  if (!f) RaiseFileError("Datei kann nicht geschrieben werden", sFileName, errno);
  const std::string s = Text();
  if (std::fwrite(s.data(), 1, s.size(), f.get()) != s.size() || std::fflush(f.get()) != 0)
    RaiseFileError("Datei kann nicht geschrieben werden", sFileName, errno);
}
