#pragma once
// Named parameters (":NAME") for drivers that only know positional markers ("?").

#include <string>
#include <string_view>
#include <vector>

struct TPositionalSql {
  std::string sSql;                 // the text with every parameter replaced by "?"
  std::vector<std::string> aNames;  // the parameter names, in the order of the markers
};

// Replaces each ":NAME" (a letter, digit or '_' run right after a single ':') by "?". Text in
// '...' or "..." or [...] literals (a doubled closing character stays inside, as in "[a]]b]")
// and in -- and /* */ comments is left alone, as are "::" casts
// and a ':' that no name follows. A name may occur more than once; it is listed each time.
TPositionalSql ToPositionalParams(std::string_view sSql);
