#include "platform/sqlclient/odbc/OdbcError.h"

#include <sqlext.h>

#include <vector>

#include "platform/sqlclient/sqlite/SqliteError.h"
#include "platform/text/Text.h"

namespace {

std::string FromSqlWChar(const SQLWCHAR* p, size_t iLength) {
  return FromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(p), iLength));
}

}  // namespace

EDatabaseError OdbcError(SQLSMALLINT iHandleType, SQLHANDLE h, SQLRETURN iRc,
                         const std::string& sWhat) {
  std::string sText, sState;
  int iNative = 0;
  bool bHaveMain = false;
  std::vector<SQLWCHAR> aMessage(1024);
  for (SQLSMALLINT iRecord = 1;; ++iRecord) {
    SQLWCHAR aState[6] = {};
    SQLINTEGER iRecordNative = 0;
    SQLSMALLINT iLength = 0;
    SQLRETURN iDiag =
        SQLGetDiagRecW(iHandleType, h, iRecord, aState, &iRecordNative, aMessage.data(),
                       static_cast<SQLSMALLINT>(aMessage.size()), &iLength);
    if (iDiag == SQL_SUCCESS_WITH_INFO && static_cast<size_t>(iLength) >= aMessage.size()) {
      aMessage.resize(static_cast<size_t>(iLength) + 1);
      iDiag = SQLGetDiagRecW(iHandleType, h, iRecord, aState, &iRecordNative, aMessage.data(),
                             static_cast<SQLSMALLINT>(aMessage.size()), &iLength);
    }
    if (!SQL_SUCCEEDED(iDiag)) break;
    const std::string sRecordState = FromSqlWChar(aState, 5);
    std::string sMessage =
        FromSqlWChar(aMessage.data(), std::min<size_t>(iLength, aMessage.size() - 1));
    // Some drivers end their message with a line break; the records are joined by one anyway.
    while (!sMessage.empty() && (sMessage.back() == '\n' || sMessage.back() == '\r'))
      sMessage.pop_back();
    if (!sText.empty()) sText += '\n';
    sText += sMessage;
    if (!bHaveMain && sRecordState.rfind("01", 0) != 0) {
      sState = sRecordState;
      iNative = iRecordNative;
      bHaveMain = true;
    } else if (sState.empty()) {
      sState = sRecordState;
      iNative = iRecordNative;
    }
  }
  if (sText.empty()) {
    sText = iRc == SQL_INVALID_HANDLE ? "ODBC " + sWhat + " failed: invalid handle"
                                      : "ODBC " + sWhat + " failed (return code " +
                                            std::to_string(iRc) + ") and the driver gave no reason";
    sState = "HY000";
  }
  return EDatabaseError(sText, iNative, sState);
}

void OdbcCheck(SQLRETURN iRc, SQLSMALLINT iHandleType, SQLHANDLE h, const std::string& sWhat) {
  if (!SQL_SUCCEEDED(iRc)) throw OdbcError(iHandleType, h, iRc, sWhat);
}

EDatabaseError OdbcDriverError(const EDatabaseError& error, const std::string& sDbmsName) {
  if (error.SqlState() != "HY000" || error.NativeCode() == 0) return error;
  if (SameText(sDbmsName, "SQLite"))
    return EDatabaseError(error.Message(), error.NativeCode(), SqliteSqlState(error.NativeCode()));
  return error;
}

bool IsOdbcConnectionLost(const std::string& sSqlState) {
  return sSqlState == "08S01" || sSqlState == "08003" || sSqlState == "08007";
}
