#pragma once
// The catalogue's keys as data: each key's name, its member of TSysConfig and the kind of its
// value. GSysConfigValue (config/SystemConfig.h) answers from it, and the reading routine
// finds the member of a key through it, so that a name and its member cannot drift apart.

#include <span>
#include <string_view>
#include <variant>

#include "config/SystemConfig.h"

enum class TCatalogueKind { Text, Integer, Flag, Float, DateTime };

struct TCatalogueKey {
  const char* pszName;
  std::variant<std::string TSysConfig::*, int TSysConfig::*, bool TSysConfig::*,
               double TSysConfig::*>
      pMember;
  TCatalogueKind eKind;
};

// The key of that name (case-insensitive), or nullptr.
const TCatalogueKey* GFindCatalogueKey(std::string_view sKey);
// All keys, in reading order.
std::span<const TCatalogueKey> GCatalogueKeys();
