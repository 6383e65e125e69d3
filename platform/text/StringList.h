#pragma once
// An ordered list of texts, each with an optional object pointer that the list does not own.
// Lookups compare without regard to case by default (CaseSensitive = false). Loading accepts
// CR, LF or CR LF line ends and a last line without line end; saving writes CR LF after every
// line. Not thread-safe.

#include <string>
#include <string_view>
#include <vector>

class TStringList {
public:
  TStringList() = default;

  int Count() const { return static_cast<int>(m_Items.size()); }
  const std::string& operator[](int i) const;  // EStringListError when out of range
  std::string& operator[](int i);
  const std::string& Strings(int i) const { return (*this)[i]; }
  void* Objects(int i) const;
  void SetObject(int i, void* p);

  int Add(std::string s);  // index of the new line
  int AddObject(std::string s, void* p);
  void Insert(int i, std::string s);
  void Delete(int i);
  void Clear();
  int IndexOf(std::string_view s) const;  // -1 when absent

  // "name=value" lines: the value of the first line whose name matches, empty when none.
  std::string Values(std::string_view sName) const;
  // An empty value removes the line, as the platform does.
  void SetValue(std::string_view sName, std::string_view sValue);
  int IndexOfName(std::string_view sName) const;
  std::string Names(int i) const;
  std::string ValueFromIndex(int i) const;

  bool CaseSensitive = false;

  // All lines joined with CR LF after each (the platform's Text property).
  std::string Text() const;
  void SetText(std::string_view sText);
  // Lines joined by a delimiter; no quoting.
  std::string CommaText(char cDelimiter = ',') const;

  // File I/O; EInOutError with the OS's reason when the file cannot be read or written. The name
  // is used exactly as given (the case-insensitive lookup belongs to platform/sys).
  void LoadFromFile(const std::string& sFileName);
  void SaveToFile(const std::string& sFileName) const;

  auto begin() const { return m_Items.begin(); }
  auto end() const { return m_Items.end(); }

private:
  bool Same(std::string_view a, std::string_view b) const;
  std::vector<std::string> m_Items;
  std::vector<void*> m_Objects;
};
