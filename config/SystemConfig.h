#pragma once
// The system configuration catalogue: the system-wide settings that administrators keep in
// CONFIG (and one in CONFIGADMIN), read once at start-up by GReadSystemConfig, converted by a
// fixed rule each and held in g_SysConfig, one member per key, named after the key. Two more
// results live elsewhere: the documents path (g_Qalmo.documentspath, from PIDOCPATH) and the
// settings flag g_Qalmo.fingerprintcasys (from FINGERPRINTCASYS); the database type text and
// iConfDatabaseType are normalised, and g_sDbName is read on SQL Server.
//
// Conversion rules (the text read with GConfigRead, user 0, today):
//   T  the text unchanged                     I  the leading integer, 0 without digits
//   F1 true exactly for "1"                    F0 false exactly for "0"
//   D  a date and time, or a time alone ("02:00" is that time on day 0), with the process's
//      formats; a text that is no date-time ends the reading in the fallback
// Main thread; values unchanged after start-up.

#include <string>
#include <string_view>

#include "platform/dataset/Variant.h"
#include "platform/datetime/DateTime.h"

struct TSysConfig {
  std::string ORACLEINDEXTABLESPACE = "INDX";
  bool NOSERVICEPASSWORD = false;
  // times
  TDateTime STARTSYS1TIME = 0, STARTSYS2TIME = 0;
  TDateTime STARTSYS1NEXT = 0, STARTSYS2NEXT = 0;  // next start: today or tomorrow + time
  TDateTime LESERPTIME = 0;
  int MODEMANBTIME = 0;
  TDateTime MODEMTIME1 = 0, MODEMTIME2 = 0, MODEMTIME3 = 0, MODEMTIME4 = 0;
  TDateTime DBDOWNVON = 0, DBDOWNBIS = 0, TAGWECHSEL = 0;
  std::string AUSLFILENAME, NAME1, NAME2;
  // directory server; the key NOLDAP is kept inverted: true when the server may be used
  bool LDAPALLOWED = false;
  bool LDAPWITHUSER = false;
  std::string LDAPSERVER, LDAPUSERNAME;
  std::string LDAPPASSWORD;  // decoded
  int LDAPSERVERPORT = 0;
  std::string LDAPDISTINGUISHEDNAME;
  std::string BUCHGENEBENE1BEZ, BUCHGENEBENE2BEZ, BUCHGENEBENE3BEZ, BUCHGENEBENE4BEZ;
  // badge layout
  int SYSS = 0, SYSL = 0, AUSWS = 0, AUSWL = 0, VERSS = 0, VERSL = 0, DINS = 0, SYSNR = 0;
  int FFSYSS = 0, FFSYSL = 0, FFAUSWS = 0, FFAUSWL = 0, FFVERSS = 0, FFVERSL = 0, FFSYSNR = 0;
  int STAMMLESEFILTER = 0;
  bool PRIMIONNOFILTER = false, STAMMAUSWCODESUCHELF = false;
  int FPQUALIMAX = 0, FPQUALIMIN = 0;
  bool PEPAZMNRFIXED = false, PEPNOBEREITSCHAFT = false, PEPNOPAST = false;
  int PEPQUALIANZEIGE = 0;
  std::string PIDOCPATH;
  int BWDATENFRIST = 0;
  bool BWDELETEFRIST = false, PIDOCRECHT = false, PIDOCDIR = false;
  int PROBEZEIT = 0, ASPUSERFRIST = 0;
  double EDITTAGE = 0;
  int BACKUPMODE = 0;
  std::string BACKUPPATH1, BACKUPPATH2, BACKUPPATH3, BATCHFILE1, BATCHFILE2;
  std::string KEYVI3PATH, KABAWRAPPERPATH, KABAXMLPATH;
  int KABAALARMSPERRE = 0, UZSTATIONID = 0, UZTRANSPONDERTYPE = 0, UZAUSWSTART = 0;
  TDateTime JAHRESARBZBEGINN = 0;
  int JAHRESARBZ = 0;
  bool SYSTRAY = false, ENCRYPT = false, ZKLESERPNICHTANZEIGEN = false,
       ZKLESERPNICHTSPEICHERN = false, ZKONOFFLINENICHTSPEICHERN = false, ZKSPERRE = false,
       ZKDELETEZEITZONEN = false, ZKZONENTESTEN = false, ZKZONENPARAM = false, SYSNOSALDO = false;
  int DEFAULTBEEP = 0;
  bool TERMMESSAGEQUICK = false, TERMMESSAGEBLOCK = false, TERMUPLOADIMMEDIATE = false,
       TELTERMTTS = false, TELTERMFIRMA = false, NOEMAIL = false, NOZEITZONE = false,
       NOALLTNR = false, NOFEIERTAGE = false, PEBUCHSUB = false, PEKEINEOHNEZUORDNUNG = false,
       PRIMIONKOSTPRJ = false, PASSBILDNODATUM = false, NOLTNR = false, AUTOCREATEFZUU = false,
       NODELETEFZUU = false, SCHICHTVORTAGVORRANG = false, TERMINFOAKTSCHICHT = false,
       ZKAUSWLOADACTUAL = false;
  bool BWKNICHTAUSBUCHEN = false;
  int ZKDELETETAGE = 0, ZEDELETETAGE = 0, MAXNRUPLOADS = 0, TERMTIMEINTERVAL = 0;
  TDateTime BACKUPDATUMVON = 0, BACKUPDATUMBIS = 0;
  int PASSWORDLENGTH = 0;
  bool PASSWORDNOTNAME = false;
  int PASSWORDMINDIFFCHARS = 0;
  bool PASSWORDMUSTCHARS = false, PASSWORDMUSTCASE = false, PASSWORDMUSTDIGITS = false,
       PASSWORDMUSTADDCHARS = false;
  int PASSWORDNOTRIVIALCHARSLENGTH = 0;
  bool PASSWORDNORECYCLE = false;
  std::string PASSWORDAUTOSTART;
  int PASSWORDNRFAULTS = 0, PASSWORDNRFAULTSTOTAL = 0, WCTIMEOUT = 0;
};
extern TSysConfig g_SysConfig;

// Reads the whole catalogue in its order; creates g_pTermLeseFilter (terminal/
// TermLeseFilter.h) with bLoad = bLoadFilter; validates STAMMLESEFILTER against
// PZTERMLESEFILTER (and stores the smallest filter number when it is invalid). When anything
// fails it reports "Fehler beim Öffnen der Konfiguration", asks whether the database is Oracle
// and sets the built-in values. Ends, in every case, with GReadKontoArten.
// Needs QalmoDS and SysTermUtilsDS and an open connection.
void GReadSystemConfig(bool bLoadFilter);

// A catalogue value by its key's name (case-insensitive): text, integer, flag, floating-point
// or date-time; NOLDAP answers the inverted flag it is kept as (LDAPALLOWED), FINGERPRINTCASYS
// g_Qalmo.fingerprintcasys, STARTSYS1NEXT/STARTSYS2NEXT the next start times. A null value
// for a name that is no key of the catalogue.
TVariant GSysConfigValue(std::string_view sKey);
