#include "db/ClientParams.h"

#include "common/Globals.h"
#include "platform/text/Text.h"

std::string GOdbcConnectValue(const std::string& sValue) {
  const bool bPlain = sValue.find_first_of(";{}=") == std::string::npos &&
                      (sValue.empty() || (sValue.front() != ' ' && sValue.back() != ' '));
  if (bPlain) return sValue;
  std::string sResult = "{";
  for (char c : sValue) {
    sResult += c;
    if (c == '}') sResult += '}';
  }
  return sResult + "}";
}

namespace {

std::string Attribute(const char* pszName, const std::string& sValue) {
  return std::string(pszName) + "=" + GOdbcConnectValue(sValue) + ";";
}

}  // namespace

TSqlConnectParams GClientParams(int iDbType, const std::string& sHost, const std::string& sUser,
                                const std::string& sPassword) {
  TSqlConnectParams params;
  params.sUser = sUser;
  params.sPassword = sPassword;
  params.iLoginTimeoutSeconds = DB_LOGIN_TIMEOUT_SECONDS;
  if (SameText(g_Qalmo.client, "sqlite")) {
    params.sClient = "sqlite";
    params.sDatabaseFile = g_Qalmo.mssqldatabase;
    return params;
  }
  params.sClient = "odbc";
  switch (iDbType) {
    case 2: params.sDataSource = sHost; break;
    case 0:
      params.sConnectionString =
          Attribute("Driver", g_Qalmo.mssqldriver) + Attribute("Server", g_Qalmo.mssqlserver) +
          Attribute("Database", g_Qalmo.mssqldatabase) + Attribute("UID", sUser) +
          Attribute("PWD", sPassword) + "TDS_Version=7.4;";
      break;
    case 1:
      params.sConnectionString = Attribute("Driver", g_Qalmo.oracledriver) +
                                 Attribute("DBQ", sHost) + Attribute("UID", sUser) +
                                 Attribute("PWD", sPassword);
      break;
    default: break;
  }
  return params;
}
