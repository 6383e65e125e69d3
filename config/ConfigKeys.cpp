// The stored keys of the system configuration, their kinds and their built-in values.

#include "config/ConfigKeys.h"

#include <map>

#include "platform/datetime/DateTime.h"
#include "platform/text/Text.h"

namespace {

// The keys whose missing row does not amount to the empty text (flags: "0"; numbers: "0").
// The time keys without a row end the reading in its fallback, which sets these times.
const std::map<std::string, std::string, std::less<>> BUILT_IN = {
    {"ORACLEINDEXTABLESPACE", "INDX"},
    {"STARTSYS1TIME", "02:00"},
    {"STARTSYS2TIME", "02:00"},
    {"LESERPTIME", "00:00:05"},
    {"MODEMTIME1", "00:00"},
    {"MODEMTIME2", "00:00"},
    {"MODEMTIME3", "00:00"},
    {"MODEMTIME4", "00:00"},
    {"DBDOWNVON", "00:00"},
    {"DBDOWNBIS", "00:00"},
    {"TAGWECHSEL", "05:00"},
    {"FPQUALIMAX", "85"},
    {"FPQUALIMIN", "70"},
    {"EDITTAGE", "365"},
    {"UZTRANSPONDERTYPE", "14"},
    {"UZAUSWSTART", "1"},
    {"DEFAULTBEEP", "1"},
    {"BWKNICHTAUSBUCHEN", "1"},
    {"MAXNRUPLOADS", "1"},
    {"PASSWORDLENGTH", "3"},
};

std::string BuiltIn(const std::string& sName, TCatalogueKind eKind) {
  if (auto it = BUILT_IN.find(sName); it != BUILT_IN.end()) return it->second;
  switch (eKind) {
    case TCatalogueKind::Flag:
    case TCatalogueKind::Integer: return "0";
    default: return "";
  }
}

std::vector<TConfigKeyInfo> MakeKeys() {
  std::vector<TConfigKeyInfo> aKeys;
  for (const TCatalogueKey& key : GCatalogueKeys()) {
    if (key.eRule == TReadRule::NextStart) continue;  // worked out, never stored
    const std::string sName = key.pszName;
    aKeys.push_back({sName, key.eKind, key.eRule == TReadRule::AdminFlag, BuiltIn(sName, key.eKind),
                     key.eRule == TReadRule::TextDecoded});
    if (key.eThen == TAfterRead::FingerprintSetting) {
      aKeys.push_back({"FINGERPRINTCASYS", TCatalogueKind::Flag, false, "", false});
    }
  }
  return aKeys;
}

}  // namespace

const std::vector<TConfigKeyInfo>& GConfigKeys() {
  static const std::vector<TConfigKeyInfo> KEYS = MakeKeys();
  return KEYS;
}

const TConfigKeyInfo* GFindConfigKey(std::string_view sName) {
  for (const TConfigKeyInfo& key : GConfigKeys()) {
    if (SameText(key.sName, sName)) return &key;
  }
  return nullptr;
}

std::string GConfigSourceText(TConfigSource eSource) {
  switch (eSource) {
    case TConfigSource::Config: return "CONFIG";
    case TConfigSource::ConfigAdmin: return "CONFIGADMIN";
    case TConfigSource::BuiltIn: break;
  }
  return "Vorgabe";
}

std::string GConfigKindText(TCatalogueKind eKind) {
  switch (eKind) {
    case TCatalogueKind::Flag: return "Schalter";
    case TCatalogueKind::Integer: return "Zahl";
    case TCatalogueKind::Float: return "Dezimalzahl";
    case TCatalogueKind::DateTime: return "Datum/Uhrzeit";
    case TCatalogueKind::Text: break;
  }
  return "Text";
}

std::string GConfigValueProblem(TCatalogueKind eKind, const std::string& sValue) {
  if (eKind == TCatalogueKind::Text) {
    if (sValue.size() <= CONFIG_VALUE_MAXLEN) return "";
    return Cp1252("Der Text ist zu lang (höchstens ") + IntToStr(CONFIG_VALUE_MAXLEN) +
           " Zeichen).";
  }
  bool bValid = false;
  switch (eKind) {
    case TCatalogueKind::Flag: bValid = sValue == "0" || sValue == "1"; break;
    case TCatalogueKind::Integer: {
      int i = 0;
      bValid = TryStrToInt(sValue, i);
      break;
    }
    case TCatalogueKind::Float: {
      double d = 0;
      bValid = TryStrToFloat(sValue, d);
      break;
    }
    case TCatalogueKind::DateTime: {
      TDateTime dt = 0;
      bValid = TryStrToDateTime(sValue, dt) || TryStrToTime(sValue, dt);
      break;
    }
    case TCatalogueKind::Text: break;
  }
  if (bValid) return "";
  const std::string sQuoted = "'" + sValue + "'";
  switch (eKind) {
    case TCatalogueKind::Flag: return sQuoted + " ist kein Schalterwert: erlaubt sind 0 und 1.";
    case TCatalogueKind::Integer: return sQuoted + " ist keine ganze Zahl.";
    case TCatalogueKind::Float: return sQuoted + " ist keine Zahl (Dezimaltrenner: Punkt).";
    default: return sQuoted + " ist kein Datum und keine Uhrzeit (TT.MM.JJJJ, hh:mm oder beides).";
  }
}
