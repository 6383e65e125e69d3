// The older settings files and their migration to the sectioned qalmo.ini.

#include "config/SettingsMigration.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>

#include "common/Globals.h"
#include "common/Host.h"
#include "config/Settings.h"
#include "log/MessageBox.h"
#include "platform/errors/Errors.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Files.h"
#include "platform/sys/OsError.h"
#include "platform/text/Text.h"

namespace {

struct TFileCloser {
  void operator()(std::FILE* p) const { std::fclose(p); }
};

// Line numbers of the older file (counted from 1).
enum : int {
  LINE_LASTUSERNAME = 3,
  LINE_USER = 4,
  LINE_PASSWORD = 5,
  LINE_AUSLPATH = 7,
  LINE_SERVERX = 12,
  LINE_SERVERY = 13,
  LINE_DIAGNOSEMODUS = 21,
  LINE_PICTUREPATH = 23,
  LINE_TSERVERSTATE = 25,
  LINE_SERIALCOMPORT = 33,
  LINE_SERIALBAUDRATE = 34,
  LINE_SERIALPARITY = 35,
  LINE_SERIALBYTESIZE = 36,
  LINE_SERIALSTOPBITS = 37,
  LINE_SERIALTIMEOUT = 38,
  LINE_SERIALTYPE = 39
};
constexpr int LEGACY_SERIALTIMEOUT_MAX = 30;

// The [db] keys an older program kept in wserver.ini or qalmodb.ini; the password as it
// stands there.
void ReadOldDbFile(const std::string& sFileName) {
  const TIniFile ini(sFileName);
  TQalmoSettings& s = g_Qalmo;
  s.lastusername = ini.ReadString("db", "lastusername", s.lastusername);
  GSetDatabaseType(ini.ReadString("db", "type", s.type));
  s.BDEPrivateDir = ini.ReadString("db", "BDEPrivateDir", s.BDEPrivateDir);
  s.user = ini.ReadString("db", "user", s.user);
  s.pw = ini.ReadString("db", "pw", s.pw);
  s.host = ini.ReadString("db", "host", s.host);
}

}  // namespace

std::string GKeepFormerFile(const std::string& sName, bool bCopy) {
  constexpr int MAX_KEPT = 100;
  for (int i = 1; i <= MAX_KEPT; ++i) {
    const std::string sKept = sName + QALMO_KEPT_SUFFIX + (i == 1 ? std::string() : IntToStr(i));
    if (bCopy ? CopyFile(sName, sKept, true) : MoveFileNoReplace(sName, sKept)) return sKept;
    if (errno != EEXIST) return "";
  }
  errno = EEXIST;
  return "";
}

void GReadLegacyLines(std::FILE* pFile) {
  TQalmoSettings& s = g_Qalmo;
  std::string sLine;
  for (int iLine = 1; iLine <= LINE_SERIALTYPE; ++iLine) {
    const int iLength = GReadLine(pFile, sLine);
    // serverx and servery are taken for anything but an empty line, so the end of the file
    // gives 0; every other value only from a line with characters.
    if (iLine == LINE_SERVERX || iLine == LINE_SERVERY) {
      if (iLength != 0) (iLine == LINE_SERVERX ? s.serverx : s.servery) = LeadingInt(sLine);
      continue;
    }
    if (iLength < 1) continue;
    switch (iLine) {
      case LINE_LASTUSERNAME: s.lastusername = sLine; break;
      case LINE_USER: s.user = sLine; break;
      case LINE_PASSWORD: s.pw = sLine; break;
      case LINE_AUSLPATH: s.auslpath = sLine; break;
      case LINE_DIAGNOSEMODUS: s.diagnosemodus = LeadingInt(sLine) != 0; break;
      case LINE_PICTUREPATH: s.picturepath = sLine; break;
      case LINE_TSERVERSTATE: s.tserverstate = LeadingInt(sLine); break;
      case LINE_SERIALCOMPORT: s.serialcomport = sLine; break;
      case LINE_SERIALBAUDRATE: s.serialbaudrate = sLine; break;
      case LINE_SERIALPARITY: s.serialparity = sLine; break;
      case LINE_SERIALBYTESIZE: s.serialbytesize = sLine; break;
      case LINE_SERIALSTOPBITS: s.serialstopbits = sLine; break;
      case LINE_SERIALTIMEOUT:
        s.serialtimeout = std::min(LeadingInt(sLine), LEGACY_SERIALTIMEOUT_MAX);
        break;
      case LINE_SERIALTYPE: s.serialtype = LeadingInt(sLine); break;
      default: break;  // lines the older programs used for other things
    }
  }
}

namespace {

// Set once this process has kept a copy of the older file that qalmo.ini still is.
bool s_bLegacyKept = false;

}  // namespace

bool GLegacyFileKept() { return s_bLegacyKept; }

void GMigrateLegacySettings() {
  s_bLegacyKept = false;
  const std::string sLegacy = ResolveFileName(QALMO_INI);
  if (std::unique_ptr<std::FILE, TFileCloser> pFile{OpenFileForReading(sLegacy)}) {
    GReadLegacyLines(pFile.get());
    pFile.reset();
    // The new file takes only the values of known lines; whatever else the old one held (or
    // a file that was no settings file at all) stays in the kept copy. A copy, not a rename:
    // until the new file has replaced it, qalmo.ini stays the old file, so a run that dies in
    // between finds it and migrates again; and a link stays a link, its target rewritten.
    if (GKeepFormerFile(sLegacy, true).empty()) {
      GMessageBox(Cp1252("Die alte Konfigurationsdatei '") + sLegacy +
                      Cp1252("' kann nicht als Sicherung kopiert werden (") + LastOsErrorText() +
                      Cp1252("); sie wird daher nicht ersetzt. Bitte Schreibrecht auf das "
                             "Verzeichnis geben oder alte Sicherungen (") +
                      sLegacy + QALMO_KEPT_SUFFIX + "*) entfernen.",
                  0x30);
      return;
    }
    s_bLegacyKept = true;
  }
  try {
    ReadOldDbFile(QALMO_WSERVER_INI);
  } catch (const Exception&) {
    // an unreadable old file only means there is nothing to take over
  }
  bool bDbFile = false;
  try {
    ReadOldDbFile(QALMO_DB_INI);
    bDbFile = FileExists(QALMO_DB_INI);
  } catch (const Exception&) {}
  GSaveSettings();
  // Kept (renamed away) only once its values stand in the new file, so that a run that fails
  // before takes them again.
  if (bDbFile && TIniFile(QALMO_INI).SectionExists("db"))
    GKeepFormerFile(ResolveFileName(QALMO_DB_INI));
}
