#pragma once
// The one database connection of the process: GDbConnect configures and opens
// QalmoDS->m_dbExpressQalmo for the database type of the settings and sets up the session;
// GDbConnectCheck is the check the query layer runs after a failed database call, and ends
// the program (exit code 2, "Terminate.log") when the database is gone.
//
// Texts (Windows-1252) and the process-wide settings come from common/Globals.h. Main thread;
// no lock of its own (the query layer calls the check while it holds g_csSql).

#include <string>

class TSQLConnection;

// Full form. Closes an open connection, sets the driver table's properties and parameter
// lines for iDbType (0 MSSQL, 1 ORACLE, 2 MSSQLODBC), points the client at the database
// (db/ClientParams.h) and opens it; unless bNoSessionSetup, runs the session statements of
// the server the driver reports ("alter session set NLS_..." when it is Oracle, "set language
// german" and "set dateformat dmy" when it takes SQL Server's, none for any other server).
// The SQL Server host and database always come from g_Qalmo.mssqlserver and
// g_Qalmo.mssqldatabase.
// Returns true when the connection is open and the session set up. On an unknown type the
// connection stays closed; on a failed open it is closed and the failure text goes to
// GStatusText; on a failed session statement it stays open. Messages only with bShowErrors.
bool GDbConnect(TSQLConnection* pConnection, int iDbType, const std::string& sHost,
                const std::string& sUser, const std::string& sPassword, bool bShowErrors,
                bool bNoSessionSetup, const std::string& sOdbcVendorLib);

// Short form: QalmoDS->m_dbExpressQalmo, iConfDatabaseType, g_Qalmo.host, g_Qalmo.user,
// g_Qalmo.pw, no bNoSessionSetup, vendor library "ODBC32.DLL". False without QalmoDS.
bool GDbConnect(bool bShowErrors);

// Whether the program's database connection (QalmoDS) is open.
bool GDbConnected();

// Whether the connected database takes SQL Server's session statements and answers DB_NAME()
// (SQL Server, or the embedded client, which speaks its dialect); false when not connected.
bool GDbSpeaksSqlServer();

// false at once when g_bDbConnectionLost or g_bTerminating is set. Otherwise runs
// "select DUMMY from DUAL" on GlobalDS->m_qExceptionTestDbx and returns true when it
// succeeds. When it fails: sets g_bDbConnectionLost, reports the failure (unattended: a
// message with MSG_NOALARM; otherwise g_pfnDbShowException (db/DbSeams.h) and the text appended, without a
// line end, to g_sStartDir/g_sProgramTitle + "Terminate.log" — in the current directory while
// g_sStartDir is empty), sets g_bTerminating and ends the process with exit code 2
// (GDbEndProcess, db/ProcessEnd.h); it does not return then.
bool GDbConnectCheck();

// The full path of "Terminate.log" as GDbConnectCheck writes it.
std::string GTerminateLogName();
