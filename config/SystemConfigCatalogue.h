#pragma once
// The catalogue's keys as data: each key's name, its member of TSysConfig, how its text is
// read and converted, what follows its reading, and what it is set to when the reading fails.
// GReadSystemConfig (config/SystemConfig.h) reads the keys in this order by these rows,
// GSysConfigValue answers from them, and config/ConfigKeys.h lists the stored keys from them,
// so that adding a key means adding its member and its row.

#include <climits>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "config/SystemConfig.h"

enum class TCatalogueKind { Text, Integer, Flag, Float, DateTime };

// How the text read for a key becomes its value (the letters are the rules of
// config/SystemConfig.h). A flag rule gives an integer member 1 or 0; the integer rule gives a
// flag member true when the number is not 0.
enum class TReadRule {
  Text,         // T
  TextIfSet,    // T, but an empty text leaves the value as it was
  TextDecoded,  // T, then decoded as the settings file's passwords are
  Integer,      // I, held to iMin..iMax; a zero becomes iZeroIs once the next key is read
  IntegerOr,    // the whole text as a decimal number, iOr when it is none
  FlagIsOne,    // F1
  FlagNotZero,  // F0
  FlagNotOne,   // true unless the text is "1": a key kept inverted
  Decimal,      // a decimal number with the process's separator; none ends the reading
  DateTime,     // D; eNoDate says what a text that is no date-time gives
  NextStart,    // nothing read: the next start of the daily time pDailyTime, today or tomorrow
  AdminFlag,    // F1 from CONFIGADMIN; when that cannot be read the value stays
  LeseFilter,   // creates the terminal read filter, then I, checked against PZTERMLESEFILTER
};

// What a text that is no date-time gives under rule D.
enum class TNoDate { EndReading, Zero, Today };

// What the reading does right after a key.
enum class TAfterRead {
  Nothing,
  DocumentsPath,       // the text becomes g_Qalmo.documentspath as well
  FingerprintSetting,  // FINGERPRINTCASYS, held in g_Qalmo.fingerprintcasys, is read next
  UploadWarning,       // a set flag is reported as a danger to the terminals' bookings
};

struct TCatalogueKey {
  using TMember = std::variant<std::string TSysConfig::*, int TSysConfig::*, bool TSysConfig::*,
                               double TSysConfig::*>;

  const char* pszName;
  TMember pMember;
  TCatalogueKind eKind;
  TReadRule eRule;
  const char* pszEmpty = nullptr;  // the text an empty one is read as
  int iMin = INT_MIN, iMax = INT_MAX, iZeroIs = 0, iOr = 0;
  TNoDate eNoDate = TNoDate::EndReading;
  TDateTime TSysConfig::*pDailyTime = nullptr;  // NextStart: the time it is worked out from
  TAfterRead eThen = TAfterRead::Nothing;
  // After a failed reading: pszFallback converted by eRule, or today's date; a key with
  // neither keeps its value (NextStart keys are worked out again).
  const char* pszFallback = nullptr;
  bool bFallbackToday = false;

  // A row that does not fit its member (a text rule on a number, ...) stops the compilation.
  constexpr TCatalogueKey(const char* pszKeyName, TMember member, TReadRule rule)
      : pszName(pszKeyName), pMember(member), eKind(KindOf(member, rule)), eRule(rule) {
    if (!Fits(member, rule)) throw "the rule does not fit the member of the key";
  }

  constexpr TCatalogueKey Empty(const char* pszText) const {
    return With(&TCatalogueKey::pszEmpty, pszText);
  }
  constexpr TCatalogueKey AtLeast(int i) const { return With(&TCatalogueKey::iMin, i); }
  constexpr TCatalogueKey Within(int iLow, int iHigh) const {
    return AtLeast(iLow).With(&TCatalogueKey::iMax, iHigh);
  }
  constexpr TCatalogueKey ZeroIs(int i) const { return With(&TCatalogueKey::iZeroIs, i); }
  constexpr TCatalogueKey Or(int i) const { return With(&TCatalogueKey::iOr, i); }
  constexpr TCatalogueKey IfNoDate(TNoDate e) const { return With(&TCatalogueKey::eNoDate, e); }
  constexpr TCatalogueKey Of(TDateTime TSysConfig::*pTime) const {
    return With(&TCatalogueKey::pDailyTime, pTime);
  }
  constexpr TCatalogueKey Then(TAfterRead e) const { return With(&TCatalogueKey::eThen, e); }
  constexpr TCatalogueKey Fallback(const char* pszText) const {
    return With(&TCatalogueKey::pszFallback, pszText);
  }
  constexpr TCatalogueKey FallbackToday() const {
    return With(&TCatalogueKey::bFallbackToday, true);
  }

private:
  template <typename T, typename V>
  constexpr TCatalogueKey With(T TCatalogueKey::*pField, V value) const {
    TCatalogueKey key = *this;
    key.*pField = value;
    return key;
  }
  template <typename T>
  static constexpr bool Holds(TMember member) {
    return std::holds_alternative<T TSysConfig::*>(member);
  }
  static constexpr TCatalogueKind KindOf(TMember member, TReadRule rule) {
    if (Holds<std::string>(member)) return TCatalogueKind::Text;
    if (Holds<int>(member)) return TCatalogueKind::Integer;
    if (Holds<bool>(member)) return TCatalogueKind::Flag;
    return rule == TReadRule::Decimal ? TCatalogueKind::Float : TCatalogueKind::DateTime;
  }
  static constexpr bool Fits(TMember member, TReadRule rule) {
    switch (rule) {
      case TReadRule::Text:
      case TReadRule::TextIfSet:
      case TReadRule::TextDecoded: return Holds<std::string>(member);
      case TReadRule::Decimal:
      case TReadRule::DateTime:
      case TReadRule::NextStart: return Holds<double>(member);
      default: return Holds<int>(member) || Holds<bool>(member);
    }
  }
};

// The key of that name (case-insensitive), or nullptr.
const TCatalogueKey* GFindCatalogueKey(std::string_view sKey);
// All keys, in reading order.
std::span<const TCatalogueKey> GCatalogueKeys();
