#pragma once
// What konfig prints, as Windows-1252 text (the terminal's writer converts it): one value per
// line for scripts, with tab-separated columns; control characters inside values become
// blanks there, so every record stays one line. --json gives the exact texts instead, as one
// JSON array. Dates are dd.mm.yyyy; a value without a row has an empty date.

#include <string>
#include <vector>

#include "config/ConfigValues.h"

struct TKonfigListEntry {
  const TConfigKeyInfo* pKey;
  TConfigValueNow value;
};

// NAME \t VALUE \t SOURCE \t FROM per key.
std::string GKonfigListText(const std::vector<TKonfigListEntry>& aEntries);
// [{"name":..,"value":..,"source":..,"from":..,"kind":..}, ...]
std::string GKonfigListJson(const std::vector<TKonfigListEntry>& aEntries);
// FROM \t BNR \t VALUE per row, oldest first.
std::string GKonfigHistoryText(const std::vector<TConfigRow>& aRows);
// [{"from":..,"user":..,"value":..}, ...]
std::string GKonfigHistoryJson(const std::vector<TConfigRow>& aRows);

// s as a JSON string literal; s is Windows-1252, the literal UTF-8 escaped to ASCII.
std::string GJsonString(const std::string& s1252);
