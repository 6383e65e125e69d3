#pragma once
// The keys of the system configuration as an administrator sees them: every key that the
// catalogue (config/SystemConfigCatalogue.h) reads from the database, with the kind of its
// value, the table it is kept in, and the value the programs use while the key has no row.
// Tools that change configuration values check names and values here before they write.

#include <string>
#include <string_view>
#include <vector>

#include "config/SystemConfigCatalogue.h"

// Where a key's value in force comes from.
enum class TConfigSource { Config, ConfigAdmin, BuiltIn };

struct TConfigKeyInfo {
  std::string sName;
  TCatalogueKind eKind;
  bool bAdmin = false;    // kept in CONFIGADMIN, without history
  std::string sBuiltIn;   // what a missing row amounts to, as the text it would be stored as
  bool bEncoded = false;  // stored scrambled (GEncodeString, number 0, GPasswordKey)
};

// Every stored key, in reading order (the next start times, worked out and never stored, are
// left out; FINGERPRINTCASYS, held among the settings, is in).
const std::vector<TConfigKeyInfo>& GConfigKeys();
// The key of that name (case-insensitive), or nullptr.
const TConfigKeyInfo* GFindConfigKey(std::string_view sName);

// "CONFIG", "CONFIGADMIN" or "Vorgabe" (the built-in value).
std::string GConfigSourceText(TConfigSource eSource);
// "Schalter", "Zahl", "Dezimalzahl", "Datum/Uhrzeit" or "Text".
std::string GConfigKindText(TCatalogueKind eKind);

// Why sValue cannot be stored for a key of kind eKind, in German (Windows-1252), or an empty
// text when it can: a flag is "0" or "1"; a number has digits with an optional sign; a decimal
// number uses the process's decimal separator; a date-time is a date, a date and time, or a
// time alone in the process's formats; a text has at most CONFIG_VALUE_MAXLEN characters.
// An empty value passes for texts only. Needs the process's formats set (dd.mm.yyyy, hh:nn).
std::string GConfigValueProblem(TCatalogueKind eKind, const std::string& sValue);

// WERT of CONFIG holds at most this many characters.
inline constexpr size_t CONFIG_VALUE_MAXLEN = 2000;
