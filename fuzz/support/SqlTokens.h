#pragma once
// The pieces of a statement that no rewrite may touch, read as SQL Server reads them: text
// literals '...' and quoted names "..." (a doubled quote stands for itself), bracketed names
// [...] (a doubled "]" stands for itself), -- comments (to the line end) and /* */ comments.
// Written apart from the code under test, so that the targets compare it with a second reader.
#include <string>
#include <string_view>
#include <vector>

struct TSqlToken {
  char cKind;         // '\'', '"', '[', '-' or '/'
  std::string sText;  // delimiters included; a -- comment without its line break
  bool operator==(const TSqlToken&) const = default;
};

// Calls OnCode(i) for every character outside the pieces, in order.
template <typename TOnCode>
std::vector<TSqlToken> GSqlTokens(std::string_view s, TOnCode OnCode) {
  std::vector<TSqlToken> aTokens;
  size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    const char cNext = i + 1 < s.size() ? s[i + 1] : '\0';
    size_t iEnd = i;
    char cKind = 0;
    if (c == '\'' || c == '"' || c == '[') {
      cKind = c;
      const char cClose = c == '[' ? ']' : c;
      iEnd = i + 1;
      for (;;) {
        const size_t iClose = s.find(cClose, iEnd);
        if (iClose == std::string_view::npos) {
          iEnd = s.size();
          break;
        }
        iEnd = iClose + 1;
        if (iEnd < s.size() && s[iEnd] == cClose)
          ++iEnd;  // doubled: the piece goes on
        else
          break;
      }
    } else if (c == '-' && cNext == '-') {
      cKind = '-';
      const size_t iLineEnd = s.find('\n', i);
      iEnd = iLineEnd == std::string_view::npos ? s.size() : iLineEnd;
    } else if (c == '/' && cNext == '*') {
      cKind = '/';
      const size_t iClose = s.find("*/", i + 2);
      iEnd = iClose == std::string_view::npos ? s.size() : iClose + 2;
    }
    if (cKind == 0) {
      OnCode(i);
      ++i;
      continue;
    }
    aTokens.push_back({cKind, std::string(s.substr(i, iEnd - i))});
    i = iEnd;
  }
  return aTokens;
}

inline std::vector<TSqlToken> GSqlTokens(std::string_view s) {
  return GSqlTokens(s, [](size_t) {});
}
