#include "platform/sqlclient/odbc/OdbcConnection.h"

#include <sqlext.h>

#include <clocale>
#include <cstdint>
#include <cstring>

#include "platform/errors/Errors.h"
#include "platform/sqlclient/ClientSupport.h"
#include "platform/sqlclient/NamedParams.h"
#include "platform/sqlclient/odbc/OdbcError.h"
#include "platform/sqlclient/odbc/OdbcResult.h"
#include "platform/sqlclient/odbc/OdbcTypes.h"
#include "platform/text/Text.h"

namespace {

constexpr int DEFAULT_LOGIN_TIMEOUT_SECONDS = 15;

std::u16string Wide(const std::string& s1252) { return ToUtf16(s1252); }
SQLWCHAR* WidePtr(std::u16string& s) { return reinterpret_cast<SQLWCHAR*>(s.data()); }

// True when the connection string names the attribute already (names are case-insensitive).
bool HasAttribute(const std::string& sConnect, const char* pName) {
  const std::string sUpper = UpperCase(sConnect), sWanted = UpperCase(pName);
  size_t iStart = 0;
  while (iStart < sUpper.size()) {
    size_t iEnd = sUpper.find(';', iStart);
    if (iEnd == std::string::npos) iEnd = sUpper.size();
    const std::string sPair = sUpper.substr(iStart, iEnd - iStart);
    const size_t iEqual = sPair.find('=');
    if (iEqual != std::string::npos && Trim(sPair.substr(0, iEqual)) == sWanted) return true;
    // A braced value may hold ';': skip to its closing brace.
    const size_t iBrace = sPair.find('{');
    if (iBrace != std::string::npos && iBrace > iEqual) {
      const size_t iClose = sUpper.find('}', iStart + iBrace);
      iEnd = iClose == std::string::npos ? sUpper.size() : sUpper.find(';', iClose);
      if (iEnd == std::string::npos) iEnd = sUpper.size();
    }
    iStart = iEnd + 1;
  }
  return false;
}

// For a driver without wide entry points (Debian's SQLite ODBC driver) the driver manager
// converts our UTF-16 through the process locale's character set; in the default "C" locale
// every character above 127 is lost. Such programs get a UTF-8 character type once, before
// the first connection; a program that chose a UTF-8 locale itself keeps it.
void EnsureUtf8CharacterType() {
  const char* pCurrent = std::setlocale(LC_CTYPE, nullptr);
  if (pCurrent && (std::strstr(pCurrent, "UTF-8") || std::strstr(pCurrent, "utf8"))) return;
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "C.utf8");
}

}  // namespace

std::string OdbcAttributeValue(const std::string& sValue) {
  if (sValue.find_first_of(";{}=") == std::string::npos && Trim(sValue) == sValue) return sValue;
  std::string sBraced = "{";
  for (char c : sValue) {
    sBraced += c;
    if (c == '}') sBraced += '}';
  }
  return sBraced + "}";
}

