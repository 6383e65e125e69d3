// GReadSystemConfig: the catalogue in its reading order, the read filter, the fallback.

#include "config/SystemConfig.h"

#include <algorithm>
#include <initializer_list>
#include <memory>

#include "common/Globals.h"
#include "common/Password.h"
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
constexpr int TERMTIMEINTERVAL_MAX = 23;

std::string Read(std::string_view sKey) { return GConfigRead(std::string(sKey), 0, false, 0); }

template <typename T>
T& Member(std::string_view sKey) {
  const TCatalogueKey* pKey = GFindCatalogueKey(sKey);
  auto* ppMember = pKey ? std::get_if<T TSysConfig::*>(&pKey->pMember) : nullptr;
  if (!ppMember) throw EInvalidOperation("GReadSystemConfig: " + std::string(sKey));
  return g_SysConfig.**ppMember;
}

// Rule D: a date and time, or a time alone.
TDateTime ToDateTime(const std::string& sText) {
  TDateTime dt = 0;
  if (TryStrToDateTime(sText, dt) || TryStrToTime(sText, dt)) return dt;
  throw EConvertError("'" + sText + Cp1252("' ist kein gültiges Datum und Uhrzeit"));
}

// The next start of a daily time: today when it is still ahead, otherwise tomorrow.
TDateTime NextStart(TDateTime dtTime) {
  return dtTime < TimeOf(Now()) ? Date() + 1 + dtTime : Date() + dtTime;
}

