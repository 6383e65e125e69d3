#pragma once
// Process-wide values that several subsystems read. Each keeps the name the rest of the system
// knows it by; they are plain variables, set by start-up and read everywhere (single thread).

#include <string>

// Database type derived from qalmo.ini's `type`: 1 Oracle, 2 SQL Server through an ODBC data
// source, 0 SQL Server through its native driver. 0 when the process starts.
extern int iConfDatabaseType;

extern std::string g_sStartDir;  // start directory; no trailing '/' except for the root
extern std::string g_sComputerName;
extern bool g_bDbConnectionLost;  // set by the connection check; silences messages
extern bool g_bTerminating;       // set just before the program ends itself
extern bool g_bUnattended;        // no user present (never set by the console)
extern double g_dCurrentBnr;      // number of the logged-in user, 0 in the console
extern std::string g_sCurrentUser;
extern std::string g_sCurrentPassword;
extern std::string g_sProgramTitle;
extern std::string g_sDbName;  // SQL Server database name

// The values of qalmo.ini, one member per key, named after the key. Defaults are those a
// setting has before the file is read; config/Settings fills them.
struct TQalmoSettings {
  // [db]
  std::string lastusername;
  std::string type;
  std::string BDEPrivateDir;
  std::string user = "SYSDBA";
  std::string pw;  // decoded password
  std::string host;
  std::string dbalias = "Orvex";
  std::string mssqlserver;
  std::string mssqldatabase;
  std::string DateTimeFormat;
  // New on Linux: which client reaches the database ("odbc" or "sqlite") and the ODBC driver
  // names used for the DSN-less connections.
  std::string client = "odbc";
  std::string mssqldriver = "FreeTDS";
  std::string oracledriver = "Oracle 19 ODBC driver";
  // [qalmo]
  std::string auslpath;
  int serverx = 0, servery = 0, serverw = 0, serverh = 0;
  bool diagnosemodus = false;
  int termdatenfluss = 0;
  bool nologfiles = false;
  std::string picturepath = "Pictures/";
  int tserverstate = 0;
  int officeinterface = 1;
  int emailsmtp = 0;
  int emailport = 25;
  std::string emailserver;
  std::string emailusername;
  std::string emailpassword;
  std::string emailsendername = "Velqor/Access";
  std::string emailsenderaddress = "zeiterfassung@localhost";
  bool serialupdated = false;
  std::string serialleserbez;
  std::string serialcomport = "COM2";
  std::string serialbaudrate = "9600";
  std::string serialparity = "EVEN";
  std::string serialbytesize = "7";
  std::string serialstopbits = "1";
  int serialtimeout = 8;
  int serialtype = -1;
  int serialoffset = 0;
  std::string serialbez;
  std::string conlanip;
  int conlanport = 0;
  bool fingerprintcasys = false;
  int oemlabel = 0;
  std::string distributor;
  std::string dbservicename;
  bool cacheconfig = false;
  bool cacheconfigdb = true;
  // [truckerdb]
  std::string eurosenddir = "C:\\raruz\\euro\\send\\";
  std::string eurorecvdir = "C:\\raruz\\euro\\receive\\";
  std::string emailtruckerdbaddress;
  // not a key: the documents path, set when the file is read
  std::string documentspath = "Documents/";
};
extern TQalmoSettings g_Qalmo;