TOdbcConnection::TOdbcConnection(const TSqlConnectParams& params) {
  EnsureUtf8CharacterType();
  SQLHANDLE hEnv = SQL_NULL_HANDLE;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &hEnv)))
    throw EDatabaseError("The ODBC driver manager could not be initialised; is unixODBC installed?",
                         0, "HY001");
  m_Env = TOdbcHandle(SQL_HANDLE_ENV, hEnv);
  OdbcCheck(
      SQLSetEnvAttr(hEnv, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0),
      SQL_HANDLE_ENV, hEnv, "set-up of ODBC 3");
  SQLHANDLE hDbc = SQL_NULL_HANDLE;
  OdbcCheck(SQLAllocHandle(SQL_HANDLE_DBC, hEnv, &hDbc), SQL_HANDLE_ENV, hEnv,
            "allocation of a connection");
  m_Dbc = TOdbcHandle(SQL_HANDLE_DBC, hDbc);

  const int iTimeout =
      params.iLoginTimeoutSeconds > 0 ? params.iLoginTimeoutSeconds : DEFAULT_LOGIN_TIMEOUT_SECONDS;
  OdbcCheck(SQLSetConnectAttrW(hDbc, SQL_ATTR_LOGIN_TIMEOUT,
                               reinterpret_cast<SQLPOINTER>(static_cast<intptr_t>(iTimeout)), 0),
            SQL_HANDLE_DBC, hDbc, "set-up of the login timeout");

  SQLRETURN iRc;
  if (!params.sConnectionString.empty()) {
    std::string sConnect = params.sConnectionString;
    if (!sConnect.empty() && sConnect.back() != ';') sConnect += ';';
    if (!params.sUser.empty() && !HasAttribute(sConnect, "UID"))
      sConnect += "UID=" + OdbcAttributeValue(params.sUser) + ";";
    if (!params.sPassword.empty() && !HasAttribute(sConnect, "PWD"))
      sConnect += "PWD=" + OdbcAttributeValue(params.sPassword) + ";";
    std::u16string sWide = Wide(sConnect);
    iRc = SQLDriverConnectW(hDbc, nullptr, WidePtr(sWide), static_cast<SQLSMALLINT>(sWide.size()),
                            nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
  } else {
    std::u16string sDsn = Wide(params.sDataSource), sUser = Wide(params.sUser),
                   sPassword = Wide(params.sPassword);
    iRc = SQLConnectW(hDbc, WidePtr(sDsn), static_cast<SQLSMALLINT>(sDsn.size()), WidePtr(sUser),
                      static_cast<SQLSMALLINT>(sUser.size()), WidePtr(sPassword),
                      static_cast<SQLSMALLINT>(sPassword.size()));
  }
  if (!SQL_SUCCEEDED(iRc)) throw OdbcError(SQL_HANDLE_DBC, hDbc, iRc, "connect");
  m_bConnected = true;

  SQLWCHAR aName[128] = {};
  SQLSMALLINT iLength = 0;
  if (SQL_SUCCEEDED(SQLGetInfoW(hDbc, SQL_DBMS_NAME, aName, sizeof aName, &iLength)))
    m_sDbmsName = FromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(aName),
                                                std::min<size_t>(iLength / sizeof(SQLWCHAR), 127)));
  // psqlODBC stores a SQL_LONGVARBINARY parameter as a large object and binds its id; the
  // system's BLOB columns are bytea there.
  m_eServerKind = OdbcServerKind(m_sDbmsName);
  m_bBinaryAsVarBinary = m_eServerKind == TSqlServerKind::PostgreSql;
  // The system's transactions are read committed. A driver that offers only another level
  // keeps its own; nothing depends on more than read committed.
  SQLSetConnectAttrW(hDbc, SQL_ATTR_TXN_ISOLATION,
                     reinterpret_cast<SQLPOINTER>(SQL_TXN_READ_COMMITTED), 0);
}

TOdbcConnection::~TOdbcConnection() { Close(); }

TSqlServerKind OdbcServerKind(const std::string& sDbmsName) {
  const std::string sUpper = UpperCase(sDbmsName);
  if (sUpper.find("SQL SERVER") != std::string::npos) return TSqlServerKind::SqlServer;
  if (sUpper.rfind("ORACLE", 0) == 0) return TSqlServerKind::Oracle;
  if (sUpper.rfind("POSTGRESQL", 0) == 0) return TSqlServerKind::PostgreSql;
  if (sUpper.rfind("SQLITE", 0) == 0) return TSqlServerKind::Sqlite;
  return TSqlServerKind::Other;
}

bool TOdbcConnection::KnowsOwnerNames() const { return m_eServerKind == TSqlServerKind::SqlServer; }

void TOdbcConnection::Close() {
  if (!m_bConnected) return;
  // Disconnecting with an open transaction fails with 25000 on most drivers; roll it back.
  if (m_bInTransaction) SQLEndTran(SQL_HANDLE_DBC, m_Dbc.Get(), SQL_ROLLBACK);
  m_bInTransaction = false;
  m_SpareStatement.Reset();
  SQLDisconnect(m_Dbc.Get());
  m_bConnected = false;
}

