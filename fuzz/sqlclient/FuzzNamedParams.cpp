// Any text as a statement with named parameters: ToPositionalParams finds exactly the ":NAME"s
// that a reader finds outside literals, quoted names and comments (a "::" cast and a ':' that
// no name follows are none), in order, and changes nothing but each of them into one "?".
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/support/SqlTokens.h"
#include "platform/sqlclient/NamedParams.h"

namespace {

bool IsNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// What a reader makes of the text, built apart from the code under test.
TPositionalSql ReadParams(std::string_view s) {
  std::vector<bool> abCode(s.size(), false);
  GSqlTokens(s, [&](size_t i) { abCode[i] = true; });
  const auto CodeAt = [&](size_t i) { return i < s.size() && abCode[i]; };
  TPositionalSql expected;
  size_t i = 0;
  while (i < s.size()) {
    if (CodeAt(i) && s[i] == ':' && CodeAt(i + 1) && s[i + 1] == ':') {
      expected.sSql += "::";
      i += 2;
    } else if (CodeAt(i) && s[i] == ':' && CodeAt(i + 1) && IsNameChar(s[i + 1])) {
      size_t j = i + 1;
      while (CodeAt(j) && IsNameChar(s[j])) ++j;
      expected.aNames.emplace_back(s.substr(i + 1, j - i - 1));
      expected.sSql += '?';
      i = j;
    } else {
      expected.sSql += s[i++];
    }
  }
  return expected;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  const std::string_view sSql(reinterpret_cast<const char*>(pData), nSize);
  const TPositionalSql result = ToPositionalParams(sSql);
  const TPositionalSql expected = ReadParams(sSql);
  if (result.aNames != expected.aNames || result.sSql != expected.sSql) {
    std::fprintf(stderr, "in:       [%.*s]\nout:      [%s] %zu names\nexpected: [%s] %zu names\n",
                 static_cast<int>(sSql.size()), sSql.data(), result.sSql.c_str(),
                 result.aNames.size(), expected.sSql.c_str(), expected.aNames.size());
    std::abort();
  }
  // The markers are the only change: literals, quoted names and comments come out as they were.
  if (GSqlTokens(result.sSql) != GSqlTokens(sSql)) std::abort();
  return 0;
}
