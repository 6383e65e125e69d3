#include "platform/sqlclient/NamedParams.h"

namespace {

bool IsNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Index just past the literal or comment starting at i, or i when none starts there.
size_t SkipQuoted(std::string_view s, size_t i) {
  const char c = s[i];
  if (c == '\'' || c == '"' || c == '[') {
    const char cClose = c == '[' ? ']' : c;
    // A doubled closing quote inside stands for itself. For quotes scanning on past it does
    // just that (the second one opens again); a "]" opens nothing, so "]]" is stepped over.
    size_t j = s.find(cClose, i + 1);
    while (cClose == ']' && j != std::string_view::npos && j + 1 < s.size() && s[j + 1] == ']')
      j = s.find(cClose, j + 2);
    return j == std::string_view::npos ? s.size() : j + 1;
  }
  if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
    size_t j = s.find('\n', i);
    return j == std::string_view::npos ? s.size() : j + 1;
  }
  if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
    size_t j = s.find("*/", i + 2);
    return j == std::string_view::npos ? s.size() : j + 2;
  }
  return i;
}

}  // namespace

TPositionalSql ToPositionalParams(std::string_view sSql) {
  TPositionalSql result;
  result.sSql.reserve(sSql.size());
  size_t i = 0;
  while (i < sSql.size()) {
    const size_t iEnd = SkipQuoted(sSql, i);
    if (iEnd != i) {
      result.sSql.append(sSql.substr(i, iEnd - i));
      i = iEnd;
      continue;
    }
    if (sSql[i] == ':' && i + 1 < sSql.size() && sSql[i + 1] == ':') {
      result.sSql.append("::");
      i += 2;
      continue;
    }
    if (sSql[i] == ':' && i + 1 < sSql.size() && IsNameChar(sSql[i + 1])) {
      size_t j = i + 1;
      while (j < sSql.size() && IsNameChar(sSql[j])) ++j;
      result.aNames.emplace_back(sSql.substr(i + 1, j - i - 1));
      result.sSql.push_back('?');
      i = j;
      continue;
    }
    result.sSql.push_back(sSql[i]);
    ++i;
  }
  return result;
}
