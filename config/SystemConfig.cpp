// GReadSystemConfig: the catalogue in its reading order, the read filter, the fallback.

#include "config/SystemConfig.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

#include "common/Globals.h"
#include "common/Password.h"
#include "config/ConfigKeys.h"
#include "config/ConfigTable.h"
#include "config/KontoArten.h"
#include "config/SystemConfigCatalogue.h"
#include "db/DataModules.h"
#include "db/DbConnect.h"
#include "db/SharedTable.h"
#include "db/SqlLayer.h"
#include "db/SqlLiterals.h"
#include "log/MessageBox.h"
#include "platform/errors/Errors.h"
#include "platform/text/Text.h"
#include "terminal/TermLeseFilter.h"

namespace {

constexpr int STAMMLESEFILTER_MIN = 1;
constexpr int STAMMLESEFILTER_MAX = 99;

// A value as a rule gives it, before it is stored in its member.
using TReadValue = std::variant<std::string, int, bool, double>;

// The texts of the stored keys as CONFIG holds them today, for all users: read in one
// statement, or key by key with GConfigRead where that statement fails (a CONFIG without the
// DATUM history).
class CKeyTexts {
public:
  CKeyTexts() : m_Values(GConfigReadAll(StoredNames())) {}

  std::string operator()(const char* pszKey) const {
    if (!m_Values) return GConfigRead(pszKey, 0, false, 0);
    const auto it = m_Values->find(pszKey);
    return it == m_Values->end() ? std::string() : it->second;
  }

private:
  static std::vector<std::string> StoredNames() {
    std::vector<std::string> aNames;
    for (const TConfigKeyInfo& key : GConfigKeys())
      if (!key.bAdmin) aNames.push_back(key.sName);
    return aNames;
  }