void ReadT(std::string_view sKey) { Member<std::string>(sKey) = Read(sKey); }
int& ReadI(std::string_view sKey) { return Member<int>(sKey) = LeadingInt(Read(sKey)); }
void ReadF1(std::string_view sKey) { Member<bool>(sKey) = Read(sKey) == "1"; }
void ReadF0(std::string_view sKey) { Member<bool>(sKey) = Read(sKey) != "0"; }
TDateTime& ReadD(std::string_view sKey) { return Member<double>(sKey) = ToDateTime(Read(sKey)); }
// Rule D, but a text that is no date-time gives dtInvalid instead of ending the reading.
void ReadDOr(std::string_view sKey, TDateTime dtInvalid) {
  try {
    ReadD(sKey);
  } catch (const EConvertError&) {
    Member<double>(sKey) = dtInvalid;
  }
}
void ReadEach(void (*pfnRead)(std::string_view), std::initializer_list<std::string_view> keys) {
  for (std::string_view sKey : keys) pfnRead(sKey);
}
void ReadEachI(std::initializer_list<std::string_view> keys) {
  for (std::string_view sKey : keys) ReadI(sKey);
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

void ReadNoServicePassword() {
  TQRNkbmMemTable& q = GQalmoDiverse();
  try {
    GWithSharedTable(q,
                     "select WERT from CONFIGADMIN where" +
                         GSqlCondition("NAME", "=", "NOSERVICEPASSWORD") + "and DELETED='0'",
                     true, false, [&] {
                       if (!q.IsEmpty()) {
                         g_SysConfig.NOSERVICEPASSWORD = q.FieldByName("WERT").AsString() == "1";
                       }
                     });
  } catch (const Exception&) {
    // CONFIGADMIN is optional: the flag keeps its value
  }
}

// Catalogue entries 3 to 7.
void ReadTimesToBadgeLayout() {
  TSysConfig& c = g_SysConfig;
  c.STARTSYS1NEXT = NextStart(ReadD("STARTSYS1TIME"));
  c.STARTSYS2NEXT = NextStart(ReadD("STARTSYS2TIME"));
  ReadD("LESERPTIME");
  ReadI("MODEMANBTIME");
  for (std::string_view sKey : {"MODEMTIME1", "MODEMTIME2", "MODEMTIME3", "MODEMTIME4"}) {
    const std::string sText = Read(sKey);
    Member<double>(sKey) = ToDateTime(sText.empty() ? "00:00" : sText);
  }
  ReadEach([](std::string_view k) { ReadD(k); }, {"DBDOWNVON", "DBDOWNBIS", "TAGWECHSEL"});
  ReadEach(ReadT, {"AUSLFILENAME", "NAME1", "NAME2"});
  c.LDAPALLOWED = Read("NOLDAP") != "1";
  ReadF1("LDAPWITHUSER");
  ReadEach(ReadT, {"LDAPSERVER", "LDAPUSERNAME"});
  c.LDAPPASSWORD = GDecodeString(Read("LDAPPASSWORD"), GPasswordKey(), 0);
  ReadI("LDAPSERVERPORT");
  ReadT("LDAPDISTINGUISHEDNAME");
  ReadEach(ReadT, {"BUCHGENEBENE1BEZ", "BUCHGENEBENE2BEZ", "BUCHGENEBENE3BEZ", "BUCHGENEBENE4BEZ"});
  ReadEachI({"SYSS", "SYSL", "AUSWS", "AUSWL", "VERSS", "VERSL", "DINS", "SYSNR", "FFSYSS",
             "FFSYSL", "FFAUSWS", "FFAUSWL", "FFVERSS", "FFVERSL", "FFSYSNR"});
}

// STAMMLESEFILTER must name a filter of PZTERMLESEFILTER; otherwise the smallest one is taken
// and stored. Errors here leave the value as read.
void ReadStammLeseFilter() {
  TQRNkbmMemTable& q = GQalmoDiverse();
  try {
    int& iFilter = ReadI("STAMMLESEFILTER");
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

// Catalogue entries 10 to 23.
void ReadOptionsToPasswords() {
  TSysConfig& c = g_SysConfig;
  ReadEach(ReadF1, {"PRIMIONNOFILTER", "STAMMAUSWCODESUCHELF"});
  if (!Trim(Read("FINGERPRINTCASYS")).empty()) {
    g_Qalmo.fingerprintcasys = Read("FINGERPRINTCASYS") == "1";
  }
  c.FPQUALIMAX = StrToIntDef(Read("FPQUALIMAX"), 85);
  c.FPQUALIMIN = StrToIntDef(Read("FPQUALIMIN"), 70);
  ReadEach(ReadF1, {"PEPAZMNRFIXED", "PEPNOBEREITSCHAFT", "PEPNOPAST"});
  ReadI("PEPQUALIANZEIGE");
  ReadT("PIDOCPATH");
  g_Qalmo.documentspath = c.PIDOCPATH;
  ReadI("BWDATENFRIST");
  ReadEach(ReadF1, {"BWDELETEFRIST", "PIDOCRECHT", "PIDOCDIR"});
  ReadEachI({"PROBEZEIT", "ASPUSERFRIST"});
  const std::string sEditTage = Read("EDITTAGE");
  c.EDITTAGE = sEditTage.empty() ? 365.0 : StrToFloat(sEditTage);
  ReadI("BACKUPMODE");
  ReadEach(ReadT, {"BACKUPPATH1", "BACKUPPATH2", "BACKUPPATH3", "BATCHFILE1", "BATCHFILE2",
                   "KEYVI3PATH", "KABAWRAPPERPATH", "KABAXMLPATH"});
  ReadEachI({"KABAALARMSPERRE", "UZSTATIONID", "UZTRANSPONDERTYPE"});
  c.UZAUSWSTART = std::max(ReadI("UZAUSWSTART"), 1);
  if (c.UZTRANSPONDERTYPE == 0) c.UZTRANSPONDERTYPE = 14;
  ReadDOr("JAHRESARBZBEGINN", 0);
  ReadI("JAHRESARBZ");
  ReadEach(ReadF1, {"SYSTRAY", "ENCRYPT", "ZKLESERPNICHTANZEIGEN", "ZKLESERPNICHTSPEICHERN",
                    "ZKONOFFLINENICHTSPEICHERN", "ZKSPERRE", "ZKDELETEZEITZONEN", "ZKZONENTESTEN",
                    "ZKZONENPARAM", "SYSNOSALDO"});
  c.DEFAULTBEEP = Read("DEFAULTBEEP") == "0" ? 0 : 1;
  ReadEach(ReadF1, {"TERMMESSAGEQUICK", "TERMMESSAGEBLOCK", "TERMUPLOADIMMEDIATE"});
  if (c.TERMUPLOADIMMEDIATE) {
    GMessageBox(
        Cp1252("ACHTUNG! Die Option 'Beim Senden von Daten ans Terminal Buchungsempfang "
               "ignorieren' ist gesetzt! Dies darf nur für Diagnosezwecke aktiviert sein und "
               "kann beim Parametrieren zum Verlust von Buchungsdaten führen. Falls keine "
               "Diagnose an den Terminals mehr durchgeführt wird, deaktivieren Sie diese Option "
               "in der Velqor/Access unter 'Optionen->Allgemeine Einstellungen->"
               "Systemeinstellungen' und starten Sie den Mirenhost neu!"),
        0x40);
  }
  ReadEach(ReadF1,
           {"TELTERMTTS", "TELTERMFIRMA", "NOEMAIL", "NOZEITZONE", "NOALLTNR", "NOFEIERTAGE",
            "PEBUCHSUB", "PEKEINEOHNEZUORDNUNG", "PRIMIONKOSTPRJ", "PASSBILDNODATUM", "NOLTNR",
            "AUTOCREATEFZUU", "NODELETEFZUU", "SCHICHTVORTAGVORRANG", "TERMINFOAKTSCHICHT",
            "ZKAUSWLOADACTUAL", "FEIERTAGEGESETZ"});
  ReadF0("BWKNICHTAUSBUCHEN");
  ReadEachI({"ZKDELETETAGE", "ZEDELETETAGE"});
  c.MAXNRUPLOADS = std::max(ReadI("MAXNRUPLOADS"), 1);
  c.TERMTIMEINTERVAL = std::clamp(ReadI("TERMTIMEINTERVAL"), 0, TERMTIMEINTERVAL_MAX);
  ReadDOr("BACKUPDATUMVON", 0);
  ReadDOr("BACKUPDATUMBIS", Date());
  if (ReadI("PASSWORDLENGTH") == 0) c.PASSWORDLENGTH = 3;
  ReadF1("PASSWORDNOTNAME");
  ReadI("PASSWORDMINDIFFCHARS");
  ReadEach(ReadF1,
           {"PASSWORDMUSTCHARS", "PASSWORDMUSTCASE", "PASSWORDMUSTDIGITS", "PASSWORDMUSTADDCHARS"});
  ReadI("PASSWORDNOTRIVIALCHARSLENGTH");
  c.PASSWORDNORECYCLE = LeadingInt(Read("PASSWORDNORECYCLE")) != 0;
  ReadT("PASSWORDAUTOSTART");
  ReadEachI({"PASSWORDNRFAULTS", "PASSWORDNRFAULTSTOTAL", "WCTIMEOUT"});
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
  TSysConfig& c = g_SysConfig;
  c.STARTSYS1TIME = c.STARTSYS2TIME = EncodeTime(2, 0, 0, 0);
  c.STARTSYS1NEXT = NextStart(c.STARTSYS1TIME);
  c.STARTSYS2NEXT = NextStart(c.STARTSYS2TIME);
  c.LESERPTIME = EncodeTime(0, 0, 5, 0);
  c.MODEMANBTIME = 0;
  c.DBDOWNVON = c.DBDOWNBIS = 0;
  c.TAGWECHSEL = EncodeTime(5, 0, 0, 0);
  g_Qalmo.lastusername = "PZMANAGER";
  c.AUSLFILENAME.clear();
  c.SYSS = 0;
  c.SYSL = 0;
  c.AUSWS = 5;
  c.AUSWL = 16;
  c.VERSS = 0;
  c.VERSL = 0;
  c.DINS = 11;
  c.SYSNR = 0;
  c.FFSYSS = 1;
  c.FFSYSL = 4;
  c.FFAUSWS = 5;
  c.FFAUSWL = 4;
  c.FFVERSS = 9;
  c.FFVERSL = 2;
  c.FFSYSNR = 0;
  c.STAMMLESEFILTER = 0;
  c.PEPQUALIANZEIGE = 0;
  c.BACKUPMODE = 0;
  c.DEFAULTBEEP = 1;
  c.PASSWORDLENGTH = 3;
  c.MAXNRUPLOADS = 1;
  c.TERMTIMEINTERVAL = 0;
  c.BACKUPDATUMVON = c.BACKUPDATUMBIS = Date();
  c.SYSTRAY = true;
  for (std::string_view sKey : {"PRIMIONNOFILTER",
                                "STAMMAUSWCODESUCHELF",
                                "PEPAZMNRFIXED",
                                "PEPNOBEREITSCHAFT",
                                "PEPNOPAST",
                                "ENCRYPT",
                                "ZKLESERPNICHTANZEIGEN",
                                "ZKLESERPNICHTSPEICHERN",
                                "ZKONOFFLINENICHTSPEICHERN",
                                "ZKSPERRE",
                                "ZKDELETEZEITZONEN",
                                "ZKZONENTESTEN",
                                "ZKZONENPARAM",
                                "SYSNOSALDO",
                                "TERMMESSAGEQUICK",
                                "TERMMESSAGEBLOCK",
                                "TERMUPLOADIMMEDIATE",
                                "NOEMAIL",
                                "NOZEITZONE",
                                "NOALLTNR",
                                "NOFEIERTAGE",
                                "PEBUCHSUB",
                                "PEKEINEOHNEZUORDNUNG",
                                "BWDELETEFRIST",
                                "PIDOCRECHT",
                                "NOLTNR",
                                "AUTOCREATEFZUU",
                                "NODELETEFZUU"}) {
    Member<bool>(sKey) = false;
  }
}

}  // namespace

void GReadSystemConfig(bool bLoadFilter) {
  try {
    NormaliseDatabaseType();
    const std::string sIndexTablespace = Read("ORACLEINDEXTABLESPACE");
    if (!sIndexTablespace.empty()) g_SysConfig.ORACLEINDEXTABLESPACE = sIndexTablespace;
    ReadNoServicePassword();
    ReadTimesToBadgeLayout();
    g_pTermLeseFilter = std::make_unique<CTermLeseFilter>(bLoadFilter);
    ReadStammLeseFilter();
    ReadOptionsToPasswords();
    ReadDatabaseName();
  } catch (const Exception&) {
    UseBuiltInValues();
  }
  GReadKontoArten();
}