SQLHDBC TOdbcConnection::Dbc() const {
  if (!m_bConnected)
    throw EDatabaseError("The database connection is closed; connect again before using it", 0,
                         "08003");
  return m_Dbc.Get();
}

void TOdbcConnection::Fail(SQLSMALLINT iHandleType, SQLHANDLE h, SQLRETURN iRc,
                           const std::string& sWhat) {
  EDatabaseError error = OdbcDriverError(OdbcError(iHandleType, h, iRc, sWhat), m_sDbmsName);
  if (IsOdbcConnectionLost(error.SqlState())) {
    m_bConnected = false;
    m_bInTransaction = false;
  }
  throw error;
}

TOdbcHandle TOdbcConnection::NewStatement() {
  SQLHDBC hDbc = Dbc();
  if (m_SpareStatement.Get() != nullptr) return std::move(m_SpareStatement);
  SQLHANDLE hStmt = SQL_NULL_HANDLE;
  const SQLRETURN iRc = SQLAllocHandle(SQL_HANDLE_STMT, hDbc, &hStmt);
  if (!SQL_SUCCEEDED(iRc)) Fail(SQL_HANDLE_DBC, hDbc, iRc, "allocation of a statement");
  return TOdbcHandle(SQL_HANDLE_STMT, hStmt);
}

void TOdbcConnection::KeepSpare(TOdbcHandle stmt) {
  // A handle that cannot be closed and cleared of its parameters is freed instead.
  if (!m_bConnected || m_SpareStatement.Get() != nullptr ||
      !SQL_SUCCEEDED(SQLFreeStmt(stmt.Get(), SQL_CLOSE)) ||
      !SQL_SUCCEEDED(SQLFreeStmt(stmt.Get(), SQL_RESET_PARAMS)))
    return;
  m_SpareStatement = std::move(stmt);
}

std::unique_ptr<ISqlResult> TOdbcConnection::Open(const std::string& sSql) {
  TOdbcHandle stmt = NewStatement();
  std::u16string sWide = Wide(sSql);
  const SQLRETURN iRc =
      SQLExecDirectW(stmt.Get(), WidePtr(sWide), static_cast<SQLINTEGER>(sWide.size()));
  if (!SQL_SUCCEEDED(iRc) && iRc != SQL_NO_DATA) Fail(SQL_HANDLE_STMT, stmt.Get(), iRc, "query");
  SQLSMALLINT iColumns = 0;
  if (iRc == SQL_NO_DATA || !SQL_SUCCEEDED(SQLNumResultCols(stmt.Get(), &iColumns)) ||
      iColumns == 0)
    return CreateEmptySqlResult();
  return std::make_unique<TOdbcResult>(std::move(stmt));
}

int64_t TOdbcConnection::Execute(const std::string& sSql, const std::vector<TSqlParam>& aParams) {
  TOdbcHandle stmt = NewStatement();
  const int64_t iRows = ExecuteOn(stmt.Get(), sSql, aParams);
  KeepSpare(std::move(stmt));  // a failed statement's handle is freed with its diagnostics
  return iRows;
}