  std::optional<std::map<std::string, std::string>> m_Values;
};

// The next start of a daily time: today when it is still ahead, otherwise tomorrow.
TDateTime NextStart(TDateTime dtTime) {
  return dtTime < TimeOf(Now()) ? Date() + 1 + dtTime : Date() + dtTime;
}

// Rule D: a date and time, or a time alone.
TDateTime ToDateTime(const TCatalogueKey& key, const std::string& sText) {
  TDateTime dt = 0;
  if (TryStrToDateTime(sText, dt) || TryStrToTime(sText, dt)) return dt;
  switch (key.eNoDate) {
    case TNoDate::Zero: return 0;
    case TNoDate::Today: return Date();
    case TNoDate::EndReading: break;
  }
  throw EConvertError("'" + sText + Cp1252("' ist kein gültiges Datum und Uhrzeit"));
}

// The text of a key by its rule. A zero that the key replaces stays here: the reading
// replaces it later.
TReadValue Convert(const TCatalogueKey& key, std::string sText) {
  if (sText.empty() && key.pszEmpty) sText = key.pszEmpty;
  switch (key.eRule) {
    case TReadRule::Text:
    case TReadRule::TextIfSet: return sText;
    case TReadRule::TextDecoded: return GDecodeString(sText, GPasswordKey(), 0);
    case TReadRule::Integer:
    case TReadRule::LeseFilter: return std::clamp(LeadingInt(sText), key.iMin, key.iMax);
    case TReadRule::IntegerOr: return StrToIntDef(sText, key.iOr);
    case TReadRule::FlagIsOne:
    case TReadRule::AdminFlag: return sText == "1";
    case TReadRule::FlagNotZero: return sText != "0";
    case TReadRule::FlagNotOne: return sText != "1";
    case TReadRule::Decimal: return StrToFloat(sText);
    case TReadRule::DateTime: return ToDateTime(key, sText);
    case TReadRule::NextStart: break;
  }
  throw EInvalidOperation(std::string("GReadSystemConfig: ") + key.pszName +
                          " is worked out, not read");
}

void Store(const TCatalogueKey& key, const TReadValue& value) {
  std::visit(
      [&](auto pMember, const auto& read) {
        auto& member = g_SysConfig.*pMember;
        using TMemberType = std::decay_t<decltype(member)>;
        using TReadType = std::decay_t<decltype(read)>;
        if constexpr (std::is_same_v<TMemberType, TReadType>) {
          member = read;
        } else if constexpr (std::is_same_v<TMemberType, bool> && std::is_same_v<TReadType, int>) {
          member = read != 0;
        } else if constexpr (std::is_same_v<TMemberType, int> && std::is_same_v<TReadType, bool>) {
          member = read ? 1 : 0;
        } else {
          // TCatalogueKey refuses such a row when the catalogue is compiled.
          throw EInvalidOperation(std::string("GReadSystemConfig: ") + key.pszName +
                                  " cannot hold the value of its rule");
        }
      },
      key.pMember, value);
}

void WorkOutNextStart(const TCatalogueKey& key) {
  Store(key, NextStart(g_SysConfig.*key.pDailyTime));
}

void NormaliseDatabaseType() {
  std::string& sType = g_Qalmo.type;
  if (sType == "ORACLE") {
    iConfDatabaseType = 1;
  } else if (sType == "MSSQLODBC") {
    iConfDatabaseType = 2;
  } else if (sType == "MSSQLDBX") {
    iConfDatabaseType = 0;
  } else {
    sType = "MSSQL";
    iConfDatabaseType = 0;
  }
}

void ReadAdminFlag(const TCatalogueKey& key) {
  TQRNkbmMemTable& q = GQalmoDiverse();
  try {
    GWithSharedTable(q,
                     "select WERT from CONFIGADMIN where" +
                         GSqlCondition("NAME", "=", key.pszName) + "and DELETED='0'",
                     true, false, [&] {
                       if (!q.IsEmpty()) Store(key, Convert(key, q.FieldByName("WERT").AsString()));
                     });
  } catch (const Exception&) {
    // CONFIGADMIN is optional: the flag keeps its value
  }
}

// STAMMLESEFILTER must name a filter of PZTERMLESEFILTER; otherwise the smallest one is taken
// and stored. Errors here leave the value as read.
void ReadStammLeseFilter(const TCatalogueKey& key, const CKeyTexts& Read) {
  TQRNkbmMemTable& q = GQalmoDiverse();
  try {
    Store(key, Convert(key, Read(key.pszName)));
    int& iFilter = g_SysConfig.STAMMLESEFILTER;
    bool bInvalid = iFilter < STAMMLESEFILTER_MIN || iFilter > STAMMLESEFILTER_MAX;
    if (!bInvalid) {
      GWithSharedTable(q,
                       "select NR from PZTERMLESEFILTER where" + GSqlCondition("NR", "=", iFilter),
                       true, false, [&] { bInvalid = q.IsEmpty(); });
    }
    if (!bInvalid) return;
    bool bNoFilter = true;
    GWithSharedTable(q, "select min(NR) NR from PZTERMLESEFILTER", true, false, [&] {
      bNoFilter = q.IsEmpty() || q.FieldByName("NR").AsString().empty();
      if (!bNoFilter) iFilter = q.FieldByName("NR").AsInteger();
    });
    if (bNoFilter) {
      GMessageBox(Cp1252("Es ist kein Lesefilter im System eingetragen. Bitte tragen Sie einen "
                         "Lesefilter unter Hauptmenü->Optionen->Konfiguration->Terminal-"
                         "Lesefilter ein, damit die Software mit den angeschlossenen Geräten "
                         "kommunizieren kann!"),
                  0x40);
      return;
    }
    GConfigWrite("STAMMLESEFILTER", IntToStr(iFilter), 0, nullptr, "", GConfigFirstDate());
  } catch (const Exception&) {}
}

// Only a text that is not blank decides the settings flag; the key is read again for it.
void ReadFingerprintSetting(const CKeyTexts& Read) {
  if (!Trim(Read("FINGERPRINTCASYS")).empty()) {
    g_Qalmo.fingerprintcasys = Read("FINGERPRINTCASYS") == "1";
  }
}

void WarnOfUploadImmediate() {
  GMessageBox(
      Cp1252("ACHTUNG! Die Option 'Beim Senden von Daten ans Terminal Buchungsempfang "
             "ignorieren' ist gesetzt! Dies darf nur für Diagnosezwecke aktiviert sein und "
             "kann beim Parametrieren zum Verlust von Buchungsdaten führen. Falls keine "
             "Diagnose an den Terminals mehr durchgeführt wird, deaktivieren Sie diese Option "
             "in der Velqor/Access unter 'Optionen->Allgemeine Einstellungen->"
             "Systemeinstellungen' und starten Sie den Mirenhost neu!"),
      0x40);
}

void AfterRead(const TCatalogueKey& key, const TReadValue& value, const CKeyTexts& Read) {
  switch (key.eThen) {
    case TAfterRead::Nothing: break;
    case TAfterRead::DocumentsPath: g_Qalmo.documentspath = std::get<std::string>(value); break;
    case TAfterRead::FingerprintSetting: ReadFingerprintSetting(Read); break;
    case TAfterRead::UploadWarning:
      if (std::get<bool>(value)) WarnOfUploadImmediate();
      break;
  }
}

void ReadKey(const TCatalogueKey& key, bool bLoadFilter, const CKeyTexts& Read) {
  switch (key.eRule) {
    case TReadRule::NextStart: WorkOutNextStart(key); return;
    case TReadRule::AdminFlag: ReadAdminFlag(key); return;
    case TReadRule::LeseFilter:
      g_pTermLeseFilter = std::make_unique<CTermLeseFilter>(bLoadFilter);
      ReadStammLeseFilter(key, Read);
      return;
    default: break;
  }
  const std::string sText = Read(key.pszName);
  if (key.eRule == TReadRule::TextIfSet && sText.empty()) return;
  const TReadValue value = Convert(key, sText);
  Store(key, value);
  AfterRead(key, value, Read);
}

void ReplaceZero(const TCatalogueKey& key) {
  int& iValue = g_SysConfig.*std::get<int TSysConfig::*>(key.pMember);
  if (iValue == 0) iValue = key.iZeroIs;
}

// Every key in catalogue order. A zero that a key replaces is replaced only once the next key
// has been read, as the original did: a reading that ends there leaves the zero.
void ReadCatalogue(bool bLoadFilter) {
  const CKeyTexts texts;
  const TCatalogueKey* pZeroPending = nullptr;
  for (const TCatalogueKey& key : GCatalogueKeys()) {
    ReadKey(key, bLoadFilter, texts);
    if (pZeroPending) ReplaceZero(*pZeroPending);
    pZeroPending = key.iZeroIs != 0 ? &key : nullptr;
  }
  if (pZeroPending) ReplaceZero(*pZeroPending);
}

void ReadDatabaseName() {
  if (iConfDatabaseType != 2 && iConfDatabaseType != 0) return;
  // A data source of type MSSQLODBC may lead to another server, which has no DB_NAME(); its
  // names are never qualified, so the name stays empty there.
  if (!GDbSpeaksSqlServer()) return;
  TQRNkbmMemTable& q = GQalmoDiverse();
  GWithSharedTable(q, "select DB_NAME() AS DBNAME", false, false, [&] {
    if (!q.IsEmpty()) g_sDbName = q.FieldByName("DBNAME").AsString();
  });
}

// The built-in values after a failed reading.
void UseBuiltInValues() {
  GMessageBox(Cp1252("Fehler beim Öffnen der Konfiguration"), 0x40);
  if (GMessageBox("Soll eine Oracledatenbank benutzt werden?", 0x04) == 6) {
    g_Qalmo.type = "ORACLE";
    iConfDatabaseType = 1;
  } else {
    GMessageBox("Es wird eine MS-SQL-Datenbank benutzt.", 0x40);
    g_Qalmo.type = "MSSQL";
    iConfDatabaseType = 0;
  }
  for (const TCatalogueKey& key : GCatalogueKeys()) {
    if (key.eRule == TReadRule::NextStart) {
      WorkOutNextStart(key);
    } else if (key.bFallbackToday) {
      Store(key, Date());
    } else if (key.pszFallback) {
      Store(key, Convert(key, key.pszFallback));
    }
  }
  g_Qalmo.lastusername = "PZMANAGER";
}

}  // namespace

void GReadSystemConfig(bool bLoadFilter) {
  try {
    NormaliseDatabaseType();
    ReadCatalogue(bLoadFilter);
    ReadDatabaseName();
  } catch (const Exception&) {
    UseBuiltInValues();
  }
  GReadKontoArten();
}
