// Reading, checking and writing qalmo.ini (the sectioned form). The migration of the older
// line file lives in SettingsMigration.cpp.

#include "config/Settings.h"

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "common/Globals.h"
#include "common/Host.h"
#include "common/Password.h"
#include "config/SettingsMigration.h"
#include "log/InputPrompt.h"
#include "log/MessageBox.h"
#include "platform/errors/Errors.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/OdbcDataSource.h"
#include "platform/sys/Files.h"
#include "platform/sys/OsError.h"
#include "platform/text/Text.h"

namespace {

// The implementer's values of the defaults the file format leaves open.
const char* const DEFAULT_DISTRIBUTOR =
    "Velqor Zeiterfassung und Zutrittskontrolle, Tel. +49 89 000000-0, Fax +49 89 000000-99";
const char* const LOOPBACK_HOST = "localhost";

// The values a setting has before the file is read (the first step of GLoadSettings).
void AssignDefaults() {
  const TQalmoSettings fresh;
  TQalmoSettings& s = g_Qalmo;
  s.user = fresh.user;
  s.pw = GDefaultPassword();
  s.mssqlserver = LOOPBACK_HOST;
  s.mssqldatabase = fresh.dbalias;
  s.picturepath = fresh.picturepath;
  s.eurosenddir = fresh.eurosenddir;
  s.eurorecvdir = fresh.eurorecvdir;
  s.documentspath = fresh.documentspath;
  s.officeinterface = fresh.officeinterface;
  s.serialcomport = fresh.serialcomport;
  s.serialbaudrate = fresh.serialbaudrate;
  s.serialparity = fresh.serialparity;
  s.serialbytesize = fresh.serialbytesize;
  s.serialstopbits = fresh.serialstopbits;
  s.serialtimeout = fresh.serialtimeout;
  s.serialtype = fresh.serialtype;
  s.conlanip = fresh.conlanip;
  s.conlanport = fresh.conlanport;
  s.fingerprintcasys = fresh.fingerprintcasys;
  s.cacheconfig = fresh.cacheconfig;
  s.cacheconfigdb = fresh.cacheconfigdb;
}

// The Linux place of the registry key SOFTWARE\ODBC\ODBC.INI\<host>: the data source's section
// in the system odbc.ini. Failures stay silent, as a registry key that could not be opened did.
void UpdateOdbcDataSource(const std::string& sDatabase, const std::string& sServerName,
                          const std::string& sDsn, const std::string& sUserId,
                          const std::string& sServer) {
  if (sServer.empty() && sServerName.empty()) return;
  std::vector<std::pair<std::string, std::string>> values;
  if (g_Qalmo.type == "ORACLE") {
    values = {{"ServerName", sServerName}, {"DSN", sDsn}, {"UserId", sUserId}};
  } else if (g_Qalmo.type == "MSSQLODBC") {
    values = {{"Server", sServer}, {"Database", sDatabase}};
  } else {
    return;
  }
  // The writer refuses a data source name that could break its section header and keeps
  // line breaks out of the values, so the settings file cannot add entries of its own.
  WriteOdbcDataSource(g_Qalmo.host, values);
}

int SerialOffsetFor(int iSerialType) {
  switch (iSerialType) {
    case 0: return 2;
    case 1: return 5;
    case 4: return 13;
    default: return 0;
  }
}

// Set when the file's pwhex could not be read: a rewrite then leaves pw and pwhex as they stand,
// so that the password the administrator meant is not replaced by the one used instead.
bool s_bPwHexUnreadable = false;

void ReadDbSection(const TIniFile& ini) {
  TQalmoSettings& s = g_Qalmo;
  s.lastusername = ini.ReadString("db", "lastusername", s.lastusername);
  GSetDatabaseType(ini.ReadString("db", "type", s.type));
  s.BDEPrivateDir = ini.ReadString("db", "BDEPrivateDir", s.BDEPrivateDir);
  s.user = ini.ReadString("db", "user", s.user);
  s.pw = GDecodeString(ini.ReadString("db", "pw", s.pw), GPasswordKey(), 0);
  const std::string sPwHex = ini.ReadString("db", "pwhex", "");
  s_bPwHexUnreadable = false;
  if (!sPwHex.empty()) {
    try {
      s.pw = GDecodeString(GHexToText(sPwHex), GPasswordKey(), GXorChars(s.user));
    } catch (const EConvertError& e) {
      // One mistyped value must not cost the keys after it (host, database, client).
      s_bPwHexUnreadable = true;
      GMessageBox(Cp1252("Der Schlüssel 'pwhex' im Abschnitt [db] der Konfigurationsdatei '") +
                      ResolveFileName(ini.FileName()) + "' ist ungültig (" + e.Message() +
                      Cp1252("); das Passwort wird aus 'pw' genommen. Bitte 'pwhex' "
                             "berichtigen oder löschen und das Passwort in 'pw' eintragen."),
                  0x30);
    }
  }
  s.host = ini.ReadString("db", "host", "");

  const std::string sDatabase = ini.ReadString("db", "database", "");
  const std::string sServerName = ini.ReadString("db", "servername", "");
  const std::string sDsn = ini.ReadString("db", "dsn", "");
  const std::string sUserId = ini.ReadString("db", "userid", "");
  const std::string sServer = ini.ReadString("db", "server", "");
  UpdateOdbcDataSource(sDatabase, sServerName, sDsn, sUserId, sServer);

  s.dbalias = ini.ReadString("db", "dbalias", "Orvex");
  s.mssqlserver = ini.ReadString("db", "mssqlserver", s.dbalias);
  s.dbalias = ini.ReadString("db", "dbalias", "Orvex");
  s.mssqldatabase = ini.ReadString("db", "mssqldatabase", s.dbalias);
  s.DateTimeFormat = ini.ReadString("db", "DateTimeFormat", s.DateTimeFormat);
  // Linux: which client reaches the database, and the ODBC drivers of the DSN-less forms.
  s.client = ini.ReadString("db", "client", s.client);
  s.mssqldriver = ini.ReadString("db", "mssqldriver", s.mssqldriver);
  s.oracledriver = ini.ReadString("db", "oracledriver", s.oracledriver);
}

void ReadQalmoSection(const TIniFile& ini) {
  TQalmoSettings& s = g_Qalmo;
  const char* q = "qalmo";
  s.auslpath = ini.ReadString(q, "auslpath", s.auslpath);
  s.serverx = ini.ReadInteger(q, "serverx", s.serverx);
  s.servery = ini.ReadInteger(q, "servery", s.servery);
  s.serverw = ini.ReadInteger(q, "serverw", s.serverw);
  s.serverh = ini.ReadInteger(q, "serverh", s.serverh);
  s.diagnosemodus = ini.ReadBool(q, "diagnosemodus", s.diagnosemodus);
  s.termdatenfluss = ini.ReadInteger(q, "termdatenfluss", s.termdatenfluss);
  s.nologfiles = ini.ReadBool(q, "nologfiles", s.nologfiles);
  s.picturepath = ini.ReadString(q, "picturepath", s.picturepath);
  s.tserverstate = ini.ReadInteger(q, "tserverstate", s.tserverstate);
  s.officeinterface = ini.ReadInteger(q, "officeinterface", s.officeinterface);
  s.emailsmtp = ini.ReadInteger(q, "emailsmtp", s.emailsmtp);
  s.emailport = ini.ReadInteger(q, "emailport", s.emailport);
  s.emailserver = ini.ReadString(q, "emailserver", s.emailserver);
  s.emailusername = ini.ReadString(q, "emailusername", s.emailusername);
  s.emailpassword =
      GDecodeString(ini.ReadString(q, "emailpassword", s.emailpassword), GPasswordKey(), 0);
  s.emailsendername = ini.ReadString(q, "emailsendername", s.emailsendername);
  s.emailsenderaddress = ini.ReadString(q, "emailsenderaddress", s.emailsenderaddress);
  s.serialupdated = ini.ReadBool(q, "serialupdated", s.serialupdated);
  s.serialleserbez = ini.ReadString(q, "serialleserbez", s.serialleserbez);
  s.serialcomport = ini.ReadString(q, "serialcomport", s.serialcomport);
  s.serialbaudrate = ini.ReadString(q, "serialbaudrate", s.serialbaudrate);
  s.serialparity = ini.ReadString(q, "serialparity", s.serialparity);
  s.serialbytesize = ini.ReadString(q, "serialbytesize", s.serialbytesize);
  s.serialstopbits = ini.ReadString(q, "serialstopbits", s.serialstopbits);
  s.serialtimeout = ini.ReadInteger(q, "serialtimeout", s.serialtimeout);
  s.serialtype = ini.ReadInteger(q, "serialtype", s.serialtype);
  s.serialoffset = ini.ReadInteger(q, "serialoffset", SerialOffsetFor(s.serialtype));
  s.serialbez = ini.ReadString(q, "serialbez", s.serialbez);
  s.conlanip = ini.ReadString(q, "conlanip", s.conlanip);
  s.conlanport = ini.ReadInteger(q, "conlanport", s.conlanport);
  s.fingerprintcasys = ini.ReadBool(q, "fingerprintcasys", s.fingerprintcasys);
  s.oemlabel = ini.ReadInteger(q, "oemlabel", 0);
  s.distributor = ini.ReadString(q, "distributor", DEFAULT_DISTRIBUTOR);
  s.dbservicename = ini.ReadString(q, "dbservicename", "");
  s.cacheconfig = ini.ReadBool(q, "cacheconfig", s.cacheconfig);
  s.cacheconfigdb = ini.ReadBool(q, "cacheconfigdb", s.cacheconfigdb);
}

void ReadTruckerDbSection(const TIniFile& ini) {
  TQalmoSettings& s = g_Qalmo;
  s.eurosenddir = ini.ReadString("truckerdb", "eurosenddir", s.eurosenddir);
  s.eurorecvdir = ini.ReadString("truckerdb", "eurorecvdir", s.eurorecvdir);
  s.emailtruckerdbaddress =
      ini.ReadString("truckerdb", "emailtruckerdbaddress", s.emailtruckerdbaddress);
}

void ReadSectionedFile() {
  try {
    const TIniFile ini(QALMO_INI, QALMO_INI_MODE);
    ReadDbSection(ini);
    ReadQalmoSection(ini);
    ReadTruckerDbSection(ini);
  } catch (const Exception&) {
    GMessageBox(Cp1252("Fehler beim Öffnen der Konfigurationsdatei 'Qalmo.ini'"), 0x40);
  }
}

// A file that is there but cannot be taken (no right to read it, UTF-16) is no older file to
// migrate: a file written in its place would lose the password and every key this program
// does not know. So it is left alone and start-up ends.
[[noreturn]] void RefuseSettingsFile(const TIniFile& ini) {
  const std::string sName = GetCurrentDir() + "/" + ResolveFileName(ini.FileName());
  std::string sText = Cp1252("Die Konfigurationsdatei '") + sName +
                      Cp1252("' kann nicht gelesen werden (") + ini.LoadError() + "). ";
  if (ini.LoadState() == TIniLoadState::Utf16) {
    sText += Cp1252("Bitte die Datei als ANSI-Text (Windows-1252) oder UTF-8 speichern.");
  } else if (ini.LoadErrorCode() == OS_ERROR_FOREIGN_LINK) {
    sText += Cp1252(
        "Bitte den Link durch die Datei selbst ersetzen oder das Programm als Besitzer des "
        "Links starten.");
  } else if (ini.LoadErrorCode() == OS_ERROR_NOT_REGULAR || ini.LoadErrorCode() == EFBIG) {
    sText += Cp1252(
        "Bitte an ihrer Stelle die Konfigurationsdatei als gewöhnliche Textdatei "
        "ablegen.");
  } else {
    sText +=
        Cp1252("Bitte dem Benutzer dieses Programms Lese- und Schreibrecht auf die Datei geben.");
  }
  sText += Cp1252(" Die Datei bleibt unverändert; das Programm wird beendet.");
  GMessageBox(sText, 0x10);
  throw EInOutError(sText);
}

void WriteSettings(TIniFile& ini) {
  const TQalmoSettings& s = g_Qalmo;
  CIniUpdate update(ini);
  if (!ini.SectionExists("db") && !ini.Text().empty()) {
    // Still the older file (no [db]): replaced only after the migration has kept a copy of
    // it; otherwise its values would be gone.
    if (!GLegacyFileKept()) return;
    ini.Clear();
  }
  ini.WriteString("db", "lastusername", s.lastusername);
  ini.WriteString("db", "user", s.user);
  if (!s_bPwHexUnreadable) {
    ini.WriteString("db", "pw", "");
    ini.WriteString("db", "pwhex",
                    GTextToHex(GEncodeString(s.pw, GPasswordKey(), GXorChars(s.user))));
  }
  ini.WriteString("db", "mssqlserver", s.mssqlserver);
  ini.WriteString("db", "mssqldatabase", s.mssqldatabase);
  ini.WriteString("db", "host", s.host);
  ini.WriteString("db", "type", UpperCase(s.type));

  const char* q = "qalmo";
  ini.WriteString(q, "auslpath", s.auslpath);
  ini.WriteInteger(q, "serverx", s.serverx);
  ini.WriteInteger(q, "servery", s.servery);
  ini.WriteInteger(q, "serverw", s.serverw);
  ini.WriteInteger(q, "serverh", s.serverh);
  ini.WriteBool(q, "diagnosemodus", s.diagnosemodus);
  ini.WriteInteger(q, "termdatenfluss", s.termdatenfluss);
  ini.WriteBool(q, "nologfiles", s.nologfiles);
  ini.WriteString(q, "picturepath", s.picturepath);
  ini.WriteInteger(q, "tserverstate", s.tserverstate);
  ini.WriteString(q, "officeinterface", IntToStr(s.officeinterface));
  ini.WriteInteger(q, "emailsmtp", s.emailsmtp);
  ini.WriteInteger(q, "emailport", s.emailport);
  ini.WriteString(q, "emailserver", s.emailserver);
  ini.WriteString(q, "emailusername", s.emailusername);
  ini.WriteString(q, "emailpassword",
                  "\"" + GEncodeString(s.emailpassword, GPasswordKey(), 0) + "\"");
  ini.WriteString(q, "emailsendername", s.emailsendername);
  ini.WriteString(q, "emailsenderaddress", s.emailsenderaddress);
  ini.WriteBool(q, "serialupdated", s.serialupdated);
  ini.WriteString(q, "conlanip", s.conlanip);
  ini.WriteInteger(q, "conlanport", s.conlanport);

  ini.WriteString("truckerdb", "eurosenddir", s.eurosenddir);
  ini.WriteString("truckerdb", "eurorecvdir", s.eurorecvdir);
  ini.WriteString("truckerdb", "emailtruckerdbaddress", s.emailtruckerdbaddress);
  update.Commit();
}

}  // namespace

