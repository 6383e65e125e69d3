// Trimming and the platform's position and copy routines.

#include "platform/text/Text.h"

namespace {
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }
}  // namespace

std::string TrimLeft(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && IsBlank(s[i])) ++i;
  return std::string(s.substr(i));
}

std::string TrimRight(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && IsBlank(s[n - 1])) --n;
  return std::string(s.substr(0, n));
}

std::string ControlsToBlanks(std::string_view s) {
  std::string sResult(s);
  for (char& c : sResult) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) c = ' ';
  }
  return sResult;
}

std::string Trim(std::string_view s) {
  size_t i = 0;
  size_t n = s.size();
  while (i < n && IsBlank(s[i])) ++i;
  while (n > i && IsBlank(s[n - 1])) --n;
  return std::string(s.substr(i, n - i));
}

size_t Pos(std::string_view sSub, std::string_view s) {
  if (sSub.empty()) return 0;
  const size_t i = s.find(sSub);
  return i == std::string_view::npos ? 0 : i + 1;
}

std::string Copy(std::string_view s, int64_t iIndex, int64_t iCount) {
  if (iIndex < 1) iIndex = 1;
  const auto iSize = static_cast<int64_t>(s.size());
  if (iCount <= 0 || iIndex > iSize) return {};
  if (iCount > iSize - iIndex + 1) iCount = iSize - iIndex + 1;
  return std::string(s.substr(static_cast<size_t>(iIndex - 1), static_cast<size_t>(iCount)));
}
