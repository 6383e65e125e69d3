#include "db/DbConnect.h"

#include "common/Globals.h"
#include "db/ClientParams.h"
#include "db/DataModules.h"
#include "db/DbMessages.h"
#include "db/DbSeams.h"
#include "db/DriverTable.h"
#include "db/ProcessEnd.h"
#include "db/SqlConnection.h"
#include "log/SysLog.h"
#include "platform/errors/Errors.h"
#include "platform/sys/Files.h"
#include "platform/sys/Terminal.h"
#include "platform/text/Text.h"

std::function<void(const std::string&)> g_pfnDbShowException;

namespace {

std::string ExceptionText(const Exception& e) {
  return std::string("Exception ") + e.ClassName() + ", " + e.Message();
}

void ApplyDriverSettings(TSQLConnection& connection, const TDriverSettings& settings) {
  if (settings.bSetConnectionName) connection.ConnectionName = settings.sConnectionName;
  connection.DriverName = settings.sDriverName;
  connection.GetDriverFunc = settings.sGetDriverFunc;
  connection.LibraryName = settings.sLibraryName;
  connection.VendorLib = settings.sVendorLib;
  connection.Params.Clear();
  for (const std::string& sLine : settings.aParams) connection.Params.Add(sLine);
}

std::string ConnectedStatusText(int iDbType, const std::string& sHost) {
  switch (iDbType) {
    case 1: return "Datenbank verbunden, dbExpress-Treiber, Oracle (CoreLab), Database:" + sHost;
    case 2: return "Datenbank verbunden, dbExpress-Treiber, MSSQL OpenOdbc, Database:" + sHost;
    default:
      return "Datenbank verbunden, dbExpress-Treiber, MSSQL (CoreLab), HostName:" +
             g_Qalmo.mssqlserver + " Database:" + g_Qalmo.mssqldatabase;
  }
}

// Chosen by the server the driver reports, not by the configured type: a data source of type
// MSSQLODBC may lead to PostgreSQL or SQLite, which refuse SQL Server's statements (and
// need none: every date-time literal of the system is ISO text).
std::vector<std::string> SessionStatements(const TSQLConnection& connection) {
  if (connection.ServerKind() == TSqlServerKind::Oracle)
    return {"alter session set NLS_DATE_FORMAT='DD.MM.YYYY HH24:MI:SS'",
            "alter session set NLS_NUMERIC_CHARACTERS='.,'"};
  if (connection.SpeaksSqlServerSession()) return {"set language german", "set dateformat dmy"};
  return {};
}

void ShowException(const std::string& sText) {
  if (g_pfnDbShowException) {
    g_pfnDbShowException(sText);
    return;
  }
  WriteStderr(sText + "\n");
}

// The program is ending anyway: a log that cannot be written (or a symbolic link another user
// planted under its name, which AppendToFile refuses) must not stop that.
void AppendTerminateLog(const std::string& sText) {
  try {
    AppendToFile(GTerminateLogName(), sText);
  } catch (const Exception&) {}
}

}  // namespace

std::string GTerminateLogName() {
  std::string sDir = g_sStartDir;
  if (!sDir.empty() && sDir.back() != '/') sDir += '/';
  return sDir + g_sProgramTitle + "Terminate.log";
}

bool GDbConnect(TSQLConnection* pConnection, int iDbType, const std::string& sHost,
                const std::string& sUser, const std::string& sPassword, bool bShowErrors,
                bool bNoSessionSetup, const std::string& sOdbcVendorLib) {
  if (!pConnection) return false;
  pConnection->Close();

  const TDriverValues values{
      sHost, sUser, sPassword, g_Qalmo.mssqlserver, g_Qalmo.mssqldatabase, sOdbcVendorLib};
  TDriverSettings settings;
  if (!GDriverSettings(iDbType, values, settings)) {
    if (bShowErrors)
      GDbMessage(Cp1252("Datenbanktyp im Ini-File nicht bekannt oder nicht vorhanden in "
                        "GDbConnect, DB-Connect fehlgeschlagen (Interbase/Firebird werden nicht "
                        "mehr unterstützt)!"),
                 MB_DBNOTICE);
    return false;
  }
  ApplyDriverSettings(*pConnection, settings);
  pConnection->ClientParams = GClientParams(iDbType, sHost, sUser, sPassword);
  pConnection->LoginPrompt = false;

  try {
    pConnection->Open();
  } catch (const Exception& e) {
    const std::string sText =
        ExceptionText(e) + " in GDbConnect, DB-Connect fehlgeschlagen,  Host: " + sHost +
        " Username: " + sUser + " Mssql-Server/Instanz: " + g_Qalmo.mssqlserver +
        " Mssql-Datenbank: " + g_Qalmo.mssqldatabase;
    if (bShowErrors) GDbMessage(sText, MB_DBNOTICE);
    GStatusText(sText);
    pConnection->Close();
    return false;
  }
  GStatusText(ConnectedStatusText(iDbType, sHost));

  if (!bNoSessionSetup) {
    try {
      for (const std::string& sStatement : SessionStatements(*pConnection))
        pConnection->ExecuteDirect(sStatement);
    } catch (const Exception& e) {
      if (bShowErrors)
        GDbMessage(ExceptionText(e) + " in GDbConnect, DB-Connect fehlgeschlagen", MB_DBNOTICE);
      return false;
    }
  }
  return true;
}

bool GDbConnect(bool bShowErrors) {
  if (!QalmoDS) return false;
  return GDbConnect(&QalmoDS->m_dbExpressQalmo, iConfDatabaseType, g_Qalmo.host, g_Qalmo.user,
                    g_Qalmo.pw, bShowErrors, false, "ODBC32.DLL");
}

bool GDbConnected() { return QalmoDS && QalmoDS->m_dbExpressQalmo.Connected(); }

bool GDbSpeaksSqlServer() { return QalmoDS && QalmoDS->m_dbExpressQalmo.SpeaksSqlServerSession(); }

bool GDbConnectCheck() {
  if (g_bDbConnectionLost || g_bTerminating) return false;

  // The check query lives in GlobalDS; it is bound to the connection here, since GlobalDS is
  // created before QalmoDS owns one.
  TSQLQuery queryWithoutModule;
  TSQLQuery* pQuery = GlobalDS ? &GlobalDS->m_qExceptionTestDbx : &queryWithoutModule;
  pQuery->SQLConnection = QalmoDS ? &QalmoDS->m_dbExpressQalmo : nullptr;
  try {
    pQuery->Close();
    pQuery->SetSqlText("");
    pQuery->SetSqlText("select DUMMY from DUAL");
    pQuery->Open();
    pQuery->Close();
    return true;
  } catch (const Exception& e) {
    pQuery->Close();
    g_bDbConnectionLost = true;
    const std::string sText = ExceptionText(e) + ", in GDbConnectCheck, Host: " + g_Qalmo.host +
                              " Username: " + g_Qalmo.user +
                              " DB-Connect fehlgeschlagen. Das Programm wird beendet!";
    if (g_bUnattended) {
      GDbMessage(sText, MB_DBNOALARM);
    } else {
      ShowException(sText);
      AppendTerminateLog(sText);
    }
  }
  g_bTerminating = true;
  GDbEndProcess(DB_EXIT_CODE_LOST);
}