void GUseEmbeddedDatabase(const std::string& sFile) {
  g_Qalmo.client = "sqlite";
  g_Qalmo.mssqldatabase = sFile;
  GSetDatabaseType("MSSQL");
}

void GLoadSettings() {
  AssignDefaults();
  s_bPwHexUnreadable = false;
  // A rewrite that was killed leaves its temporary file, possibly large, behind.
  RemoveStaleTempFiles(QALMO_INI);
  bool bSectioned = false;
  {
    const TIniFile ini(QALMO_INI, QALMO_INI_MODE);
    if (!ini.LoadError().empty()) RefuseSettingsFile(ini);
    // Section names count without regard to case, as everywhere else in the file.
    bSectioned = ini.SectionExists("db");
  }
  try {
    if (bSectioned) {
      ReadSectionedFile();
    } else {
      GMigrateLegacySettings();
    }
  } catch (const Exception&) {
    GMessageBox(Cp1252("Fehler beim Öffnen der Qalmo.ini"), 0x40);
  }
  GCheckSettings();
}

void GCheckSettings() {
  bool bAsked = false;
  if (g_Qalmo.type.empty()) {
    const std::string sAnswer = GInputText(
        Cp1252("Bitte den Datenbanktyp eingeben: MSSQL für Microsoft SQL-Server oder ORACLE "
               "für Oracle"),
        "MSSQL", "");
    GSetDatabaseType(sAnswer);
    const std::string& t = g_Qalmo.type;
    if (t != "ORACLE" && t != "MSSQLODBC" && t != "MSSQL" && t != "MSSQLDBX") {
      // The original asked the application to terminate here; a program without a message
      // loop carries on, and so does this one.
      GMessageBox(Cp1252("Unbekannter Datenbanktyp, Programm kann nicht gestartet werden!"), 0x40);
    }
    bAsked = true;
  }
  if ((iConfDatabaseType == 2 || iConfDatabaseType == 1) && g_Qalmo.host.empty()) {
    g_Qalmo.host = GInputText(Cp1252("Bitte den Datenbankhost bzw. die Oracle-SID eingeben:"),
                              "Servername:C:\\Programme\\QRN-Qalmo\\Database\\wks_pz.fdb", "");
    bAsked = true;
  }
  if (bAsked) GSaveSettings();
}

void GSaveSettings() {
  if (!g_sStartDir.empty()) {
    std::error_code ec;
    std::filesystem::current_path(g_sStartDir, ec);  // stays where it is when that fails
  }
  GCheckSettings();
  try {
    TIniFile ini(QALMO_INI, QALMO_INI_MODE);
    WriteSettings(ini);
  } catch (const Exception&) {
    GMessageBox(Cp1252("Fehler beim Schreiben der Konfigurationsdatei 'Qalmo.ini'"), 0x40);
  }
}