int64_t TOdbcConnection::ExecuteOn(SQLHSTMT hStmt, const std::string& sSql,
                                   const std::vector<TSqlParam>& aParams) {
  SQLRETURN iRc;
  if (aParams.empty()) {
    std::u16string sWide = Wide(sSql);
    iRc = SQLExecDirectW(hStmt, WidePtr(sWide), static_cast<SQLINTEGER>(sWide.size()));
  } else {
    const TPositionalSql positional = ToPositionalParams(sSql);
    std::u16string sWide = Wide(positional.sSql);
    iRc = SQLPrepareW(hStmt, WidePtr(sWide), static_cast<SQLINTEGER>(sWide.size()));
    if (!SQL_SUCCEEDED(iRc)) Fail(SQL_HANDLE_STMT, hStmt, iRc, "preparation of a statement");
    // The buffers must stay where they are until SQLExecute has read them.
    std::vector<TOdbcParamBuffer> aBuffers;
    aBuffers.reserve(positional.aNames.size());
    for (const std::string& sName : positional.aNames) {
      const TSqlParam* pParam = nullptr;
      for (const TSqlParam& param : aParams)
        if (SameText(param.sName, sName)) pParam = &param;
      if (pParam == nullptr)
        throw EDatabaseError(
            "No value given for parameter :" + sName + "; pass it by name without the leading ':'",
            0, "07002");
      aBuffers.push_back(OdbcParamBuffer(*pParam, m_bBinaryAsVarBinary));
    }
    for (size_t i = 0; i < aBuffers.size(); ++i) {
      TOdbcParamBuffer& buffer = aBuffers[i];
      iRc =
          SQLBindParameter(hStmt, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, buffer.iCType,
                           buffer.iSqlType, buffer.iColumnSize, buffer.iDecimalDigits,
                           buffer.aData.empty() ? nullptr : buffer.aData.data(),
                           static_cast<SQLLEN>(buffer.aData.size()), &buffer.iIndicator);
      if (!SQL_SUCCEEDED(iRc)) Fail(SQL_HANDLE_STMT, hStmt, iRc, "binding of a parameter");
    }
    iRc = SQLExecute(hStmt);
  }
  if (iRc == SQL_NO_DATA) return 0;
  if (!SQL_SUCCEEDED(iRc)) Fail(SQL_HANDLE_STMT, hStmt, iRc, "statement");
  SQLLEN iRows = 0;
  if (!SQL_SUCCEEDED(SQLRowCount(hStmt, &iRows)) || iRows < 0) return 0;
  return iRows;
}

void TOdbcConnection::SetAutoCommit(bool bOn) {
  SQLHDBC hDbc = Dbc();
  const SQLRETURN iRc = SQLSetConnectAttrW(hDbc, SQL_ATTR_AUTOCOMMIT,
                                           reinterpret_cast<SQLPOINTER>(static_cast<uintptr_t>(
                                               bOn ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF)),
                                           0);
  if (!SQL_SUCCEEDED(iRc)) Fail(SQL_HANDLE_DBC, hDbc, iRc, "switch of autocommit");
}

void TOdbcConnection::StartTransaction() {
  if (m_bInTransaction)
    throw EDatabaseError(
        "A transaction is already open on this connection; commit or roll it back first", 0,
        "25000");
  SetAutoCommit(false);
  m_bInTransaction = true;
}

void TOdbcConnection::EndTransaction(SQLSMALLINT iCompletion) {
  SQLHDBC hDbc = Dbc();
  const SQLRETURN iRc = SQLEndTran(SQL_HANDLE_DBC, hDbc, iCompletion);
  if (!SQL_SUCCEEDED(iRc)) {
    EDatabaseError error =
        OdbcDriverError(OdbcError(SQL_HANDLE_DBC, hDbc, iRc, "end of a transaction"), m_sDbmsName);
    // Switching autocommit back on would commit whatever is left of a failed commit: roll it
    // back first, so that the failure leaves nothing half done.
    if (iCompletion == SQL_COMMIT) SQLEndTran(SQL_HANDLE_DBC, hDbc, SQL_ROLLBACK);
    m_bInTransaction = false;
    if (IsOdbcConnectionLost(error.SqlState()))
      m_bConnected = false;
    else
      SQLSetConnectAttrW(hDbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON),
                         0);
    throw error;
  }
  m_bInTransaction = false;
  SetAutoCommit(true);
}

void TOdbcConnection::Commit() {
  if (!m_bInTransaction) throw EDatabaseError("There is no open transaction to commit", 0, "25000");
  EndTransaction(SQL_COMMIT);
}

void TOdbcConnection::Rollback() {
  if (!m_bInTransaction) return;
  EndTransaction(SQL_ROLLBACK);
}
